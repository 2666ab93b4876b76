#pragma once

// The argument list of a logged call: texts quoted, integers as they are.

#include "Windows1252.h"

#include <string>

namespace fiscal::bematech {

inline std::string logArgument(const std::string& text) { return quotedForLog(text); }
inline std::string logArgument(int value) { return std::to_string(value); }

template <class... Arguments>
std::string describeCall(const Arguments&... arguments) {
    std::string list;
    ((list += (list.empty() ? "" : ", ") + logArgument(arguments)), ...);
    return list;
}

}  // namespace fiscal::bematech
