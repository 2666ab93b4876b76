// A printer answer as the link receives it: its fields as GetMessageField hands them out,
// its log line, and the texts zeltcmd makes of it for its callers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "answer_fields.h"
#include "answer_text.h"
#include "frame_bytes.h"
#include "link_log.h"

using namespace zeltlink;

namespace {

// The link's receive buffer: zero-filled, at most kAnswerCapacity bytes received.
std::vector<unsigned char> receiveBuffer(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> answer(kAnswerCapacity, 0);
  std::memcpy(answer.data(), data, std::min(size, kAnswerCapacity));
  return answer;
}

void readFields(const std::vector<unsigned char>& answer) {
  const int count = countAnswerFields(answer.data(), answer.size());
  if (count < 1) std::abort();
  for (int index = 1; index <= count + 1; ++index) {
    const auto field = findAnswerField(answer.data(), answer.size(), static_cast<unsigned>(index));
    if (!field) continue;
    if (field->start + field->length > answer.size()) std::abort();  // a field past the buffer
    std::vector<unsigned char> copy(answer.begin() + field->start, answer.begin() + field->start + field->length);
  }
}

void toCallerTexts(const std::vector<unsigned char>& answer) {
  std::vector<char> text(answer.size() + 1);  // the caller's buffer: 2048 bytes and the terminator
  for (auto trailing : {zeltcmd::TrailingBlanks::Trim, zeltcmd::TrailingBlanks::Keep}) {
    zeltcmd::answerToText(answer.data(), answer.size(), trailing, text.data());
    if (std::memchr(text.data(), 0, text.size()) == nullptr) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> answer = receiveBuffer(data, size);
  readFields(answer);
  toCallerTexts(answer);
  std::tm when{};
  when.tm_year = 124;
  const std::string line = formatLogLine(when, 999, data, std::min(size, kAnswerCapacity));
  for (unsigned char c : line.substr(0, line.size() - 1))
    if (c < 0x20 || c > 0x7E) std::abort();  // every byte outside the printable range is escaped
  return 0;
}
