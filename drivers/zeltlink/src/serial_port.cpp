/*
 * Drives a POSIX tty for the link. A port number maps to a device path, and opening claims the tty
 * exclusively and sets it to raw 8N1 at one of five rates. Reads and writes run on a non-blocking
 * descriptor and wait in poll() against one deadline per call. The rate table both checks a
 * requested rate and supplies its termios speed constant.
 */
#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace zeltlink {

namespace {

struct BaudRate {
  int value;
  speed_t speed;
};

constexpr BaudRate kBaudRates[] = {
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

// Linear search over the table; an unlisted rate such as 4800 yields nothing.
std::optional<speed_t> speedOf(int baudRate) {
  for (const BaudRate& rate : kBaudRates)
    if (rate.value == baudRate) return rate.speed;
  return std::nullopt;
}

// A tty starts in cooked mode: echo, line editing, CR/LF translation and signal
// characters (0x03 would interrupt).  Frames need every byte as it is.
void applyLineSettings(termios& settings, speed_t speed) {
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB);
  // CLOCAL ignores the modem control lines, so a missing carrier does not block or hang up the
  // port.
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  settings.c_iflag &= ~(INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK | INLCR | IGNCR | ICRNL | IMAXBEL);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  // The descriptor is non-blocking anyway; waiting for bytes happens in poll() inside waitFor.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
}

bool claimExclusively(int fd) {
  // TIOCEXCL refuses later opens of the tty, and LOCK_NB makes a lock already held elsewhere fail
  // at once instead of waiting.
  return ::ioctl(fd, TIOCEXCL) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Clamped to 0 because a negative poll() time-out would wait forever once the deadline has
  // passed.
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` until the deadline; false on time-out or a dead descriptor.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
    // Retrying recomputes the time left from the same deadline, so interruptions do not stretch
    // the total wait.
    if (ready < 0 && errno == EINTR) continue;
    // A hang-up or error can wake poll() without the requested event; that counts as failure.
    return ready > 0 && (entry.revents & events) != 0;
  }
}

bool isRetryable(int error) { return error == EAGAIN || error == EINTR; }

}  // namespace

std::string serialDevicePath(unsigned short port) {
  std::string variable = "FISCAL_COM" + std::to_string(port);
  if (const char* configured = std::getenv(variable.c_str())) return configured;
  // Port 1 gives /dev/ttyS0 and port 7 gives /dev/ttyS6 unless FISCAL_COM7 is set.
  return "/dev/ttyS" + std::to_string(static_cast<int>(port) - 1);
}

bool isSupportedBaudRate(int baudRate) { return speedOf(baudRate).has_value(); }

std::optional<int> openSerialDevice(const std::string& path, int baudRate) {
  std::optional<speed_t> speed = speedOf(baudRate);
  if (!speed) return std::nullopt;
  // O_NOCTTY keeps the tty from becoming the controlling terminal; O_NONBLOCK keeps open and read
  // from waiting.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios settings{};
  // A non-terminal such as /dev/null fails here, and the descriptor is released on the way out.
  if (!claimExclusively(fd) || ::tcgetattr(fd, &settings) != 0) {
    closeSerialDevice(fd);
    return std::nullopt;
  }
  applyLineSettings(settings, *speed);
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    closeSerialDevice(fd);
    return std::nullopt;
  }
  return fd;
}

void closeSerialDevice(int fd) {
  // The exclusive mark outlives this descriptor when someone else holds the tty open.
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

bool setBreakCondition(int fd, bool on) { return ::ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0; }

void purgeSerialDevice(int fd) { ::tcflush(fd, TCIOFLUSH); }

void writeSerialDevice(int fd, const unsigned char* data, std::size_t length, int timeoutMs) {
  // The deadline covers the whole buffer, not each partial write.
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t written = 0;
  while (written < length) {
    ssize_t count = ::write(fd, data + written, length - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && !isRetryable(errno)) {
      return;
    } else if (!waitFor(fd, POLLOUT, deadline)) {
      return;
    }
  }
}

std::optional<unsigned char> readSerialByte(int fd, int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    unsigned char byte = 0;
    ssize_t count = ::read(fd, &byte, 1);
    if (count == 1) return byte;
    // A count of 0 means end of file on the line, so there is nothing to wait for.
    if (count == 0 || !isRetryable(errno)) return std::nullopt;
    if (!waitFor(fd, POLLIN, deadline)) return std::nullopt;
  }
}

}  // namespace zeltlink
