/*
 * Maps each command code to the reception name printed in the diagnostic lines and to the number
 * of read time-outs its answer may pause for. runTransaction calls commandInfo twice per command:
 * once for the log line and once for the waits that receiveAnswer is given. A code that is not in
 * the table falls back to one shared default entry.
 */
#include "command_registry.h"

#include <algorithm>
#include <iterator>

namespace istmora {
namespace {

// Each code appears once, so the first match is the only match. The waits are what receiveAnswer
// gives up after; for example, an answer to code 17 may go through 150 no-frame or silence
// endings, while code 1 gets only 5.
constexpr CommandInfo kCommands[] = {
    {1, "download", 5},
    {2, "fileListCommand", 5},
    {4, "BorrarArchivo.data", 5},
    {5, "BorrarArchivo.data", 5},
    {6, "Data.data", 5},
    {8, "Data.data", 5},
    {9, "Data.data", 5},
    {10, "xor.data", 5},
    {11, "Data.data", 5},
    {13, "CreateFile.data", 5},
    {14, "WriteFile.data", 5},
    {15, "CloseFile.data", 5},
    {17, "porttype.data", 150},
    {18, "porttype.data", 150},
    {19, "porttype.data", 20},
    {20, "porttype.data", 20},
    {21, "Data.data", 5},
    {32, "Data.data", 5},
    {33, "ImprimeTexto.data", 5},
    {34, "Data.data", 5},
    {35, "Data.data", 5},
    {36, "Data.data", 5},
    {37, "Data.data", 5},
    {38, "Data.data", 5},
    {39, "Data.data", 5},
    {40, "GenZeta.data", 10},
    {41, "GenZeta.data", 10},
    {42, "ImprimeTexto.data", 5},
    {48, "Data.data", 5},
    {49, "ImprimeTexto.data", 5},
    {50, "Data.data", 5},
    {80, "Data.data", 5},
    {81, "Data.data", 5},
    {82, "Data.data", 5},
    {84, "Data.data", 5},
    {85, "Data.data", 5},
    {87, "reprint.data", 5},
    {88, "reprint.data", 5},
    {89, "reprint.data", 5},
    {90, "Data.data", 5},
    {96, "init.data", 20},
    {97, "Data.data", 5},
    {99, "Data.data", 5},
    {100, "Data.data", 30},
    {101, "init.data", 5},
    {103, "Data.data", 5},
    {104, "Data.data", 20},
    {105, "config.data", 5},
    {106, "serializacion.data", 5},
    {107, "configPage.data", 5},
};

// The fallback entry has static storage, so the reference commandInfo returns stays valid after
// the call.
constexpr CommandInfo kUnknownCommand{0, "Data.data", 5};

}  // namespace

const CommandInfo& commandInfo(std::uint8_t code) {
    // Linear search over the roughly fifty entries. For example, commandInfo(40) gives
    // "GenZeta.data" with 10 waits, and commandInfo(3) gives this fallback entry.
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [code](const CommandInfo& c) { return c.code == code; });
    return found == std::end(kCommands) ? kUnknownCommand : *found;
}

}  // namespace istmora
