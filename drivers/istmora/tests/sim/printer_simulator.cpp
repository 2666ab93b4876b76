/*
 * Plays the printer on the master side of a pseudo-terminal: a background thread reads host frames
 * byte by byte, unmasks them with the scrambling byte worked out from the start byte, checks their
 * CRC and records them, then answers probes and command frames. A command frame gets NACK, silence
 * or an acknowledgement depending on the next queued fault; then each answer frame from the
 * handler chain is sent and held until the host replies, and the exchange ends with RST or NACK.
 * Tests read and change the same state through accessors that take mutex_ while the thread runs;
 * the destructor stops and joins the thread before it closes the descriptors.
 */
#include "sim/printer_simulator.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

#include "crc16.h"
#include "frame.h"

namespace istmora_sim {
namespace {

using namespace istmora;
using Clock = std::chrono::steady_clock;

// Each idle wait is at most 20 ms so stop_ is seen promptly; bytes inside a frame may be up to 500
// ms apart, and a host reply is awaited for 2 s.
constexpr int kIdlePollMs = 20;
constexpr int kFrameByteTimeoutMs = 500;
constexpr int kHostReplyTimeoutMs = 2000;
constexpr std::uint8_t kNackFlags = flag::kControl | flag::kNack;
constexpr std::uint8_t kResetFlags = flag::kControl | flag::kReset;
constexpr std::uint8_t kPrinterKeepAliveFlags = flag::kControl | flag::kKeepAlive;

// Shared by every simulator and guarded by its own mutex; as a function-local static it already
// exists when registrations run during static initialisation.
std::map<std::uint8_t, CommandHandler>& sharedHandlers() {
    static std::map<std::uint8_t, CommandHandler> handlers;
    return handlers;
}

std::mutex& sharedHandlersMutex() {
    static std::mutex mutex;
    return mutex;
}

// All three flags must be set; a frame missing any one of them is not a probe.
bool isProbe(std::uint8_t flags) {
    return (flags & flag::kKeepAlive) && (flags & flag::kMasterData) && (flags & flag::kControl);
}

}  // namespace

void registerCommandHandler(std::uint8_t code, CommandHandler handler) {
    std::lock_guard lock(sharedHandlersMutex());
    sharedHandlers()[code] = std::move(handler);
}

Bytes standardAnswer(const PrinterState& printer, std::span<const std::uint8_t> record, std::size_t size) {
    // The frame is never shorter than 9 + the record's size, so the record is never cut; e.g. size
    // 100 with a 20-byte record gives 100 bytes, the record in bytes 9-28 and zeros in 29-99.
    Bytes answer(std::max(size, 9 + record.size()), 0);
    answer[0] = printer.resultByte;
    // Status >> 56 lands in byte 1, so the status goes out high byte first.
    for (int i = 0; i < 8; ++i) answer[1 + i] = static_cast<std::uint8_t>(printer.status >> (56 - 8 * i));
    std::copy(record.begin(), record.end(), answer.begin() + 9);
    return answer;
}

PrinterSimulator::PrinterSimulator() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    devicePath_ = name;
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);  // until the host configures it, nothing must be echoed
    tcsetattr(slave, TCSANOW, &tio);
    ::close(slave);
    // A non-blocking master lets readByte and sendRaw wait in short polls and still notice stop_.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    openWatch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(openWatch_, name, IN_OPEN | IN_CLOSE);  // closes keep opens from merging
    // Started last, once every member the thread uses is set.
    thread_ = std::thread([this] { serve(); });
}

PrinterSimulator::~PrinterSimulator() {
    // The serving loops check stop_ on every pass, so join returns within about one idle poll
    // rather than after a full reply time-out.
    stop_ = true;
    thread_.join();
    ::close(master_);
    ::close(openWatch_);
}

// Drains every pending inotify event without blocking and counts only IN_OPEN ones; the count
// accumulates across calls.
int PrinterSimulator::deviceOpens() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = ::read(openWatch_, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->mask & IN_OPEN) ++deviceOpens_;
            // Events have variable length, so each step skips the fixed header plus the name that
            // follows it.
            p += sizeof(inotify_event) + event->len;
        }
    }
    return deviceOpens_;
}

void PrinterSimulator::attachAsPort(int number) const {
    // The third argument 1 overwrites any value the variable already has.
    setenv(("FISCAL_COM" + std::to_string(number)).c_str(), devicePath_.c_str(), 1);
}

void PrinterSimulator::setHandler(std::uint8_t code, CommandHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[code] = std::move(handler);
}

void PrinterSimulator::queueFault(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void PrinterSimulator::setAnswersProbes(bool answers) { answersProbes_ = answers; }
void PrinterSimulator::setAnswerDelayMicroseconds(int microseconds) { answerDelayUs_ = microseconds; }

PrinterState PrinterSimulator::printer() const {
    std::lock_guard lock(mutex_);
    return printer_;
}

void PrinterSimulator::updatePrinter(const std::function<void(PrinterState&)>& change) {
    std::lock_guard lock(mutex_);
    change(printer_);
}

std::vector<HostFrame> PrinterSimulator::hostFrames() const {
    std::lock_guard lock(mutex_);
    return hostFrames_;
}

std::vector<HostCommand> PrinterSimulator::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

void PrinterSimulator::clearRecords() {
    std::lock_guard lock(mutex_);
    hostFrames_.clear();
    commands_.clear();
}

void PrinterSimulator::record(const HostFrame& frame) {
    std::lock_guard lock(mutex_);
    hostFrames_.push_back(frame);
    // Only frames with a good check and exactly the command flags become commands, so a good frame
    // the host resends is listed again.
    if (frame.checkOk && frame.flags == kCommandFlags && !frame.data.empty())
        commands_.push_back({frame.data[0], Bytes(frame.data.begin() + 1, frame.data.end())});
}

bool PrinterSimulator::readByte(std::uint8_t& byte, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!stop_) {
        const ssize_t n = ::read(master_, &byte, 1);
        if (n == 1) return true;
        // The deadline is checked only after a failed read, so even a time-out of 0 gets one read
        // attempt.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        if (n < 0 && errno == EIO) {  // the host has its end closed: wait for it to come back
            usleep(2000);
            continue;
        }
        pollfd p{master_, POLLIN, 0};
        // The poll() result is ignored; the loop reads again and rechecks the deadline anyway.
        poll(&p, 1, static_cast<int>(std::min<long long>(left, kIdlePollMs)));
    }
    return false;
}

std::optional<HostFrame> PrinterSimulator::readHostFrame(int timeoutMs) {
    HostFrame frame;
    std::uint8_t byte = 0;
    if (!readByte(byte, timeoutMs)) return std::nullopt;
    // The start byte should unmask to kFrameStart, so XOR with it yields the host's mask; each
    // later byte is unmasked with it, while raw keeps the bytes as they arrived.
    frame.mask = byte ^ kFrameStart;
    frame.raw.push_back(byte);
    auto next = [&](std::uint8_t& out) {
        if (!readByte(out, kFrameByteTimeoutMs)) return false;
        frame.raw.push_back(out);
        out ^= frame.mask;
        return true;
    };
    std::uint8_t header[5];
    for (auto& b : header)
        if (!next(b)) return std::nullopt;
    // The header holds a 2-byte length, the flags and a 2-byte sequence; the length includes the
    // framing, so data is length minus kFrameOverhead, and an out-of-range length drops the frame
    // unrecorded.
    const std::size_t length = readBigEndian16(header);
    if (length < kFrameOverhead || length > kMaxFrameLength) return std::nullopt;
    frame.flags = header[2];
    frame.sequence = readBigEndian16(&header[3]);
    frame.data.resize(length - kFrameOverhead);
    for (auto& b : frame.data)
        if (!next(b)) return std::nullopt;
    std::uint8_t tail[3];
    for (auto& b : tail)
        if (!next(b)) return std::nullopt;
    Bytes body(header, header + 5);
    body.insert(body.end(), frame.data.begin(), frame.data.end());
    // The CRC covers header and data but not the start byte; a frame with a bad check is still
    // recorded and returned, so handleCommand can answer it with NACK.
    frame.checkOk = tail[2] == kFrameEnd && readBigEndian16(tail) == crc16(body);
    record(frame);
    return frame;
}

void PrinterSimulator::send(std::uint8_t flags, std::uint16_t sequence, std::span<const std::uint8_t> data,
                            bool badCheck) {
    Bytes frame = buildFrame(flags, sequence, data);
    // Inverts the second-last byte of the built frame so the host's check fails.
    if (badCheck) frame[frame.size() - 2] ^= 0xFF;
    sendRaw(frame);
}

void PrinterSimulator::sendRaw(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    // Writes until all bytes are out or stop_ is set; a full buffer is waited on in kIdlePollMs
    // steps with no overall time-out.
    while (done < bytes.size() && !stop_) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            pollfd p{master_, POLLOUT, 0};
            poll(&p, 1, kIdlePollMs);
        }
    }
}

std::optional<HostFrame> PrinterSimulator::awaitHostReply() { return readHostFrame(kHostReplyTimeoutMs); }

std::optional<Fault> PrinterSimulator::takeFault() {
    std::lock_guard lock(mutex_);
    // Faults come off in queue order; since handleCommand takes one only after a good check, a
    // frame with a bad check never uses one up.
    if (faults_.empty()) return std::nullopt;
    const Fault fault = faults_.front();
    faults_.pop_front();
    return fault;
}

AnswerFrames PrinterSimulator::answerFor(const HostCommand& command) {
    std::lock_guard lock(mutex_);
    // The instance's handler wins over the shared one; both run while mutex_ is held, so a handler
    // must not call the simulator's locking accessors.
    if (auto own = handlers_.find(command.code); own != handlers_.end()) return own->second(command, printer_);
    {
        std::lock_guard sharedLock(sharedHandlersMutex());
        if (auto shared = sharedHandlers().find(command.code); shared != sharedHandlers().end())
            return shared->second(command, printer_);
    }
    return {standardAnswer(printer_)};
}

void PrinterSimulator::sendAnswerFrame(const Bytes& data, bool badCheck, bool repeat) {
    // Each answer frame takes a new printer sequence number and keeps it for every resend.
    const std::uint16_t sequence = ++printerSequence_;
    send(flag::kData, sequence, data, badCheck);
    auto reply = awaitHostReply();
    // A missing reply or any reply without NACK moves on to the next frame.
    while (reply && (reply->flags & flag::kNack)) {  // the host asks for the frame again
        send(flag::kData, sequence, data);
        reply = awaitHostReply();
    }
    // The extra copy goes out after the host has accepted the frame, with the same sequence
    // number.
    if (repeat) {
        send(flag::kData, sequence, data);
        awaitHostReply();
    }
}

void PrinterSimulator::handleCommand(const HostFrame& frame) {
    // A bad check gets NACK before any fault is taken, so the queued fault waits for the next good
    // frame.
    if (!frame.checkOk) {
        send(kNackFlags, frame.sequence, {});
        return;
    }
    const std::optional<Fault> fault = takeFault();
    if (fault == Fault::Silent) return;
    if (fault == Fault::Nack) {
        send(kNackFlags, frame.sequence, {});
        return;
    }
    // The delay comes before the ACK, so it adds to the host's wait for the acknowledgement.
    if (const int delay = answerDelayUs_; delay > 0) usleep(static_cast<useconds_t>(delay));
    send(kDataAckFlags, frame.sequence, {});
    if (fault == Fault::SilentAfterAck) return;
    // The noise goes out after the ACK and before any answer frame; the answer then follows as
    // usual.
    if (fault == Fault::OversizedLength) {
        Bytes noise{kFrameStart, 0x20, 0x00, flag::kData, 0x00, 0x05};
        noise.resize(64, 0x11);
        sendRaw(noise);
    }
    if (fault == Fault::KeepAlive) {
        send(kPrinterKeepAliveFlags, ++printerSequence_, {});
        awaitHostReply();
    }
    // serve passes only command frames with data, so the first data byte is always there as the
    // command code.
    const HostCommand command{frame.data[0], Bytes(frame.data.begin() + 1, frame.data.end())};
    bool first = true;
    for (const Bytes& data : answerFor(command)) {
        // Only the first answer frame gets the bad check, while RepeatData applies to every frame.
        sendAnswerFrame(data, first && fault == Fault::BadCheck, fault == Fault::RepeatData);
        first = false;
    }
    // The closing frame reuses the last sequence number handed out, that of the last answer frame
    // or keep-alive.
    send(fault == Fault::EndWithNack ? kNackFlags : kResetFlags, printerSequence_, {});
}

void PrinterSimulator::serve() {
    while (!stop_) {
        const auto frame = readHostFrame(kIdlePollMs);
        if (!frame) continue;
        // Probes are answered with the current sequence number, which is not advanced; frames with
        // other flags are recorded but otherwise ignored.
        if (isProbe(frame->flags)) {
            if (answersProbes_) send(kKeepAliveReplyFlags, printerSequence_, {});
        } else if (frame->flags == kCommandFlags && !frame->data.empty()) {
            handleCommand(*frame);
        }
    }
}

}  // namespace istmora_sim
