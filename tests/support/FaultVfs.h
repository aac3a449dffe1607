#pragma once
// An SQLite file system for tests: the machine's own, counting the calls that reach the
// disk and failing a chosen one the way a full disk, a failing disk or a read-only folder
// would. Installed as SQLite's default while it lives, so every Database opened meanwhile
// goes through it.
#include <sqlite3.h>

#include <map>
#include <string>

namespace bv::test {

enum class FaultCall { Open, Write, Sync };
enum class FaultKind { DiskFull, IoError, ReadOnly };

const char* Name(FaultCall call);
const char* Name(FaultKind kind);

class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// From the nth call of that kind on (1-based, counted from now), fail `count` of them.
    void Arm(FaultCall call, FaultKind kind, int nth, int count = 1);
    void Disarm();
    /// Failures returned since the last Arm.
    int Fired() const { return fired_; }

    /// Calls since the last ResetCounts, of every file.
    int Calls(FaultCall call) const;
    /// Syncs of the files whose name ends with `suffix` (with its -wal and -journal).
    int Syncs(const std::string& suffix) const;
    void ResetCounts();

    /// What a call of this kind returns now: SQLITE_OK or the armed failure.
    int Pass(FaultCall call, const char* file);

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    std::map<FaultCall, int> calls_;
    std::map<std::string, int> syncsByFile_;
    bool armed_ = false;
    FaultCall armedCall_ = FaultCall::Write;
    FaultKind armedKind_ = FaultKind::DiskFull;
    int armedFrom_ = 0, armedUntil_ = 0, fired_ = 0;
};

}  // namespace bv::test
