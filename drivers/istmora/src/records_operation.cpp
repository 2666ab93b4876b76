/*
 * Runs printer commands in one fixed order: beginOperation with its pre-check, then the payload
 * builder with the line width read after it, then standardTransaction, then a check of the
 * answer's result byte. recordCommand and acceptedCommand accept result 0 or 1. transactionCommand
 * uses no pre-check and returns only the transaction's own outcome.
 */
#include "records_operation.h"

#include <algorithm>

namespace istmora::records {

PayloadBuilder fixed(Bytes payload) {
  // The closure keeps the payload and returns a copy on every call; it ignores the width.
  return [payload = std::move(payload)](int) { return std::optional<Bytes>(payload); };
}

void copyRecord(const Answer& answer, std::size_t at, const Layout& layout, char* output) {
  if (!output) return;
  const std::span<const std::uint8_t> wire(answer.bytes);
  // Clamping `at` gives an empty span, not an out-of-range subspan, when the answer is shorter
  // than the offset.
  writeForm(layout, wire.subspan(std::min(at, wire.size())), textMode(),
            reinterpret_cast<std::uint8_t*>(output));
}

std::optional<Bytes> beginWithPayload(PreCheck preCheck, const PayloadBuilder& build) {
  if (!beginOperation(preCheck)) return std::nullopt;
  auto payload = build(lineWidth());
  // The input error is recorded here, so callers only need to return 0.
  if (!payload) setInputError();
  return payload;
}

int recordCommand(Command command, const PayloadBuilder& build, const std::function<void(const Answer&)>& deliver,
                  std::size_t answerSize) {
  auto payload = beginWithPayload(command.preCheck, build);
  if (!payload) return 0;
  Answer answer;
  // A failed transaction or a result byte above 1 returns 0 without calling deliver, so the
  // caller's output is left unwritten.
  if (!standardTransaction(command.code, *payload, answer, answerSize) || answer.result() > 1) return 0;
  deliver(answer);
  return 1;
}

int documentStateCommand(Command command, const PayloadBuilder& build, char* output) {
  return recordCommand(command, build, [output](const Answer& answer) {
    copyRecord(answer, 11, documentState, output);
  });
}

int acceptedCommand(Command command, const PayloadBuilder& build, std::size_t answerSize) {
  auto payload = beginWithPayload(command.preCheck, build);
  if (!payload) return 0;
  Answer answer;
  return standardTransaction(command.code, *payload, answer, answerSize) && answer.result() <= 1;
}

int transactionCommand(std::uint8_t code, const Bytes& payload) {
  if (!beginOperation(PreCheck::None)) return 0;
  Answer answer;
  return standardTransaction(code, payload, answer, 100);
}

}  // namespace istmora::records
