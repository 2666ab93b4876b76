#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole file as bytes; nullopt when it does not exist or cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Lines ended by CR LF (a bare LF is accepted too); the line ends are not kept.
std::vector<std::string> splitLines(std::string_view text);

// Writes beside the target and renames, so a reader never sees half a file.
// Throws std::runtime_error naming the file.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Throws std::runtime_error naming the file.
void appendToFile(const std::filesystem::path& file, std::string_view bytes);
