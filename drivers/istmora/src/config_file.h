// The configuration file "6yil2le7f" in the current directory.
#pragma once

#include <cstdint>
#include <span>

#include "library_state.h"

namespace istmora {

inline constexpr const char* kConfigFileName = "6yil2le7f";
inline constexpr int kDefaultLineWidth = 40;

std::uint32_t configCheck(const ConfigRecord& record);

// The record a file's bytes give. A short file or a check that does not
// match keeps only the default line width; a width the printer does not
// have (anything but 40 and 80) is refused the same way, since every
// payload is sized by it.
struct ConfigContent {
    ConfigRecord record;
    bool checkMatches = false;
    bool widthRefused = false;  // the check matched but the width did not make sense
};
ConfigContent configFromBytes(std::span<const std::uint8_t> bytes);

enum class MissingConfig { Create, DefaultsOnly };

// Loads the record when it is not loaded yet (line width 0). A damaged check
// only resets the line width to 40. Returns true when a file was read with a
// matching check.
bool loadConfigRecord(MissingConfig missing);

}  // namespace istmora
