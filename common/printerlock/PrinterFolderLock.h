#pragma once

#include <chrono>
#include <filesystem>

namespace fiscal {

// An exclusive lock (flock) on a file in a virtual printer's folder. Each program that
// prints there (the service, the window, the Z report timer) takes it for a command, or for
// a whole document, so one never writes back a memory older than what another printed.
// It is released by release(), by destruction, or when the process dies.
class PrinterFolderLock {
public:
    explicit PrinterFolderLock(std::filesystem::path file) : file_(std::move(file)) {}
    ~PrinterFolderLock() { release(); }
    PrinterFolderLock(const PrinterFolderLock&) = delete;
    PrinterFolderLock& operator=(const PrinterFolderLock&) = delete;

    // True when held, already or now; false when another holder kept it for all of `wait`.
    // Throws std::system_error when the lock file cannot be opened.
    bool acquire(std::chrono::milliseconds wait);
    void release();
    bool held() const { return descriptor_ >= 0; }

private:
    std::filesystem::path file_;
    int descriptor_ = -1;
};

}  // namespace fiscal
