#include "exchange.h"

#include <cstring>

#include "frame_bytes.h"
#include "link_log.h"
#include "serial_port.h"
#include "zeltlink.h"

namespace zeltlink {

namespace {

// Each byte may take 50 ms plus 950 ms: about one second of silence ends an answer.
constexpr int kReadTimeoutPerByteMs = 50 + 950;
constexpr int kWriteTimeoutPerByteMs = 100;
constexpr int kWriteTimeoutConstantMs = 100;
// A BEL answer is cleared this far before the answer is read again.
constexpr std::size_t kBusyAnswerClearLength = 7;

bool endsAnswer(unsigned char byte) { return byte == kAck || byte == kNak || byte == kBel; }

std::size_t readAnswer(int fd, unsigned char* answer) {
  std::size_t length = 0;
  // A printer that never closes its answer stops at the end of the buffer.
  while (length < kAnswerCapacity) {
    std::optional<unsigned char> byte = readSerialByte(fd, kReadTimeoutPerByteMs);
    if (!byte) break;
    answer[length++] = *byte;
    if (endsAnswer(*byte)) break;
  }
  return length;
}

int resultOf(const unsigned char* answer, std::size_t length) {
  if (length == 0) return ZELTLINK_NO_ANSWER;
  switch (answer[length - 1]) {
    case kAck: return ZELTLINK_OK;
    case kNak: return ZELTLINK_NAK;
    default: return ZELTLINK_ANSWER_INCOMPLETE;
  }
}

}  // namespace

ExchangeOutcome exchangeFrame(int fd, const unsigned char* frame, std::size_t frameLength,
                              unsigned char* answer) {
  logText("data sent to printer:");
  logBytes(frame, frameLength);
  purgeSerialDevice(fd);
  writeSerialDevice(fd, frame, frameLength,
                    kWriteTimeoutPerByteMs * static_cast<int>(frameLength) + kWriteTimeoutConstantMs);
  std::memset(answer, 0, kAnswerCapacity);
  for (;;) {
    std::size_t length = readAnswer(fd, answer);
    logText("data received from printer:");
    logBytes(answer, length);
    if (length == 0 || answer[0] != kBel)
      return ExchangeOutcome{static_cast<int>(length), resultOf(answer, length)};
    std::memset(answer, 0, kBusyAnswerClearLength);
  }
}

}  // namespace zeltlink
