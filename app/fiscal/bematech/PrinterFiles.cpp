/*
 * Wraps POSIX open, write, read, fsync and rename in throwing helpers. One helper replaces a whole
 * file through a flushed temporary renamed into place, one reads a whole file and one appends
 * text. A small descriptor owner closes the file on every exit path, and each failure reports
 * errno's text with the path concerned.
 */
#include "PrinterFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace fiscal::bematech {

namespace {

// Must run right after the failing system call, before anything else can change errno.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
    throw std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

class FileDescriptor {
public:
    FileDescriptor(const std::filesystem::path& file, int flags) : fd_(::open(file.c_str(), flags, 0644)) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Gives up ownership so the caller can close the descriptor and check the result; the
    // destructor then does nothing.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

void writeAll(int fd, std::string_view content, const std::filesystem::path& file) {
    while (!content.empty()) {
        // write may take only part of the buffer, so the loop resends the rest; a call interrupted
        // by a signal is retried.
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", file);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncFolder(const std::filesystem::path& folder) {
    // An empty parent path means the current directory. The directory is fsynced so the rename
    // itself survives a crash; a directory that cannot be opened is skipped without error.
    FileDescriptor dir(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path temporary = file;
    // The temporary sits beside the target so the rename stays within one filesystem. On a failure
    // it is left behind, and the next write truncates it.
    temporary += ".tmp";
    FileDescriptor out(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    if (out.get() < 0) fail("cannot create", temporary);
    writeAll(out.get(), content, temporary);
    if (::fsync(out.get()) != 0) fail("cannot flush", temporary);
    // close is checked because it can report a write error held back until then; the file must be
    // complete before it is renamed.
    if (::close(out.release()) != 0) fail("cannot close", temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) fail("cannot replace", file);
    syncFolder(file.parent_path());
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    FileDescriptor in(file, O_RDONLY | O_CLOEXEC);
    if (in.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail("cannot open", file);
    }
    std::string content;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(in.get(), block, sizeof block);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", file);
        }
        if (got == 0) return content;
        content.append(block, static_cast<std::size_t>(got));
    }
}

void appendToFile(const std::filesystem::path& file, std::string_view text) {
    FileDescriptor out(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
    if (out.get() < 0) fail("cannot open", file);
    writeAll(out.get(), text, file);
}

}  // namespace fiscal::bematech
