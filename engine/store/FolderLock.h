#pragma once
#include <filesystem>
#include <string>

namespace bv {

/// An advisory lock on a folder for as long as the object lives, so that a second copy of
/// the program can tell that the folder is in use. The system drops it when the process
/// ends, however it ends, so a crash never leaves a stale lock behind. It needs no file
/// inside the folder, and so works on a read-only one.
class FolderLock {
public:
    /// What came of asking for the lock.
    enum class Outcome {
        Held,
        /// Another process holds the folder.
        InUse,
        /// No lock can be had at all (a file system without locks, as some network mounts
        /// are): nothing tells whether another copy uses the folder, so the caller plays on
        /// unguarded.
        Unavailable,
    };
    /// The system's lock call, `flock` unless a test stands in for it.
    using LockCall = int (*)(int fd, int operation);

    explicit FolderLock(const std::filesystem::path& folder, LockCall lock = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome Result() const { return outcome_; }
    /// Why the lock could not be had, for the log, when the outcome is Unavailable.
    const std::string& Reason() const { return reason_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::InUse;
    std::string reason_;
};

}  // namespace bv
