#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* kConfigFileName = "config.dat";

// The three lines of "config.dat": "<port>", "<request file name>", "<DEBUG,S|N>".
struct SpoolerConfig {
  std::string port;
  std::string requestFileName;
  bool debug = false;
};

// Throws SetupError when the file is missing or does not hold those three lines.
SpoolerConfig readSpoolerConfig(const std::filesystem::path& file);
// The same, from the file's bytes (Windows-1252).
SpoolerConfig parseSpoolerConfig(std::string_view bytes);
