/*
 * Takes a non-blocking exclusive flock on the folder itself and holds it through fd_.
 */
#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bv {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    // Closing drops the lock.
    if (fd_ >= 0) close(fd_);
}

}  // namespace bv
