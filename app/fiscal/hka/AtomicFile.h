#pragma once

#include <filesystem>
#include <string_view>

namespace fiscal::hka {

// Writes a temporary file beside the target, flushes it to disk and renames it over
// the target, so a crash leaves either the old or the new content. Throws std::system_error.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// Appends with a single write, no buffering in the process; throws std::system_error.
void appendToFile(const std::filesystem::path& file, std::string_view content);

}  // namespace fiscal::hka
