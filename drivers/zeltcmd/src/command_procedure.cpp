#include "command_procedure.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "link_binding.h"
#include "zeltcmd.h"

namespace zeltcmd {

namespace {

constexpr std::size_t kStagingCapacity = 2048;
constexpr std::size_t kAnswerCopyCapacity = 2048;
constexpr unsigned char kFieldSeparator = 0x1C;

// The caller sleeps between polls: a quarter of a millisecond at first, for
// printers that answer at once, backing off to one millisecond.  That keeps a
// long wait to a few percent of one core and adds at most about 1 ms to an answer.
constexpr std::chrono::microseconds kFirstPollPause{250};
constexpr std::chrono::microseconds kLongestPollPause{1000};

// Where the parts of one field are put together before they go to the link.
class StagingArea {
 public:
  bool append(const unsigned char* bytes, std::size_t size) {
    if (size > kStagingCapacity - fill_) return false;
    std::memcpy(bytes_ + fill_, bytes, size);
    fill_ += size;
    return true;
  }
  bool append(const Parameter& part) { return append(part.data(), part.size()); }
  bool appendSeparator() { return append(&kFieldSeparator, 1); }

  const unsigned char* bytes() const { return bytes_; }
  int size() const { return static_cast<int>(fill_); }

 private:
  unsigned char bytes_[kStagingCapacity];
  std::size_t fill_ = 0;
};

// Builds one message in the link.  A request that does not fit is never sent
// in part: a fiscal printer would act on what arrived.
class MessageBuilder {
 public:
  explicit MessageBuilder(const LinkFunctions& link) : link_(link) { link_.PurgeMessage(); }

  void addField(const Parameter& first, std::initializer_list<Parameter> joined = {}) {
    StagingArea staging;
    bool staged = staging.append(first);
    for (const Parameter& part : joined) staged = staged && staging.appendSeparator() && staging.append(part);
    if (!staged || link_.AddMessageField(staging.bytes(), staging.size()) != ZELTLINK_OK) complete_ = false;
  }

  bool complete() const { return complete_; }

 private:
  const LinkFunctions& link_;
  bool complete_ = true;
};

void waitForExchangeEnd(const LinkFunctions& link) {
  std::chrono::microseconds pause = kFirstPollPause;
  while (link.GetCommunicationState() == ZELTLINK_STATE_RUNNING) {
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLongestPollPause);
  }
}

void copyAnswer(const LinkFunctions& link, AnswerTarget answer) {
  unsigned char raw[kAnswerCopyCapacity] = {};
  int length = 0;
  link.GetReceivedFrame(raw, &length);
  answerToText(raw, sizeof raw, answer.trailing, answer.text);
}

int exchange(const LinkFunctions& link, AnswerTarget answer) {
  int started = link.SendSerialMessage();
  if (started != ZELTLINK_OK) return started;
  waitForExchangeEnd(link);
  if (link.GetLastCommError() == ZELTLINK_OK && answer.text != nullptr) copyAnswer(link, answer);
  return link.GetLastCommError();
}

int sendIfComplete(const LinkFunctions& link, const MessageBuilder& message, AnswerTarget answer) {
  return message.complete() ? exchange(link, answer) : ZELTLINK_FIELD_TOO_LONG;
}

}  // namespace

int runCodedCommand(unsigned char family, unsigned char number, std::uint16_t word,
                    std::initializer_list<Parameter> parameters, AnswerTarget answer) {
  const LinkFunctions* link = boundLink();
  if (link == nullptr) return ZELTCMD_LINK_NOT_LOADED;
  MessageBuilder message(*link);
  message.addField(Parameter::code(family, number));
  message.addField(Parameter::word(word));
  for (const Parameter& parameter : parameters) message.addField(parameter);
  return sendIfComplete(*link, message, answer);
}

int runLetterCommand(unsigned char code, std::initializer_list<Parameter> parameters, AnswerTarget answer) {
  const LinkFunctions* link = boundLink();
  if (link == nullptr) return ZELTCMD_LINK_NOT_LOADED;
  MessageBuilder message(*link);
  message.addField(Parameter::code(code), parameters);
  return sendIfComplete(*link, message, answer);
}

int runEmptyCommand(AnswerTarget answer) {
  const LinkFunctions* link = boundLink();
  if (link == nullptr) return ZELTCMD_LINK_NOT_LOADED;
  MessageBuilder message(*link);
  return sendIfComplete(*link, message, answer);
}

}  // namespace zeltcmd
