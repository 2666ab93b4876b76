#include "answer_line.h"

#include <string_view>

#include "text_encoding.h"
#include "text_util.h"

namespace {

// The application splits answers at commas and takes any line holding the closing tag's name
// for a closing answer, so a message carries neither.
std::string answerSafe(std::string_view message) {
  const std::string_view closingTag = tagName(Tag::CerrarCf);
  std::string out;
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (upperCase(message.substr(i, closingTag.size())) == closingTag) {
      out += "closing record";
      i += closingTag.size() - 1;
    } else if (message[i] == ',') {
      out += ';';
    } else if (message[i] != '<' && message[i] != '>') {
      out += message[i];
    }
  }
  return out;
}

}  // namespace

std::string answerLine(Tag tag, const std::vector<std::string>& values) {
  std::string line = "<" + std::string(tagName(tag)) + ",0";
  for (const std::string& value : values) line += "," + value;
  return line + ">";
}

std::string refusalAnswerLine(const RequestError& error) {
  return "<ERROR," + std::to_string(static_cast<int>(error.reason())) + "," +
         answerSafe(error.what()) + ">";
}

std::string answerFileBytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return utf8ToWindows1252(text);
}
