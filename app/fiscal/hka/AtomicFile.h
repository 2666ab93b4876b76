#pragma once

#include <filesystem>
#include <string_view>

namespace fiscal::hka {

// Writes a temporary file beside the target and renames it over the target, so a crash
// leaves either the old or the new content. `durable` also waits until the content is on
// the disk (fiscal numbers); a transient file (a status answer) need not wait.
// Throws std::system_error.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content, bool durable = true);

// Appends with a single write, no buffering in the process; throws std::system_error.
void appendToFile(const std::filesystem::path& file, std::string_view content);

}  // namespace fiscal::hka
