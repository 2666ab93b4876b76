/*
 * Opens a serial device from a port name, claims it for one process, puts it in raw 8N1 mode and
 * then moves bytes with poll() time-outs instead of termios timers. devicePathForPort turns a
 * COM-style name into a device path, open claims and configures the descriptor, and write and
 * readByte loop on the non-blocking descriptor, waiting in poll() whenever it has nothing to give.
 * Each member that uses the descriptor checks fd_ first, so a closed port makes write, readByte
 * and purge fail without touching a stale descriptor.
 */
#include "serial_port.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace istmora {
namespace {

// A one-byte read waits the caller's constant plus 10 ms; a write of n bytes may wait 50 + 10·n ms
// at each stall, e.g. 50 + 10·100 = 1050 ms for 100 bytes.
constexpr int kReadPerByteMs = 10;
constexpr int kWritePerByteMs = 10;
constexpr int kWriteConstantMs = 50;

// Only these rates are accepted; any other baud makes configure fail with EINVAL.
bool speedFor(int baud, speed_t& speed) {
    struct Entry { int baud; speed_t speed; };
    static constexpr Entry kSpeeds[] = {
        {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const auto& e : kSpeeds)
        if (e.baud == baud) { speed = e.speed; return true; }
    return false;
}

bool configure(int fd, int baud) {
    speed_t speed;
    if (!speedFor(baud, speed)) { errno = EINVAL; return false; }
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);  // a port starts in cooked mode: no echo, no line-ending rewrites
    // Eight data bits with the receiver on and the modem lines ignored; the next two steps clear
    // parity, the second stop bit and both hardware and software flow control.
    tio.c_cflag |= CLOCAL | CREAD | CS8;
    tio.c_cflag &= ~(PARENB | CSTOPB | CRTSCTS);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;  // time-outs are kept with poll()
    tio.c_cc[VTIME] = 0;
    if (cfsetspeed(&tio, speed) != 0) return false;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// "\\.\COM12" or "COM12" -> 12; 0 when the name is not of that form.
int comNumber(const std::string& name) {
    std::string rest = name.starts_with("\\\\.\\") ? name.substr(4) : name;
    if (!rest.starts_with("COM") || rest.size() == 3) return 0;
    int number = 0;
    for (char c : rest.substr(3)) {
        if (c < '0' || c > '9' || number > 100000) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// One program on the line at a time: two writers would interleave their frames. The lock
// holds for every program, the exclusive mark keeps out other users' opens (not root's).
bool claimExclusively(int fd) {
    // LOCK_NB makes a second opener fail at once, with EBUSY, instead of waiting for the lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) errno = EBUSY;
        return false;
    }
    return ioctl(fd, TIOCEXCL) == 0;
}

}  // namespace

// E.g. "COM3" with FISCAL_COM3 unset gives /dev/ttyS2, while "/dev/ttyUSB0" comes back unchanged.
std::string devicePathForPort(const std::string& portName) {
    const int number = comNumber(portName);
    if (number == 0) return portName;
    if (const char* path = std::getenv(("FISCAL_COM" + std::to_string(number)).c_str())) return path;
    return "/dev/ttyS" + std::to_string(number - 1);
}

bool SerialPort::open(const std::string& portName, int baud, int readConstantMs) {
    // Any port already held is closed first, so a reopen never leaks a descriptor.
    close();
    const std::string path = devicePathForPort(portName);
    // O_NONBLOCK keeps open from waiting for carrier and lets reads and writes return EAGAIN for
    // poll() to handle; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Cleared so the saved code comes from the failing step; if no step set errno, ENOTTY is
    // reported, and it is restored because close may change errno.
    errno = 0;
    if (!isatty(fd) || !claimExclusively(fd) || !configure(fd, baud)) {
        const int saved = errno ? errno : ENOTTY;
        ::close(fd);
        errno = saved;
        return false;
    }
    fd_ = fd;
    // E.g. readConstantMs 200 gives 210 ms for each byte read.
    readTimeoutMs_ = readConstantMs + kReadPerByteMs;
    return true;
}

void SerialPort::close() {
    if (fd_ >= 0) {
        ioctl(fd_, TIOCNXCL);  // the exclusive mark would outlive us on a pseudo-terminal
        ::close(fd_);
    }
    fd_ = -1;
}

bool SerialPort::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return false;
    // The time-out applies to each poll() wait, not to the whole write.
    const int timeoutMs = kWriteConstantMs + kWritePerByteMs * static_cast<int>(bytes.size());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) { done += static_cast<std::size_t>(n); continue; }
        // A zero-byte write, EAGAIN or EINTR all lead to a poll() wait; a poll() that times out or
        // fails returns false with part of the bytes possibly already sent.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
    }
    return true;
}

SerialPort::Read SerialPort::readByte(std::uint8_t& byte) {
    if (fd_ < 0) return Read::Failed;
    ssize_t n = ::read(fd_, &byte, 1);  // bytes already waiting need no poll
    if (n == 1) return Read::Byte;
    if (n < 0 && errno != EAGAIN && errno != EINTR) return Read::Failed;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, readTimeoutMs_);
    if (ready == 0) return Read::TimedOut;
    // EINTR during poll() is reported as a time-out, so the caller retries instead of treating it
    // as a line failure.
    if (ready < 0) return errno == EINTR ? Read::TimedOut : Read::Failed;
    n = ::read(fd_, &byte, 1);
    if (n == 1) return Read::Byte;
    // A second read that finds nothing after poll() reported data counts as a time-out, not a
    // failure.
    if (n == 0 || errno == EAGAIN) return Read::TimedOut;
    return Read::Failed;
}

// Discards both unread input and output not yet sent.
bool SerialPort::purge() { return fd_ >= 0 && tcflush(fd_, TCIOFLUSH) == 0; }

}  // namespace istmora
