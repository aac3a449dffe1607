#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

/// One SQLite connection to the user's database file, in WAL mode with synchronous=FULL
/// so that a committed write survives a kill. A file that cannot be opened or fails its
/// integrity check is renamed aside (never deleted) and a fresh one is started, so the game
/// always gets a working store. Main thread only.
class Database {
public:
    /// Opens or creates the file (and its folder). Does not throw: when even a fresh file
    /// cannot be created, it logs an error and runs on an in-memory database.
    explicit Database(std::filesystem::path file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs fixed SQL (schema, pragmas) with no values in it. Throws DatabaseError.
    void Exec(std::string_view sql);
    Statement Prepare(std::string_view sql) { return Statement(*this, sql); }

    const std::filesystem::path& Path() const { return path_; }
    /// False when it fell back to memory: nothing written will outlive the run.
    bool IsPersistent() const { return persistent_; }
    /// Where the broken file went, when one was moved aside at open.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

    sqlite3* Handle() { return db_; }

private:
    /// Opens and checks path_; on failure closes again and returns the reason.
    std::optional<std::string> TryOpen(int& code);
    void Close();
    void CloseUntouched();
    void MoveAside(const std::string& reason);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool persistent_ = true;
    std::optional<std::filesystem::path> movedAsideTo_;
};

}  // namespace bv
