// Printer simulator: serves the printer's end of a pseudo-terminal on a thread
// of its own, speaking the frame protocol byte for byte.
//
//   PrinterSimulator sim;        // opens a pseudo-terminal pair, starts serving
//   sim.attachAsPort(3);         // FISCAL_COM3 now names its device: "COM3" reaches it
//   WOpenPort("COM3");           // ... any library call ...
//   sim.hostFrames();            // every frame the host sent, decoded
//
// What it does with a host frame:
//   * probe (KEEP_ALIVE + MASTER_DATA): answers KEEP_ALIVE + ACK, unless
//     setAnswersProbes(false);
//   * command frame (0x81): checks its CRC (a bad one is answered with NACK),
//     acknowledges it, sends the answer as data frames (waiting for the host's
//     acknowledgement of each, resending after a NACK) and ends with RST.
// The host's scrambling byte is recognised from each frame's first byte
// (it must stand for 0xAA) and recorded in HostFrame::mask.
//
// Answers come from command handlers, looked up by command code: first the
// instance's own (setHandler), then the process-wide table that
// registerCommandHandler fills (a static CommandHandlerRegistration in a
// sim_*.cpp file registers at start-up). A code without a handler gets
// standardAnswer(printer()).
//
// The host's opens of the device are counted (inotify), so a test can see
// a reopen.
//
// Faults: queueFault() lines up faults for the next command frames, one per
// command frame received (a repetition of the frame takes the next one).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace istmora_sim {

using Bytes = std::vector<std::uint8_t>;

struct HostFrame {
    std::uint8_t flags = 0;
    std::uint16_t sequence = 0;
    Bytes data;            // command code and payload for a command frame
    std::uint8_t mask = 0; // scrambling byte the host used
    Bytes raw;             // the bytes as they came over the line
    bool checkOk = false;
};

// What the simulated printer holds; handlers read and change it.
struct PrinterState {
    std::uint64_t status = 0;    // the 8 status bytes of every answer
    std::uint8_t resultByte = 0; // answer byte 0
    std::map<std::string, Bytes> files;  // the printer's file store, by 11-byte name
};

struct HostCommand {
    std::uint8_t code = 0;
    Bytes payload;
};

// The data frames of one answer, in order (each at most 4089 bytes).
using AnswerFrames = std::vector<Bytes>;
using CommandHandler = std::function<AnswerFrames(const HostCommand&, PrinterState&)>;

void registerCommandHandler(std::uint8_t code, CommandHandler handler);

struct CommandHandlerRegistration {
    CommandHandlerRegistration(std::uint8_t code, CommandHandler handler) {
        registerCommandHandler(code, std::move(handler));
    }
};

// One frame of `size` bytes: result byte, status (high byte first), then
// `record` from byte 9 on, zero-filled.
Bytes standardAnswer(const PrinterState& printer, std::span<const std::uint8_t> record = {},
                     std::size_t size = 100);

enum class Fault {
    Nack,            // answer the command frame with NACK
    Silent,          // ignore the command frame
    SilentAfterAck,  // acknowledge it, then send nothing
    BadCheck,        // first data frame goes out with a wrong check, then again correctly
    RepeatData,      // every data frame is sent twice with the same number
    KeepAlive,       // a keep-alive from the printer before the answer
    EndWithNack,     // the answer ends with NACK instead of RST
    OversizedLength, // before the answer, a start byte with the length field 0x2000 and noise
};

class PrinterSimulator {
public:
    PrinterSimulator();
    ~PrinterSimulator();
    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    const std::string& devicePath() const { return devicePath_; }
    // Points FISCAL_COM<number> at this simulator's device.
    void attachAsPort(int number) const;

    void setHandler(std::uint8_t code, CommandHandler handler);
    void queueFault(Fault fault);
    void setAnswersProbes(bool answers);
    // Answer delay after each command frame, to time the host's own share.
    void setAnswerDelayMicroseconds(int microseconds);

    // Printer state, under the simulator's lock.
    PrinterState printer() const;
    void updatePrinter(const std::function<void(PrinterState&)>& change);

    // How often the host has opened the device so far (reopens included).
    int deviceOpens();

    std::vector<HostFrame> hostFrames() const;
    std::vector<HostCommand> commands() const;  // every command frame with a good check, repeats included
    void clearRecords();

private:
    void serve();
    std::optional<HostFrame> readHostFrame(int timeoutMs);
    bool readByte(std::uint8_t& byte, int timeoutMs);
    void send(std::uint8_t flags, std::uint16_t sequence, std::span<const std::uint8_t> data, bool badCheck = false);
    void sendRaw(std::span<const std::uint8_t> bytes);
    void handleCommand(const HostFrame& frame);
    void sendAnswerFrame(const Bytes& data, bool badCheck, bool repeat);
    std::optional<HostFrame> awaitHostReply();
    std::optional<Fault> takeFault();
    AnswerFrames answerFor(const HostCommand& command);
    void record(const HostFrame& frame);

    int master_ = -1;
    int openWatch_ = -1;
    int deviceOpens_ = 0;
    std::string devicePath_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> answersProbes_{true};
    std::atomic<int> answerDelayUs_{0};
    std::uint16_t printerSequence_ = 1000;

    mutable std::mutex mutex_;
    PrinterState printer_;
    std::map<std::uint8_t, CommandHandler> handlers_;
    std::deque<Fault> faults_;
    std::vector<HostFrame> hostFrames_;
    std::vector<HostCommand> commands_;
    std::thread thread_;
};

}  // namespace istmora_sim
