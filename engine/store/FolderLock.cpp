#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bv {

FolderLock::FolderLock(const std::filesystem::path& folder, LockCall lock) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        // Checked readable just before; gone or changed since, it is no sign of another copy.
        outcome_ = Outcome::Unavailable;
        reason_ = std::strerror(errno);
        return;
    }
    if ((lock ? lock : ::flock)(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Held;
        return;
    }
    const int error = errno;
    // Only a lock held elsewhere says so; every other failure is the file system's.
    if (error == EWOULDBLOCK) return;
    outcome_ = Outcome::Unavailable;
    reason_ = std::strerror(error);
}

FolderLock::~FolderLock() {
    // Closing drops the lock.
    if (fd_ >= 0) close(fd_);
}

}  // namespace bv
