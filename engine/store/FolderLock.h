#pragma once
#include <filesystem>

namespace bv {

/// An advisory lock on a folder for as long as the object lives, so that a second copy of
/// the program can tell that the folder is in use. The system drops it when the process
/// ends, however it ends, so a crash never leaves a stale lock behind. It needs no file
/// inside the folder, and so works on a read-only one.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// False when another process holds the folder (or it cannot be opened at all).
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace bv
