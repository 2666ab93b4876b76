// The serial line on termios. Port names keep the printer's "\\.\COM<n>"
// form; the device behind COM<n> is the one named by the environment
// variable FISCAL_COM<n>, else /dev/ttyS<n-1>. A name that is not of that
// form is taken as a device path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace istmora {

std::string devicePathForPort(const std::string& portName);

class SerialPort {
public:
    enum class Read { Byte, TimedOut, Failed };

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { close(); }

    // Raw 8N1 without flow control at `baud`; every read of one byte waits
    // at most `readConstantMs` + 10 ms. False (errno kept) on failure.
    bool open(const std::string& portName, int baud, int readConstantMs);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    bool write(std::span<const std::uint8_t> bytes);
    Read readByte(std::uint8_t& byte);
    bool purge();

private:
    int fd_ = -1;
    int readTimeoutMs_ = 0;
};

}  // namespace istmora
