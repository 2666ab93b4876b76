// The shapes shared by the document and report operations: begin the
// operation, build the payload from the caller's input (after the status
// pre-check, which may change the line width), run the command and either
// copy an answer record to the caller or judge the answer's result byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "link.h"
#include "records.h"

namespace istmora::records {

// Builds a payload for the current line width; nullopt is an input error.
using PayloadBuilder = std::function<std::optional<Bytes>(int width)>;

struct Command {
  std::uint8_t code;
  PreCheck preCheck;
};

// A payload that does not depend on the caller's input.
PayloadBuilder fixed(Bytes payload);
inline PayloadBuilder noPayload() { return fixed({}); }

// Answer bytes from `at` on, converted to the caller's form of `layout`;
// nothing is written when `output` is null.
void copyRecord(const Answer& answer, std::size_t at, const Layout& layout, char* output);

// Begins the operation and builds its payload; nullopt means the operation
// returns 0 (port, blocking status or input error, already recorded).
std::optional<Bytes> beginWithPayload(PreCheck preCheck, const PayloadBuilder& build);

// Standard handling: on an accepted answer (result byte 0 or 1) `deliver`
// copies what the caller gets and the result is 1.
int recordCommand(Command command, const PayloadBuilder& build, const std::function<void(const Answer&)>& deliver,
                  std::size_t answerSize = kDefaultAnswerSize);

// Standard handling with the document state record (from answer byte 11)
// as output: 1 when the printer accepted the command.
int documentStateCommand(Command command, const PayloadBuilder& build, char* output);

// Standard handling without output: 1 when the answer's result byte is 0 or 1.
int acceptedCommand(Command command, const PayloadBuilder& build,
                    std::size_t answerSize = 100);

// The file-store commands: 1 when the transaction ended normally, whatever
// the answer says.
int transactionCommand(std::uint8_t code, const Bytes& payload);

}  // namespace istmora::records
