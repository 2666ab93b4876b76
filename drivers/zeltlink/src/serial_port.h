// The serial line through termios: opening, raw configuration, byte reads with
// a time-out, and the break condition.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zeltlink {

// Port n is the device named by $FISCAL_COM<n>, else /dev/ttyS<n-1>.
std::string serialDevicePath(unsigned short port);

// True for the baud rates the printer speaks.
bool isSupportedBaudRate(int baudRate);

// Opens the device for exclusive use and sets the baud rate, 8 data bits,
// 1 stop bit, no parity and raw mode; flow control stays as the port had it.
// Returns the descriptor, or nothing when any step fails.
std::optional<int> openSerialDevice(const std::string& path, int baudRate);
void closeSerialDevice(int fd);

bool setBreakCondition(int fd, bool on);

// Drops whatever waits in both directions.
void purgeSerialDevice(int fd);
// Writes until done or the time-out passes; the outcome shows up in the answer.
void writeSerialDevice(int fd, const unsigned char* data, std::size_t length, int timeoutMs);
// One byte, or nothing after timeoutMs of silence (or when the line is gone).
std::optional<unsigned char> readSerialByte(int fd, int timeoutMs);

}  // namespace zeltlink
