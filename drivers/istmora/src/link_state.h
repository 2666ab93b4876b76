// Process-wide state of the serial link: one port, the sequence numbers, the
// scrambling byte and the progress of the current reception.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "frame_interpreter.h"
#include "serial_port.h"

namespace istmora {

inline constexpr int kLinkBaud = 460800;

// Time-outs of the link. Tests and benchmarks shorten them; the library
// never changes them itself.
struct LinkTimings {
    int workReadConstantMs = 4000;   // port read constant for normal work
    int probeReadConstantMs = 1500;  // port read constant while probing
    int frameTimeoutMs = 5000;       // longest wait for one complete frame
};

// Counters of the current reception; the percentage belongs to the current
// or last download and is left alone by other answers.
struct ReceptionProgress {
    std::uint64_t received = 0;
    std::uint64_t expected = 0;
    double percentage = 0;
    double kilobytesPerSecond = 0;
    std::chrono::steady_clock::time_point start{};
};

struct LinkState {
    SerialPort port;
    std::string portName;  // kept for reopening; cleared by closing
    LinkCounters counters;
    std::uint8_t transmitFlags = 0;  // flag byte of the last command frame or probe
    std::uint8_t scramblingByte = 0;
    ReceptionProgress progress;
    LinkTimings timings;
};

LinkState& linkState();

}  // namespace istmora
