/*
 * Holds an exclusive flock on the lock file for the object's lifetime, blocking in the constructor
 * until any other holder lets go.
 */
#include "run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

RunLock::RunLock(const std::filesystem::path& file) {
  descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor_ < 0) throw std::runtime_error("cannot open the lock file " + file.string());
  // flock waits for the lock and is retried when a signal interrupts the wait. Any other error
  // closes the descriptor before throwing, because the destructor does not run for a failed
  // constructor.
  while (::flock(descriptor_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(descriptor_);
      throw std::runtime_error("cannot lock " + file.string());
    }
  }
}

RunLock::~RunLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing releases the lock
}
