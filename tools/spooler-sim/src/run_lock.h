#pragma once
// One simulator run at a time in a folder: a run holds an exclusive lock on a file from
// reading the request to writing the answer. A run started while another is still going
// (one left behind by a program that was killed while it waited) waits for it, so two runs
// never take the same number or answer each other's request.

#include <filesystem>

inline constexpr const char* kLockFileName = "spooler-sim.lock";

class RunLock {
 public:
  explicit RunLock(const std::filesystem::path& file);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

 private:
  int descriptor_ = -1;
};
