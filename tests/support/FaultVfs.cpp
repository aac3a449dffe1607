/*
 * Wraps SQLite's "unix" VFS: each open file is a FaultFile header with the real file's state
 * behind it, and each file method casts back to that header to reach the real one. Opens, writes
 * and syncs first go through Pass, which counts the call and either lets it on or returns the
 * armed error code; everything else is forwarded uncounted. The constructor makes the wrapper
 * SQLite's default and the destructor puts the real VFS back, so databases opened in between must
 * be closed before the object goes.
 */
#include "support/FaultVfs.h"

#include <cstring>
#include <stdexcept>

namespace bv::test {

namespace {

// Write and Sync get only a file, not its VFS, so they find the counters through this pointer;
// hence one FaultVfs at a time.
FaultVfs* active = nullptr;

// A file of the real file system, followed by its own methods.
struct FaultFile {
    // Must stay first: SQLite holds a sqlite3_file pointer to this same address, and Wrapped casts
    // it straight back.
    sqlite3_file base;
    const sqlite3_io_methods* realMethods;
    std::string name;
    // The real file's state follows (its size is the real VFS's szOsFile).
};

// The real file begins one whole FaultFile after the start of the block, in the space that
// szOsFile reserves for it.
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<FaultFile*>(f) + 1); }
FaultFile* Wrapped(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }

int Close(sqlite3_file* f) {
    FaultFile* w = Wrapped(f);
    const int rc = w->realMethods->xClose(Real(f));
    // SQLite owns the memory and frees it as raw bytes, so the string built by placement new in
    // Open has to be destroyed by hand here.
    w->name.~basic_string();
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return Wrapped(f)->realMethods->xRead(Real(f), buf, n, at); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // A failed write returns before the real one, so none of its bytes reach the file.
    if (int rc = active->Pass(FaultCall::Write, Wrapped(f)->name.c_str())) return rc;
    return Wrapped(f)->realMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Wrapped(f)->realMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    if (int rc = active->Pass(FaultCall::Sync, Wrapped(f)->name.c_str())) return rc;
    return Wrapped(f)->realMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Wrapped(f)->realMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Wrapped(f)->realMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Wrapped(f)->realMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Wrapped(f)->realMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Wrapped(f)->realMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Wrapped(f)->realMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Wrapped(f)->realMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Wrapped(f)->realMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Wrapped(f)->realMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Wrapped(f)->realMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Wrapped(f)->realMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Wrapped(f)->realMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Wrapped(f)->realMethods->xUnfetch(Real(f), at, p); }

const sqlite3_io_methods kMethods = {3,        Close,    Read,    Write,     Truncate,          Sync,
                                     FileSize, Lock,     Unlock,  CheckReservedLock, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    sqlite3_vfs* real = sqlite3_vfs_find("unix");
    // SQLite calls xClose even after a failed open if pMethods is set; null keeps it from closing
    // a FaultFile whose name was never built.
    f->pMethods = nullptr;
    // SQLite passes a null name for temporary files; they are counted under an empty one. A
    // failure here comes before the real open, so it creates no file.
    if (int rc = self->Pass(FaultCall::Open, name ? name : "")) return rc;
    const int rc = real->xOpen(real, name, Real(f), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    FaultFile* w = Wrapped(f);
    w->realMethods = Real(f)->pMethods;
    new (&w->name) std::string(name ? name : "");
    // Older method tables lack the later entries; say only what the real file has.
    static sqlite3_io_methods byVersion[4];
    // SQLite reads iVersion to decide which entries it may call. With a real table of version 1,
    // for example, the copy also says 1, and the shared-memory and fetch methods are never asked
    // for.
    const int version = w->realMethods->iVersion;
    byVersion[version] = kMethods;
    byVersion[version].iVersion = version;
    f->pMethods = &byVersion[version];
    return SQLITE_OK;
}

// The real VFS is passed on in place of the wrapper, as its methods expect their own object; the
// functions below do the same.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    sqlite3_vfs* real = sqlite3_vfs_find("unix");
    return real->xDelete(real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    sqlite3_vfs* real = sqlite3_vfs_find("unix");
    return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    sqlite3_vfs* real = sqlite3_vfs_find("unix");
    return real->xFullPathname(real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return sqlite3_vfs_find("unix")->xDlOpen(sqlite3_vfs_find("unix"), name); }
void DlError(sqlite3_vfs*, int n, char* out) { sqlite3_vfs_find("unix")->xDlError(sqlite3_vfs_find("unix"), n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return sqlite3_vfs_find("unix")->xDlSym(sqlite3_vfs_find("unix"), h, sym); }
void DlClose(sqlite3_vfs*, void* h) { sqlite3_vfs_find("unix")->xDlClose(sqlite3_vfs_find("unix"), h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return sqlite3_vfs_find("unix")->xRandomness(sqlite3_vfs_find("unix"), n, out); }
int Sleep(sqlite3_vfs*, int micros) { return sqlite3_vfs_find("unix")->xSleep(sqlite3_vfs_find("unix"), micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return sqlite3_vfs_find("unix")->xCurrentTime(sqlite3_vfs_find("unix"), out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return sqlite3_vfs_find("unix")->xGetLastError(sqlite3_vfs_find("unix"), n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return sqlite3_vfs_find("unix")->xCurrentTimeInt64(sqlite3_vfs_find("unix"), out);
}

int FailureCode(FaultCall call, FaultKind kind) {
    switch (kind) {
        case FaultKind::DiskFull: return SQLITE_FULL;
        // A read-only folder shows itself differently by call: the open cannot make its file,
        // while a write or sync on an open file is refused as read-only.
        case FaultKind::ReadOnly: return call == FaultCall::Open ? SQLITE_CANTOPEN : SQLITE_READONLY;
        case FaultKind::IoError:
            return call == FaultCall::Open ? SQLITE_IOERR : call == FaultCall::Write ? SQLITE_IOERR_WRITE : SQLITE_IOERR_FSYNC;
    }
    return SQLITE_IOERR;
}

}  // namespace

const char* Name(FaultCall call) {
    switch (call) {
        case FaultCall::Open: return "open";
        case FaultCall::Write: return "write";
        case FaultCall::Sync: return "sync";
    }
    return "?";
}

const char* Name(FaultKind kind) {
    switch (kind) {
        case FaultKind::DiskFull: return "disk_full";
        case FaultKind::IoError: return "io_error";
        case FaultKind::ReadOnly: return "read_only";
    }
    return "?";
}

FaultVfs::FaultVfs() {
    if (active) throw std::logic_error("one FaultVfs at a time");
    real_ = sqlite3_vfs_find("unix");
    if (!real_) throw std::runtime_error("no unix VFS to wrap");
    // Version 2 is the first with xCurrentTimeInt64; the system-call entries of version 3 stay
    // unset and are not used.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per file: the header plus whatever the real VFS needs.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "bv-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    active = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    active = nullptr;
}

void FaultVfs::Arm(FaultCall call, FaultKind kind, int nth, int count) {
    armed_ = true;
    armedCall_ = call;
    armedKind_ = kind;
    // The window is kept in absolute call numbers, end excluded. After 7 writes, nth 2 and count 1
    // give 9 and 10, so only the 9th write fails. ResetCounts restarts the numbering, so it
    // belongs before Arm.
    armedFrom_ = calls_[call] + nth;
    armedUntil_ = armedFrom_ + count;
    fired_ = 0;
}

void FaultVfs::Disarm() { armed_ = false; }

int FaultVfs::Calls(FaultCall call) const {
    auto it = calls_.find(call);
    return it == calls_.end() ? 0 : it->second;
}

int FaultVfs::Syncs(const std::string& suffix) const {
    int n = 0;
    for (const auto& [file, syncs] : syncsByFile_) {
        for (const char* side : {"", "-wal", "-journal"}) {
            const std::string end = suffix + side;
            // With suffix "brimvault.db", a path ending in "brimvault.db-wal" matches on the
            // second round. The size test comes first, as the subtraction would wrap round for a
            // shorter name.
            if (file.size() >= end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0) n += syncs;
        }
    }
    return n;
}

void FaultVfs::ResetCounts() {
    calls_.clear();
    syncsByFile_.clear();
}

int FaultVfs::Pass(FaultCall call, const char* file) {
    // Counted before the check, so a failed call uses up its number too, and a retry by SQLite
    // gets the next one.
    const int n = ++calls_[call];
    if (armed_ && call == armedCall_ && n >= armedFrom_ && n < armedUntil_) {
        ++fired_;
        return FailureCode(call, armedKind_);
    }
    // Only syncs let through are credited to their file; a failed one shows in Calls but not in
    // Syncs.
    if (call == FaultCall::Sync) ++syncsByFile_[file];
    return SQLITE_OK;
}

}  // namespace bv::test
