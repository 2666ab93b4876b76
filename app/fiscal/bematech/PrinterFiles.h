#pragma once

// File helpers of the virtual printer. Failures throw std::runtime_error naming the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fiscal::bematech {

// Replaces the file's content so that a crash leaves either the old or the new content:
// a temporary file beside it is written, flushed to disk and renamed over it.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// The whole file, or nothing when it does not exist.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Appends text at the end of the file, creating it when missing.
void appendToFile(const std::filesystem::path& file, std::string_view text);

}  // namespace fiscal::bematech
