/*
 * Appends timestamped lines of link traffic to the file named by ZELTLINK_LOG, or to debug_dll.log
 * in the current directory when that variable is unset. logBytes reads the clock, and
 * formatLogLine builds the line with unprintable bytes escaped. appendToFile then opens the file,
 * writes once and closes it for each line, so nothing stays open between calls. A file that cannot
 * be opened, or a line that cannot be built, is dropped silently.
 */
#include "link_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zeltlink {

namespace {

constexpr const char* kDefaultLogFile = "debug_dll.log";

const char* logPath() {
  const char* configured = std::getenv("ZELTLINK_LOG");
  if (configured == nullptr) return kDefaultLogFile;
  // An empty ZELTLINK_LOG turns logging off.
  return configured[0] == '\0' ? nullptr : configured;
}

void appendEscaped(std::string& line, const unsigned char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char byte = text[i];
    // Bytes outside printable ASCII appear as their decimal value in angle brackets, so 0x1C
    // becomes <28>.
    if (byte < 0x20 || byte > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "<%d>", byte);
      line += escaped;
    } else {
      line += static_cast<char>(byte);
    }
  }
}

void appendToFile(const char* path, const std::string& line) {
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write per line, so lines of concurrent writers never interleave.
  ssize_t ignored = ::write(fd, line.data(), line.size());
  (void)ignored;
  ::close(fd);
}

}  // namespace

std::string formatLogLine(const std::tm& localTime, int millisecond,
                          const unsigned char* text, std::size_t length) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%04d-%02d%02d%02d%03d-> ",
                localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                localTime.tm_hour, localTime.tm_min, localTime.tm_sec, millisecond);
  std::string line = stamp;
  line.reserve(line.size() + length * 2 + 1);
  appendEscaped(line, text, length);
  line += '\n';
  return line;
}

void logBytes(const unsigned char* text, std::size_t length) noexcept {
  const char* path = logPath();
  if (path == nullptr) return;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm localTime{};
  ::localtime_r(&now.tv_sec, &localTime);
  try {
    // Nanoseconds become the millisecond field: 123456789 ns gives 123.
    appendToFile(path, formatLogLine(localTime, static_cast<int>(now.tv_nsec / 1000000), text, length));
  } catch (...) {
    // Out of memory for the line: the line is dropped like an unopenable file.
  }
}

void logText(const char* text) noexcept {
  logBytes(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

}  // namespace zeltlink
