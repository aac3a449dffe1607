#include "engine/store/Database.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <thread>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/store/Salvage.h"

namespace bv {

namespace {

// sqlite3_errmsg describes the latest call on db, so this must run before another call on that
// connection. Without a handle the text comes from the code alone.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Local time as YYYYMMDD-HHMMSS, so moved-aside files sort by when they broke.
std::string TimeStamp() { return LocalTimeText("%Y%m%d-%H%M%S"); }

// A file name as an SQLite URI path: everything but the unreserved characters escaped.
std::string UriPath(const std::filesystem::path& file) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps bytes above 127 non-negative, as isalnum and the kHex index need.
    // Escaping ? and # matters most: in a URI they would end the path.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// SQLite appends these to the whole file name, so a.db has a.db-wal beside it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// SQLite opens whatever stands at its paths: a FIFO there would hold its open() for ever.
std::string SpecialStoreFile(const std::filesystem::path& file) {
    std::string problem = SpecialFileProblem(file);
    for (const char* side : kSideFiles)
        if (problem.empty()) problem = SpecialFileProblem(file.string() + side);
    return problem;
}

// The working files of a replacement: the damaged file's readable copy, the new file while
// it is made, and the new file once complete.
constexpr const char* kSalvageSource = ".salvage-source";
constexpr const char* kSalvagePartial = ".salvage-partial";
constexpr const char* kSalvaged = ".salvaged";

std::function<void(SalvageStep)>& SalvageStepObserver() {
    static std::function<void(SalvageStep)> observer;
    return observer;
}

void Reached(SalvageStep step) {
    if (SalvageStepObserver()) SalvageStepObserver()(step);
}

void RemoveWithSideFiles(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    for (const char* suffix : kSideFiles) std::filesystem::remove(file.string() + suffix, ec);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

// ---- Statement ----

Statement::Statement(Database& db, std::string_view sql) : db_(db.Handle()) {
    // The length is passed as an int, so a larger size would not survive the cast below.
    if (sql.size() > INT_MAX) throw DatabaseError("SQL text too long", SQLITE_TOOBIG);
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        throw DatabaseError("prepare \"" + std::string(sql) + "\": " + ErrorText(db_, rc), rc);
    }
    // Empty text or a lone comment compiles without error to a null statement.
    if (stmt_ == nullptr) throw DatabaseError("prepare: no statement in \"" + std::string(sql) + "\"", SQLITE_MISUSE);
    // One statement per Statement: a second one would silently never run.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        // Only blanks and semicolons may follow: "SELECT 1; " passes, but a trailing comment is
        // refused too.
        if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') {
            // The destructor does not run when the constructor throws, so the statement is
            // finalized here.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError("prepare: more than one statement in \"" + std::string(sql) + "\"", SQLITE_MISUSE);
        }
    }
}

// A moved-from Statement holds null, which sqlite3_finalize ignores.
Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, a self-move would finalize the statement it is about to keep.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// Must directly follow the call that gave rc, while the connection still holds that call's
// message.
void Statement::Check(int rc, const char* action) const {
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string(action) + " on \"" + (stmt_ ? sqlite3_sql(stmt_) : "") + "\": " + ErrorText(db_, rc),
                            rc);
    }
}

// Bind before the first Step or after Reset: SQLite refuses to bind on a statement in mid-run, and
// that throws here.
Statement& Statement::BindInt(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value), "bind int");
    return *this;
}

Statement& Statement::BindText(int index, std::string_view value) {
    if (value.size() > INT_MAX) throw DatabaseError("bind text: value too long", SQLITE_TOOBIG);
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so value need not live until Step. A
    // view whose data pointer is null binds NULL, not empty text.
    Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT), "bind text");
    return *this;
}

Statement& Statement::BindDouble(int index, double value) {
    Check(sqlite3_bind_double(stmt_, index, value), "bind double");
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index), "bind null");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(std::string("step \"") + sqlite3_sql(stmt_) + "\": " + ErrorText(db_, rc), rc);
}

void Statement::Reset() {
    // The error of a failed step is reported by Step itself; resetting just rearms.
    sqlite3_reset(stmt_);
}

bool Statement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
bool Statement::ColumnIsInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }
// SQLite converts instead of failing: NULL, or text with no leading number, reads as 0.
// ColumnIsInteger tells a stored integer from such a result.
int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // Asked after the text call, which may convert the value (the integer 12 becomes two bytes)
    // and so settles the size. Using the size also keeps embedded zero bytes.
    const int size = sqlite3_column_bytes(stmt_, column);
    // NULL reads as an empty string; ColumnIsNull tells the two apart.
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

namespace {
std::function<void()>& CommitObserver() {
    static std::function<void()> observer;
    return observer;
}
}  // namespace

void Database::SetCommitObserver(std::function<void()> observer) { CommitObserver() = std::move(observer); }

void Database::SetSalvageStepObserver(std::function<void(SalvageStep)> observer) {
    SalvageStepObserver() = std::move(observer);
}

// ---- Transaction ----

Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    // Called directly rather than through Exec, which could throw out of a destructor.
    if (open_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    db_.Exec("COMMIT");
    open_ = false;
    if (db_.durability_ == Durability::EveryCommit && CommitObserver()) CommitObserver()();
}

// ---- Database ----

bool IsCorruption(int code) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, or
    // 0x30B, and 0x0B is SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Database::Database(std::filesystem::path file, Durability durability) : path_(std::move(file)), durability_(durability) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    // A replacement a kill interrupted: complete, it is the store; otherwise it is dropped
    // and the damaged file, still in place, is repaired again.
    if (std::filesystem::exists(SidePath(kSalvaged), ec)) FinishReplacement();
    RemoveWithSideFiles(SidePath(kSalvagePartial));
    RemoveWithSideFiles(SidePath(kSalvageSource));
    const auto status = std::filesystem::status(path_, ec);
    // When even asking fails (no permission on the folder), assume there is something to keep.
    const bool existed = std::filesystem::exists(status) ||
                         (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory);

    std::string reason;
    Outcome outcome = OpenWritable(reason);
    if (outcome == Outcome::Open) {
        state_ = DatabaseState::Writable;
        return;
    }
    if (outcome == Outcome::Passing && !existed) {
        OpenMemory();
        state_ = DatabaseState::Memory;
        problem_ = reason;
        Log::Warning("Database " + path_.string() + " cannot be created (" + reason +
                     "); playing on, keeping changes in memory and saving them once it can");
        return;
    }
    if (outcome == Outcome::Passing) {
        std::string readReason;
        outcome = OpenReadOnly(readReason, true);
        if (outcome == Outcome::Open) {
            state_ = DatabaseState::ReadOnly;
            problem_ = reason;
            Log::Warning("Database " + path_.string() + " cannot be written (" + reason +
                         "); playing on from what it holds, read-only, and saving again once it can");
            return;
        }
        if (outcome == Outcome::Passing) {
            OpenMemory();
            state_ = DatabaseState::Memory;
            mayWrite_ = false;
            problem_ = reason + "; reading it: " + readReason;
            Log::Error("Database " + path_.string() + " cannot be read (" + problem_ +
                       "); playing on from defaults and leaving the file as it is");
            return;
        }
        reason = readReason;
    }
    MarkDamaged(reason);
}

Database::~Database() { Close(); }

void Database::Close() {
    // close_v2 tolerates statements still alive: the connection lingers until the last one is
    // finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::CloseUntouched() {
    // Closing normally folds the WAL into the main file and deletes it: on a file that is
    // broken or cannot be written that would rewrite the evidence or fail half-way.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
}

// Replaces the current connection with an empty in-memory one and replays schema_, so that the
// owner's tables exist there too. Setting state_ is left to the caller. Throws DatabaseError when
// the open or a schema statement fails.
void Database::OpenMemory() {
    CloseUntouched();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, which has to be closed.
        Close();
        throw DatabaseError("cannot open even an in-memory database", SQLITE_NOMEM);
    }
    sqlite3_extended_result_codes(db_, 1);
    for (const auto& sql : schema_) Exec(sql);
}

Database::Outcome Database::Check(std::string& reason) {
    try {
        // A garbage file only shows itself on the first read, so this also catches "not a database".
        // The full check, not the quick one: only it finds an index that has lost a row of its
        // table, and a write through such an index lands on the wrong row. The store is small,
        // so the difference costs next to nothing.
        Statement check(*this, "PRAGMA integrity_check");
        std::string verdict;
        int rows = 0;
        while (check.Step()) {
            if (rows++ == 0) verdict = check.ColumnText(0);
        }
        if (rows != 1 || verdict != "ok") {
            reason = "integrity check failed: " + verdict;
            return Outcome::Corrupt;
        }
    } catch (const DatabaseError& e) {
        reason = e.what();
        return IsCorruption(e.Code()) ? Outcome::Corrupt : Outcome::Passing;
    }
    return Outcome::Open;
}

Database::Outcome Database::OpenWritable(std::string& reason) {
    CloseUntouched();
    auto fail = [&](Outcome outcome, const std::string& what) {
        reason = what;
        CloseUntouched();
        return outcome;
    };
    if (std::string special = SpecialStoreFile(path_); !special.empty()) return fail(Outcome::Passing, special);
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(IsCorruption(rc) ? Outcome::Corrupt : Outcome::Passing, "open: " + ErrorText(db_, rc));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(Outcome::Passing, "the file or its folder is read-only");

    const Outcome checked = Check(reason);
    if (checked != Outcome::Open) return fail(checked, reason);

    try {
        // Before the journal switch, which writes the first pages of a new file.
        Exec(durability_ == Durability::EveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
        // Only switched when not yet WAL: the switch needs the file to itself, and a second
        // connection opening at the same moment would otherwise see "database is locked".
        std::string mode;
        for (int attempt = 0; attempt < 100; ++attempt) {
            {
                Statement query(*this, "PRAGMA journal_mode");
                mode = query.Step() ? query.ColumnText(0) : std::string();
            }
            if (mode == "wal") break;
            try {
                Statement change(*this, "PRAGMA journal_mode=WAL");
                mode = change.Step() ? change.ColumnText(0) : std::string();
                if (mode == "wal") break;
            } catch (const DatabaseError& e) {
                const int primary = e.Code() & 0xFF;
                if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (mode != "wal") return fail(Outcome::Passing, "cannot switch to WAL journal (got \"" + mode + "\")");
        for (const auto& sql : schema_) Exec(sql);
    } catch (const DatabaseError& e) {
        return fail(IsCorruption(e.Code()) ? Outcome::Corrupt : Outcome::Passing, e.what());
    }
    return Outcome::Open;
}

Database::Outcome Database::OpenReadOnly(std::string& reason, bool check) {
    // Read-only WAL files need a shared-memory file beside them; where none can be made
    // (a read-only folder) the file is read as it stands, without the WAL.
    // OpenWritable has named the file already.
    if (!SpecialStoreFile(path_).empty()) {
        reason = "left unopened";
        return Outcome::Passing;
    }
    for (const bool immutable : {false, true}) {
        CloseUntouched();
        const std::string name = immutable ? "file:" + UriPath(path_) + "?immutable=1" : path_.string();
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = "open read-only: " + ErrorText(db_, rc);
            if (IsCorruption(rc)) {
                CloseUntouched();
                return Outcome::Corrupt;
            }
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        std::string why;
        Outcome outcome = Outcome::Open;
        if (check) {
            outcome = Check(why);
        } else {
            // Enough to learn whether the file can be read at all; damage is expected.
            try {
                Statement(*this, "PRAGMA schema_version").Step();
            } catch (const DatabaseError& e) {
                if (!IsCorruption(e.Code())) {
                    why = e.what();
                    outcome = Outcome::Passing;
                }
            }
        }
        if (outcome == Outcome::Open) {
            std::error_code ec;
            readWithoutWal_ = immutable && std::filesystem::file_size(SidePath("-wal"), ec) > 0 && !ec;
            return outcome;
        }
        reason = why;
        if (outcome == Outcome::Corrupt) {
            CloseUntouched();
            return outcome;
        }
    }
    CloseUntouched();
    return Outcome::Passing;
}

void Database::MarkDamaged(const std::string& reason) {
    state_ = DatabaseState::Damaged;
    problem_ = reason;
    CloseUntouched();
    // Read from a copy of the file and its WAL: SQLite then applies the WAL's commits (it
    // cannot on a read-only look at the file itself without the shared-memory file), and a
    // broken first 16 bytes can be put right without touching the original.
    const std::filesystem::path copy = SidePath(kSalvageSource);
    if (CopyForSalvage(path_, copy)) {
        if (sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            return;
        }
        Close();
        RemoveWithSideFiles(copy);
    }
    std::string ignored;
    if (OpenReadOnly(ignored, false) != Outcome::Open) OpenMemory();
}

void Database::ReplaceDamaged(const std::function<void()>& complete) {
    if (state_ != DatabaseState::Damaged) return;
    std::error_code ec;
    std::string why = "nothing there to replace";
    if (!std::filesystem::is_regular_file(path_, ec) || !BuildReplacement(complete, why)) {
        RemoveWithSideFiles(SidePath(kSalvagePartial));
        RemoveWithSideFiles(SidePath(kSalvageSource));
        OpenMemory();
        state_ = DatabaseState::Memory;
        mayWrite_ = false;
        Log::Error("Database " + path_.string() + " is broken (" + problem_ + ") and cannot be replaced: " + why +
                   "; playing on from what could be read and leaving the file as it is");
        return;
    }
    std::string reason;
    if (OpenWritable(reason) == Outcome::Open) {
        state_ = DatabaseState::Writable;
        problem_.clear();
        return;
    }
    OpenMemory();
    state_ = DatabaseState::Memory;
    problem_ = reason;
    Log::Warning("Database " + path_.string() + " cannot be opened after its repair (" + reason +
                 "); keeping changes in memory and saving them once it can");
}

bool Database::BuildReplacement(const std::function<void()>& complete, std::string& why) {
    const std::filesystem::path partial = SidePath(kSalvagePartial);
    RemoveWithSideFiles(partial);
    sqlite3* fresh = nullptr;
    const int rc = sqlite3_open_v2(partial.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& what) {
        why = what;
        sqlite3_close_v2(fresh);
        CloseUntouched();
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot make " + partial.string() + ": " + ErrorText(fresh, rc));
    sqlite3_extended_result_codes(fresh, 1);
    if (sqlite3_exec(fresh, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        return fail("cannot write " + partial.string() + ": " + ErrorText(fresh, sqlite3_errcode(fresh)));
    }
    CopyReadableRows(db_, fresh);
    std::swap(db_, fresh);
    try {
        if (complete) complete();
    } catch (const DatabaseError& e) {
        std::swap(db_, fresh);
        return fail(e.what());
    }
    std::swap(db_, fresh);
    Reached(SalvageStep::Built);
    if (sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot commit " + partial.string() + ": " + ErrorText(fresh, sqlite3_errcode(fresh)));
    }
    if (sqlite3_close(fresh) != SQLITE_OK) return fail("cannot close " + partial.string());
    fresh = nullptr;
    CloseUntouched();
    Reached(SalvageStep::Committed);
    std::error_code ec;
    if (!SyncToDisk(partial)) return fail("cannot sync " + partial.string());
    std::filesystem::rename(partial, SidePath(kSalvaged), ec);
    if (ec) return fail("cannot rename " + partial.string() + ": " + ec.message());
    SyncToDisk(FolderOf(path_));
    Reached(SalvageStep::Ready);
    if (!FinishReplacement()) return fail("cannot put the repaired file in place");
    return true;
}

bool Database::FinishReplacement() {
    std::error_code ec;
    const std::filesystem::path complete = SidePath(kSalvaged);
    // The damaged file stays where it is until the new one replaces it: linked aside (or
    // copied, where links cannot be made) with its side files, never renamed away from them.
    std::optional<std::filesystem::path> aside;
    if (std::filesystem::exists(path_, ec)) {
        const std::string base = path_.string() + ".corrupt-" + TimeStamp();
        std::filesystem::path target = base;
        for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const std::filesystem::path from = path_.string() + suffix, to = target.string() + suffix;
            if (!std::filesystem::exists(from, ec)) continue;
            std::filesystem::create_hard_link(from, to, ec);
            if (ec) std::filesystem::copy_file(from, to, ec);
            if (ec) {
                Log::Error("Database " + path_.string() + ": cannot keep " + from.string() + " aside: " + ec.message());
                return false;
            }
        }
        SyncToDisk(FolderOf(path_));
        aside = target;
    }
    Reached(SalvageStep::KeptAside);
    for (const char* suffix : kSideFiles) {
        std::filesystem::remove(SidePath(suffix), ec);
        if (ec) {
            Log::Error("Database " + path_.string() + ": cannot remove " + SidePath(suffix).string() + ": " + ec.message());
            return false;
        }
    }
    Reached(SalvageStep::SideFilesGone);
    std::filesystem::rename(complete, path_, ec);
    if (ec) {
        Log::Error("Database " + path_.string() + ": cannot put " + complete.string() + " in place: " + ec.message());
        return false;
    }
    SyncToDisk(FolderOf(path_));
    RemoveWithSideFiles(SidePath(kSalvageSource));
    Reached(SalvageStep::Replaced);
    movedAsideTo_ = aside;
    Log::Warning("Database " + path_.string() + " was damaged (" + (problem_.empty() ? "found at the last run" : problem_) +
                 "); what could be read is in a new file" +
                 (aside ? ", the damaged one kept as " + aside->string() : std::string()));
    return true;
}

void Database::Abandon(const std::string& reason) {
    OpenMemory();
    state_ = DatabaseState::Memory;
    // Nothing sets this back to true, so TryWritable will not try the file again.
    mayWrite_ = false;
    problem_ = reason;
    Log::Error("Database " + path_.string() + " failed while being read (" + reason +
               "); playing on from defaults and leaving the file as it is");
}

bool Database::TryWritable() {
    if (state_ == DatabaseState::Writable) return true;
    if (state_ == DatabaseState::Damaged || !mayWrite_) return false;
    if (state_ == DatabaseState::ReadOnly) {
        // The read-only connection goes first: while it holds the file's shared wal-index,
        // opened read-only, a writable connection in this process shares it and cannot write.
        CloseUntouched();
        std::string reason;
        if (OpenWritable(reason) != Outcome::Open) {
            std::string readReason;
            if (OpenReadOnly(readReason, false) != Outcome::Open) OpenMemory();
            return false;
        }
        state_ = DatabaseState::Writable;
        problem_.clear();
        readWithoutWal_ = false;
        Log::Info("Database " + path_.string() + " can be written again");
        return true;
    }
    // What serves now stays open until the file is back, so that reads (and whatever the
    // in-memory stand-in holds) go on working when it is not.
    sqlite3* serving = db_;
    db_ = nullptr;
    std::string reason;
    if (OpenWritable(reason) != Outcome::Open) {
        db_ = serving;
        return false;
    }
    sqlite3_db_config(serving, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(serving);
    state_ = DatabaseState::Writable;
    problem_.clear();
    Log::Info("Database " + path_.string() + " can be written again");
    return true;
}

void Database::Define(std::string_view createSql) {
    // Stored even when it cannot run now, for the next writable or in-memory open. It must be
    // repeatable, since that file may already have the table.
    schema_.emplace_back(createSql);
    if (state_ != DatabaseState::Writable && state_ != DatabaseState::Memory) return;
    try {
        Exec(createSql);
    } catch (const DatabaseError& e) {
        Log::Error("Database " + path_.string() + ": " + e.what());
    }
}

void Database::Exec(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string what = "exec \"" + text + "\": " + (message ? message : sqlite3_errstr(rc)) + " (code " +
                           std::to_string(rc) + ")";
        // SQLite allocated the message; it is already copied into what, and the throw would skip a
        // later free.
        sqlite3_free(message);
        throw DatabaseError(what, rc);
    }
}

}  // namespace bv
