/*
 * Holds an exclusive flock on a lock file for as long as the object keeps its descriptor open.
 * acquire polls a non-blocking lock every 5 ms until it succeeds or the wait runs out; release
 * closes the descriptor and marks the lock free.
 */
#include "PrinterFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace fiscal {

bool PrinterFolderLock::acquire(std::chrono::milliseconds wait)
{
    // A second acquire on a held lock returns at once, without opening the file again.
    if (held())
        return true;
    const int descriptor = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open the lock file " + file_.string());
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            descriptor_ = descriptor;
            return true;
        }
        const int failure = errno;
        // EINTR is retried like contention; any other error closes the file and throws.
        if (failure != EWOULDBLOCK && failure != EINTR) {
            ::close(descriptor);
            throw std::system_error(failure, std::generic_category(), "cannot lock " + file_.string());
        }
        // The deadline is checked only after a failed attempt, so a zero wait still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PrinterFolderLock::release()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);  // closing the only descriptor releases the lock
    descriptor_ = -1;
}

}  // namespace fiscal
