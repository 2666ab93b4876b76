#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* kConfigFileName = "config.dat";

// The three lines of "config.dat": "<port>", "<request file name>", "<DEBUG,S|N>".
struct SpoolerConfig {
  std::string port;
  std::string requestFileName;
  bool debug = false;
};

// Throws SetupError when the file is missing or does not hold those three lines.
SpoolerConfig readSpoolerConfig(const std::filesystem::path& file);
