// Every command code the printer knows, with the reception it is answered
// into and how many read time-outs its answer may pause for.
#pragma once

#include <cstdint>

namespace istmora {

struct CommandInfo {
    std::uint8_t code;
    const char* receptionName;  // name of the answer in the diagnostic lines
    int waits;
};

// Unknown codes get the plain "Data.data" reception and 5 waits.
const CommandInfo& commandInfo(std::uint8_t code);

}  // namespace istmora
