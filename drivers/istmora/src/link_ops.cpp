/*
 * Carries out the serial link for the library. writeFrame builds, scrambles and writes a frame.
 * receiveAndInterpret reads one frame, sends the reply interpretFrame calls for, and stores new
 * data. sendCommandFrame and receiveAnswer combine these into the two halves of a transaction, and
 * runTransaction calls them in that order. Everything shares the single linkState(): the port and
 * its name, the sequence counters, the scrambling byte and the download progress.
 */
#include "link_ops.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "command_registry.h"
#include "frame.h"
#include "link.h"
#include "link_state.h"
#include "receiver.h"

namespace istmora {
namespace {

// A command frame is written up to four times. Before each attempt after the first, the port is
// closed and reopened.
constexpr int kCommandAttempts = 4;
constexpr int kProbeAttempts = 3;

using Clock = std::chrono::steady_clock;

bool writeFrame(std::uint8_t flags, std::uint16_t sequence, std::span<const std::uint8_t> data) {
    auto& link = linkState();
    // Control replies and probes come here with empty data. sendCommandFrame has already rejected
    // oversized data before it calls this function.
    auto frame = buildFrame(flags, sequence, data);
    scramble(frame, link.scramblingByte);
    if (link.port.write(frame)) return true;
    logLine("Error al escribir en el puerto serie \r\n");
    return false;
}

// One frame from the port into the receiver: 0, 4 (no complete frame in
// time) or 14 (a read time-out without a byte).
int receiveFrame(FrameReceiver& receiver) {
    auto& link = linkState();
    // frameTimeoutMs bounds the wait for a frame, and the deadline restarts when a start byte is
    // seen. Any read that yields no byte ends the frame at once with 14, even in the middle of a
    // frame.
    receiver.reset();
    const auto frameTime = std::chrono::milliseconds(link.timings.frameTimeoutMs);
    auto deadline = Clock::now() + frameTime;
    for (;;) {
        if (Clock::now() > deadline) return kLinkNoFrame;
        std::uint8_t byte = 0;
        if (link.port.readByte(byte) != SerialPort::Read::Byte) return kLinkSilence;
        switch (receiver.feed(byte)) {
        case FrameReceiver::Step::Started: deadline = Clock::now() + frameTime; break;
        case FrameReceiver::Step::Complete: return kLinkOk;
        default: break;
        }
    }
}

void updateProgress(std::size_t counted, const Reception* reception) {
    auto& progress = linkState().progress;
    // The received count always grows. The percentage is computed only for a download.
    progress.received += counted;
    if (reception && reception->isDownload()) {
        progress.expected = reception->expected();
        // An expected size of 0 is divided as 1, so there is no division by zero. For example, 500
        // of 2000 bytes gives 25.0.
        const double expected = progress.expected == 0 ? 1.0 : static_cast<double>(progress.expected);
        progress.percentage = static_cast<double>(progress.received) / expected * 100.0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - progress.start).count();
    // The rate is bytes per second divided by 1000.
    progress.kilobytesPerSecond = seconds > 0 ? static_cast<double>(progress.received) / seconds / 1000.0 : 0;
}

// Receives one frame, answers it as the protocol asks and stores new data.
// `lastFrameBytes` gets the size of the frame's data.
int receiveAndInterpret(Reception* reception, std::size_t& lastFrameBytes) {
    auto& link = linkState();
    FrameReceiver receiver;
    lastFrameBytes = 0;
    if (const int code = receiveFrame(receiver); code != kLinkOk) return code;
    const Interpretation meaning = interpretFrame(receiver.frame(), link.counters);
    // The sequence is updated before replying, so a later NACK names the newest frame that was
    // accepted.
    if (meaning.lastReceivedSequence) link.counters.lastReceivedSequence = *meaning.lastReceivedSequence;
    if (meaning.reply) {
        // Every reply is remembered, whether ACK, NACK or keep-alive echo, because a NACK is built
        // from the previous reply's flags. A failure to write the reply is only logged.
        link.counters.lastAckFlags = meaning.reply->flags;
        writeFrame(meaning.reply->flags, meaning.reply->sequence, {});
    }
    if (meaning.code == kLinkDataStored) {
        lastFrameBytes = meaning.newData.size();
        // Without a reception, as during the ACK wait or a probe, new data is acknowledged but
        // nothing is stored or counted.
        updateProgress(reception ? reception->store(meaning.newData) : 0, reception);
    }
    return meaning.code;
}

bool endsAnswer(int code) {
    switch (code) {
    // These codes stop the wait for the current frame. Bad frames (3), acknowledgements and data
    // codes let the loop read again. A reset (6) is the normal end of an answer.
    case kLinkBuildFailed: case kLinkNoFrame: case kLinkReset:
    case kLinkNack: case kLinkSilence: case kLinkResetNack: return true;
    default: return false;
    }
}

}  // namespace

int openPort(const std::string& portName, int baud, int readConstantMs) {
    auto& link = linkState();
    // If the port is already open, this returns success without changing the stored name or the
    // port settings, even when a different name is given.
    if (link.port.isOpen()) return kLinkOk;
    link.portName = portName;
    if (link.port.open(portName, baud, readConstantMs)) return kLinkOk;
    // errno is saved right after the failed open, before logging can overwrite it. EBUSY gets its
    // own message.
    const int failure = errno;
    logLine("No se pudo abrir %s (%s): %s\r\n", portName.c_str(), devicePathForPort(portName).c_str(),
            failure == EBUSY ? "el puerto esta en uso por otro programa; espere a que lo libere"
                             : std::strerror(failure));
    return kLinkPortFailed;
}

void closePort() {
    auto& link = linkState();
    link.port.close();
    // Clearing the name means a later reopenPort fails with 15 until openPort is called again.
    link.portName.clear();
}

int reopenPort() {
    // The name is copied before closePort clears it.
    const std::string name = linkState().portName;
    closePort();
    if (name.empty()) return kLinkPortFailed;
    // A reopen always uses kLinkBaud and the working read constant, whatever the original open
    // used.
    return openPort(name, kLinkBaud, linkState().timings.workReadConstantMs);
}

bool portIsOpen() { return linkState().port.isOpen(); }

int presenceProbe(const std::string& portName, int baud) {
    auto& link = linkState();
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        // The probe uses its own read constant. A port that cannot be opened ends the probe at
        // once, with no further attempts.
        if (openPort(portName, baud, link.timings.probeReadConstantMs) != kLinkOk) return kLinkPortFailed;
        link.transmitFlags |= flag::kControl | flag::kKeepAlive | flag::kMasterData;
        std::size_t frameBytes = 0;
        const bool sent = writeFrame(link.transmitFlags, link.counters.transmitSequence, {});
        // The keep-alive goes out with empty data and the current transmit sequence. Only a
        // keep-alive ACK (21) counts as presence, and only that advances the sequence. The port is
        // left closed in every case.
        const int code = sent ? receiveAndInterpret(nullptr, frameBytes) : kLinkWriteFailed;
        closePort();
        if (code == kLinkProbeAnswered) {
            ++link.counters.transmitSequence;
            return kLinkOk;
        }
    }
    return kLinkSilence;
}

int sendCommandFrame(std::span<const std::uint8_t> data) {
    auto& link = linkState();
    const std::uint16_t sequence = link.counters.transmitSequence;
    logLine("TransmitSec number = %d \r\n", sequence);
    // The frame is built here only to reject oversized data with code 2 before anything is
    // written. writeFrame builds it again for each attempt.
    auto frame = buildFrame(kCommandFlags, sequence, data);
    if (frame.empty()) return kLinkBuildFailed;
    link.transmitFlags = kCommandFlags;
    int code = kLinkOk;
    for (int attempt = 1; attempt <= kCommandAttempts; ++attempt) {
        if (attempt > 1) {
            logLine("Reenviando trama %d Ret %d\r\n", sequence, attempt);
            reopenPort();
        }
        // Purging before each write drops stale bytes, so they are not taken as this frame's
        // acknowledgement.
        if (!link.port.purge()) logLine("Error al limpiar los bufferes del port\r\n");
        std::size_t frameBytes = 0;
        code = writeFrame(kCommandFlags, sequence, data) ? receiveAndInterpret(nullptr, frameBytes)
                                                         : kLinkWriteFailed;
        // The sequence number advances only on an ACK carrying it. An ACK for another number (11),
        // a NACK, a bad frame or silence leads to another attempt with the same number.
        if (code == kLinkAck) {
            ++link.counters.transmitSequence;
            return kLinkOk;
        }
        // A reset returns at once with no retry and no sequence advance.
        if (code == kLinkReset) return code;
        logLine("Error al enviar trama ErrCode = %d Sec = %d ", code, sequence);
    }
    logLine("Error TO SecNumer %d Retry %d...\r\n", sequence, kCommandAttempts);
    // After four failed attempts, the code of the last attempt is returned.
    return code;
}

int receiveAnswer(Reception& reception, int waits) {
    auto& progress = linkState().progress;
    progress.received = 0;
    progress.expected = 0;
    progress.kilobytesPerSecond = 0;
    progress.start = Clock::now();
    // The percentage is reset only for downloads, so getDownPercentage keeps the last download's
    // value across other commands.
    if (reception.isDownload()) progress.percentage = 0;
    int waitsLeft = waits;
    int code = kLinkOk;
    for (;;) {
        std::size_t frameBytes = 0;
        code = receiveAndInterpret(&reception, frameBytes);
        logLine("DataRecibida = %llu de %llu a %2.1f Kb/s paquete = %zu RETCODE = %d\r\n",
                static_cast<unsigned long long>(progress.received),
                static_cast<unsigned long long>(progress.expected), progress.kilobytesPerSecond, frameBytes,
                code);
        // Codes that do not end the answer read the next frame, with no limit on how many.
        if (!endsAnswer(code)) continue;
        if (code != kLinkNoFrame && code != kLinkSilence) break;
        // waitsLeft is never refilled, so the registered waits bound the total number of time-outs
        // in one answer, not just those in a row. With 5 waits, the fifth no-frame or silence
        // ending stops the answer.
        logLine("Waiting left = %d\r\n", --waitsLeft);
        if (waitsLeft <= 0) break;
    }
    // Ending on silence reopens the port, so the next command starts from a fresh port.
    if (code == kLinkSilence) reopenPort();
    return code;
}

int sendCommandCode(std::uint8_t code, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> data;
    data.reserve(payload.size() + 1);
    // The command code is the first data byte, so a payload can have at most 4088 bytes.
    data.push_back(code);
    data.insert(data.end(), payload.begin(), payload.end());
    return sendCommandFrame(data);
}

int runTransaction(std::uint8_t code, std::span<const std::uint8_t> payload, Reception& reception,
                   std::optional<std::uint8_t> answerMask) {
    auto& link = linkState();
    logLine("Comando %d, recepcion %s\r\n", code, commandInfo(code).receptionName);
    // If sending fails, nothing is received and the scrambling byte is never changed.
    if (const int sent = sendCommandCode(code, payload); sent != kLinkOk) return sent;
    const std::uint8_t kept = link.scramblingByte;
    // The mask applies only while the answer is received, and that includes the ACK replies sent
    // during it. The command frame and its ACK wait use the byte in effect before.
    if (answerMask) link.scramblingByte = *answerMask;
    const int received = receiveAnswer(reception, commandInfo(code).waits);
    link.scramblingByte = kept;
    // An answer that ends with a reset counts as success. Every other code, including silence or a
    // time-out after the waits are used up, is passed on as it is.
    return received == kLinkReset ? kLinkOk : received;
}

}  // namespace istmora
