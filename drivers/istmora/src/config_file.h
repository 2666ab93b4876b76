// The configuration file "6yil2le7f" in the current directory.
#pragma once

#include "library_state.h"

namespace istmora {

inline constexpr const char* kConfigFileName = "6yil2le7f";
inline constexpr int kDefaultLineWidth = 40;

std::uint32_t configCheck(const ConfigRecord& record);

enum class MissingConfig { Create, DefaultsOnly };

// Loads the record when it is not loaded yet (line width 0). A damaged check
// only resets the line width to 40. Returns true when a file was read with a
// matching check.
bool loadConfigRecord(MissingConfig missing);

}  // namespace istmora
