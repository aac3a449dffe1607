#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bv {

/// An SQLite call that failed; what() carries the statement's purpose and SQLite's message.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

class Database;

/// One prepared statement on a Database. Values go in by position (1-based, as in SQL's ?1),
/// never pasted into the SQL text. Finalized when it goes out of scope.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& BindInt(int index, int64_t value);
    Statement& BindText(int index, std::string_view value);
    Statement& BindDouble(int index, double value);
    Statement& BindNull(int index);

    /// Runs to the next row: true when a row is ready to read, false when done. Throws DatabaseError.
    bool Step();
    /// Back to the start for another run; bindings are kept.
    void Reset();

    bool ColumnIsNull(int column) const;
    bool ColumnIsInteger(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    void Check(int rc, const char* action) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

/// BEGIN IMMEDIATE on construction; rolls back when destroyed without Commit (an exception
/// in between leaves the database as it was).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& db_;
    bool open_ = true;
};

/// How a file's commits reach the disk.
enum class Durability {
    /// Every commit is on the disk before it returns: a kill or power cut keeps it.
    EveryCommit,
    /// Commits are never synced: a power cut may lose the last ones (diagnostics only).
    Unsynced,
};

/// What a Database could make of its file.
enum class DatabaseState {
    /// The file, read and written.
    Writable,
    /// The file was read but cannot be written for now (full disk, read-only folder, I/O
    /// error, another writer): reads work, writes fail until TryWritable succeeds.
    ReadOnly,
    /// The file is corrupt. It is open read-only so that what is left can still be read;
    /// ReplaceDamaged moves it aside.
    Damaged,
    /// Nothing of the file is in use: an empty in-memory database serves the run.
    Memory,
};

/// The steps of replacing a damaged file, in order. A kill after any of them leaves either
/// the damaged file as it was (repaired again at the next start) or the complete new one.
enum class SalvageStep {
    /// What could be read is in the new file, not yet committed.
    Built,
    /// Committed and closed under its working name.
    Committed,
    /// Synced and renamed to the name that says it is complete: from here on it is the store.
    Ready,
    /// The damaged file and its side files linked (or copied) aside.
    KeptAside,
    /// The damaged file's side files removed, so that none is replayed into the new one.
    SideFilesGone,
    /// The new file renamed over the old one.
    Replaced,
};

/// One SQLite connection to a file, in WAL mode. Only real corruption (SQLite says so, or
/// the quick check fails) ever moves a file aside, and only when its owner asks, after
/// reading what is left; a passing fault (full disk, read-only folder, locks, I/O errors)
/// never does: the file is then read as it is, read-only, and written again once it can be.
/// Main thread only.
class Database {
    friend class Transaction;

public:
    /// Opens or creates the file (and its folder). Does not throw.
    explicit Database(std::filesystem::path file, Durability durability = Durability::EveryCommit);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Called after each commit to a file kept with Durability::EveryCommit. Where files live
    /// in memory until the host writes them out (the browser's storage), the host writes them
    /// out then. One observer for the process; an empty one removes it.
    static void SetCommitObserver(std::function<void()> observer);
    /// Called after each step of replacing a damaged file (a kill can come between any two).
    static void SetSalvageStepObserver(std::function<void(SalvageStep)> observer);

    /// Runs fixed SQL (schema, pragmas) with no values in it. Throws DatabaseError.
    void Exec(std::string_view sql);
    Statement Prepare(std::string_view sql) { return Statement(*this, sql); }

    const std::filesystem::path& Path() const { return path_; }
    DatabaseState State() const { return state_; }
    /// Why the state is not Writable (empty when it is).
    const std::string& Problem() const { return problem_; }
    /// True when what is written now reaches the file.
    bool IsPersistent() const { return state_ == DatabaseState::Writable; }
    /// False when nothing written in this run will ever reach the file (it could not be
    /// read, or a damaged one could not be replaced).
    bool MayBecomeWritable() const { return state_ == DatabaseState::Writable || (state_ != DatabaseState::Damaged && mayWrite_); }
    /// Where the damaged file went, once ReplaceDamaged moved it.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

    /// Writable again if it can be: a ReadOnly file, or a file that was missing and could
    /// not be created, is opened afresh. A file that was never read stays alone, so that
    /// nothing played from defaults overwrites it. Returns whether it is writable now.
    bool TryWritable();
    /// Found broken by its owner (a table of the wrong shape): as if SQLite had said so.
    void MarkDamaged(const std::string& reason);
    /// Replaces a Damaged file with a new one holding every table and row that could be read
    /// from it (its WAL's commits included); `complete` runs with this Database serving the
    /// new file before it is committed, to add what its owner read another way. The new file
    /// is committed and synced under another name before it is renamed over the old one, and
    /// the damaged file is kept aside (linked, never renamed away from its WAL).
    void ReplaceDamaged(const std::function<void()>& complete = {});
    /// True when the file was read as it stands while a WAL beside it could not be applied
    /// (a read-only folder without its shared-memory file): what was read may be older than
    /// what was last committed.
    bool ReadWithoutWal() const { return readWithoutWal_; }
    /// Gives the file up for this run (read failing part-way): memory from here on.
    void Abandon(const std::string& reason);
    /// A CREATE ... IF NOT EXISTS of the owner's: run now when the database can take it, and
    /// again whenever a file becomes writable later. Failures are logged.
    void Define(std::string_view createSql);

    sqlite3* Handle() { return db_; }

private:
    enum class Outcome { Open, Passing, Corrupt };
    Outcome OpenWritable(std::string& reason);
    /// check: the full quick check; otherwise only whether the file can be read at all.
    Outcome OpenReadOnly(std::string& reason, bool check);
    Outcome Check(std::string& reason);
    void OpenMemory();
    void Close();
    void CloseUntouched();
    bool BuildReplacement(const std::function<void()>& complete, std::string& why);
    /// Puts a complete replacement in the file's place; also finishes one a kill interrupted.
    bool FinishReplacement();
    std::filesystem::path SidePath(const char* suffix) const { return path_.string() + suffix; }

    std::filesystem::path path_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    DatabaseState state_ = DatabaseState::Memory;
    std::string problem_;
    std::vector<std::string> schema_;
    /// The file was read (or was not there to read), so writing over it loses nothing.
    bool mayWrite_ = true;
    std::optional<std::filesystem::path> movedAsideTo_;
    bool readWithoutWal_ = false;
};

/// Primary result codes that are the file's own fault; everything else is passing.
bool IsCorruption(int code);

}  // namespace bv
