// The lock that keeps a second copy of the game off a user folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/store/FolderLock.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

TEST(FolderLockTest, ASecondLockOnAHeldFolderFindsItInUseUntilTheFirstGoes) {
    test::TempFolder folder("lock");
    {
        FolderLock first(folder.Root());
        ASSERT_EQ(first.Result(), FolderLock::Outcome::Held);
        // Both locks are taken in one process, so the lock must belong to the opened file; a POSIX
        // record lock belongs to the process and would let the second one in.
        FolderLock second(folder.Root());
        EXPECT_EQ(second.Result(), FolderLock::Outcome::InUse);
    }
    // Both earlier locks went with the block, so the folder is free again.
    FolderLock again(folder.Root());
    EXPECT_EQ(again.Result(), FolderLock::Outcome::Held);
}

// Set before each lock is made: a plain function such as FailingLock cannot capture it.
int failWith = 0;
int FailingLock(int, int) {
    errno = failWith;
    return -1;
}

TEST(FolderLockTest, OnlyALockHeldElsewhereCountsAsInUseNotAFileSystemWithoutLocks) {
    struct Case {
        const char* name;
        int error;
        FolderLock::Outcome outcome;
    };
    // EWOULDBLOCK alone means that someone holds the lock. The other errors mean that locking does
    // not work here, and InUse would claim a holder that nobody has seen.
    const Case cases[] = {
        {"no locks on this mount", ENOLCK, FolderLock::Outcome::Unavailable},
        {"locks not supported", EOPNOTSUPP, FolderLock::Outcome::Unavailable},
        {"a bad descriptor kind", EINVAL, FolderLock::Outcome::Unavailable},
        {"held by another process", EWOULDBLOCK, FolderLock::Outcome::InUse},
    };
    test::TempFolder folder("lock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failWith = c.error;
        FolderLock lock(folder.Root(), FailingLock);
        EXPECT_EQ(lock.Result(), c.outcome);
        if (c.outcome == FolderLock::Outcome::Unavailable) {
            EXPECT_EQ(lock.Reason(), std::strerror(c.error));
        }
    }
}

}  // namespace
}  // namespace bv
