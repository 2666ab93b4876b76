// The simulated printer's clock, identity, configuration and initialisation.
#include <algorithm>

#include "sim_p2_fiscal.h"

namespace istmora_sim::p2 {
namespace {

// Writes the value as four bytes, high byte first, in the form the clock commands answer with.
Bytes be32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// Answers with a record taken from the memory after `change` ran on it.
CommandHandler answerRecord(std::function<Bytes(const Bytes&, FiscalMemory&)> change) {
    // Every handler built here accepts the command, and the record is produced under the memory
    // lock.
    return [change = std::move(change)](const HostCommand& command, PrinterState& printer) {
        Bytes record;
        changeFiscalMemory([&](FiscalMemory& m) { record = change(command.payload, m); });
        return AnswerFrames{fiscalAnswer(printer, true, record)};
    };
}

const CommandHandlerRegistration kRegistrations[] = {
    {99, answerRecord([](const Bytes&, FiscalMemory& m) { return be32(m.clock); })},
    {4, answerRecord([](const Bytes& p, FiscalMemory& m) {
         // Sets the clock from the first four payload bytes, then answers with the value as
         // stored.
         m.clock = payloadNumber(p, 0);
         return be32(m.clock);
     })},
    {96, answerRecord([](const Bytes& p, FiscalMemory& m) {
         // Overwrites only the leading bytes the payload covers. Bytes beyond 194 are ignored.
         std::copy_n(p.begin(), std::min(p.size(), m.initialisation.size()), m.initialisation.begin());
         return m.initialisation;
     })},
    {97, answerRecord([](const Bytes&, FiscalMemory& m) { return m.initialisation; })},
    {9, answerRecord([](const Bytes&, FiscalMemory& m) { return m.configuration; })},
    {105, answerRecord([](const Bytes& p, FiscalMemory& m) {
         std::copy_n(p.begin(), std::min(p.size(), m.configuration.size()), m.configuration.begin());
         // Stores the configuration but answers without a record.
         return Bytes{};
     })},
    {103, answerRecord([](const Bytes&, FiscalMemory&) {
         // The identity answer is a fixed serial text in a zero-padded 42-byte record.
         const std::string serial = "SIM-ISTMORA-0000001";
         Bytes record(42, 0);
         std::copy(serial.begin(), serial.end(), record.begin());
         return record;
     })},
};

}  // namespace
}  // namespace istmora_sim::p2
