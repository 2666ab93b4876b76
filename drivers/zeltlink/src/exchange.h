// One request/answer exchange on an open serial line.
#pragma once

#include <cstddef>

namespace zeltlink {

struct ExchangeOutcome {
  int answerLength;  // bytes left in the answer buffer
  int result;        // 0, 6 (no answer), 8 (no ACK or NAK at the end) or 16 (NAK)
};

// Sends the frame, then reads the answer into `answer` (kAnswerCapacity bytes)
// one byte at a time until ACK, NAK or BEL, or a second of silence.  A lone BEL
// means the printer is busy: the answer is read again from the start.
ExchangeOutcome exchangeFrame(int fd, const unsigned char* frame, std::size_t frameLength,
                              unsigned char* answer);

}  // namespace zeltlink
