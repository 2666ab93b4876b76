// Output mode, scrambling byte, download progress and the greeting.
#include <cstdio>
#include <cstring>
#include <string>

#include "istmora.h"
#include "library_state.h"
#include "link.h"
#include "link_state.h"
#include "port_check.h"

namespace istmora {
namespace {

constexpr std::uint8_t kScrambleCommand = 10;
constexpr std::size_t kScrambleAnswerSize = 100;
constexpr std::uint32_t kHelloSeconds = 3601;

}  // namespace
}  // namespace istmora

using namespace istmora;

extern "C" {

// Only the local flag changes; nothing is sent, so the result is always 1.
int SetAsciiMode(int flag) {
    setTextMode(flag != 0);
    return 1;
}

int SetXorByte(unsigned char byte) {
    if (!beginOperation(PreCheck::None)) return 0;
    const std::uint8_t payload[] = {byte};
    Answer answer;
    if (!standardTransaction(kScrambleCommand, payload, answer, kScrambleAnswerSize)) return 0;
    // The byte is stored once the transaction succeeds, even when the result byte is 2 or more and
    // 0 is returned.
    linkState().scramblingByte = byte;
    return answer.result() < 2 ? 1 : 0;
}

double getDownPercentage(void) { return linkState().progress.percentage; }

const char* DisplayHelloFromDLL(void) {
    // The text lives in a static buffer that each call overwrites, so the returned pointer stays
    // valid after the call returns.
    static char text[32];
    std::fputs("Hello from DLL !\n", stdout);
    std::fflush(stdout);
    std::snprintf(text, sizeof text, "%s", printerDateText(kHelloSeconds).c_str());
    return text;
}

}  // extern "C"
