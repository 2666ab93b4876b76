// The procedure every command follows: build the request through the link,
// start the exchange, wait for its end, and hand back the result and the answer.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "answer_text.h"
#include "parameter.h"

namespace zeltcmd {

// Where a command's answer goes; a command without an answer has no text buffer.
struct AnswerTarget {
  char* text = nullptr;
  TrailingBlanks trailing = TrailingBlanks::Trim;
};

inline AnswerTarget noAnswer() { return AnswerTarget{}; }
inline AnswerTarget answerInto(char* text) { return AnswerTarget{text, TrailingBlanks::Trim}; }

// Coded layout: the two-byte code, the parameter word, then one field per parameter.
int runCodedCommand(unsigned char family, unsigned char number, std::uint16_t word,
                    std::initializer_list<Parameter> parameters, AnswerTarget answer);
// Letter layout: the one-byte code and each parameter, separated by 0x1C, in one field.
int runLetterCommand(unsigned char code, std::initializer_list<Parameter> parameters, AnswerTarget answer);
// Sends the empty message: the link transmits nothing and keeps its last result.
int runEmptyCommand(AnswerTarget answer);

}  // namespace zeltcmd
