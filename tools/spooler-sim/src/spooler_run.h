#pragma once

#include <string>

inline constexpr const char* kRequestFolderName = "infiles";

// Exit codes of one run.
inline constexpr int kExitAnswered = 0;  // request carried out, answer written
inline constexpr int kExitNoAnswer = 1;  // setup or file failure, no answer written
inline constexpr int kExitRefused = 2;   // request refused, error answer written

// One spooler run in the current folder: reads config.dat and the request file, prints to the
// journal, keeps the state and writes the answer file. `family` labels the journal.
int runSpooler(const std::string& family);
