/*
 * Provides file writing with POSIX calls. Descriptor owns one open descriptor and closes it on
 * scope exit, and writeAll loops until every byte is written. writeFileAtomically writes a ".tmp"
 * sibling, optionally syncs it, renames it over the target, then syncs the folder. Every failure
 * throws std::system_error carrying errno, a Spanish message and the path.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fiscal::hka {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file)
{
    // errno is read from the call that just failed, since fail is called right after it.
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

class Descriptor {
public:
    // O_CLOEXEC keeps the descriptor out of child processes; mode 0644 applies only when the file
    // is created.
    Descriptor(const std::filesystem::path& file, int flags) : fd_(::open(file.c_str(), flags | O_CLOEXEC, 0644))
    {
        if (fd_ < 0)
            fail("no se pudo abrir", file);
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copying is forbidden so exactly one object closes each descriptor.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void writeAll(const Descriptor& descriptor, std::string_view content, const std::filesystem::path& file)
{
    while (!content.empty()) {
        // write may take fewer bytes than asked; the loop drops what was written and retries when
        // a signal interrupts.
        auto written = ::write(descriptor.get(), content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("no se pudo escribir", file);
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view content, bool durable)
{
    // Example: "estado.dat" is written first as "estado.dat.tmp" in the same folder, so the rename
    // stays inside one file system.
    auto temporary = file;
    temporary += ".tmp";
    {
        Descriptor descriptor(temporary, O_WRONLY | O_CREAT | O_TRUNC);
        writeAll(descriptor, content, temporary);
        // Syncing before the rename keeps the target from ever naming content that is not yet on
        // disk.
        if (durable && ::fsync(descriptor.get()) != 0)
            fail("no se pudo asegurar en disco", temporary);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        fail("no se pudo reemplazar", file);
    if (!durable)
        return;
    // A bare file name has an empty parent, so the current folder is synced instead.
    auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    Descriptor directory(folder, O_RDONLY | O_DIRECTORY);
    ::fsync(directory.get());  // makes the rename durable; not all file systems support it
}

void appendToFile(const std::filesystem::path& file, std::string_view content)
{
    // O_APPEND sends each write to the current end of the file; a missing file is created, and an
    // existing one is never truncated.
    Descriptor descriptor(file, O_WRONLY | O_CREAT | O_APPEND);
    writeAll(descriptor, content, file);
}

}  // namespace fiscal::hka
