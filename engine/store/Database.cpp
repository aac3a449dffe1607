#include "engine/store/Database.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"

namespace bv {

namespace {

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Local time as YYYYMMDD-HHMMSS, so moved-aside files sort by when they broke.
std::string TimeStamp() { return LocalTimeText("%Y%m%d-%H%M%S"); }

// Failures that say nothing about the file itself: another process holds it, or the
// machine is out of memory or disk. Renaming the file then would throw away good progress.
bool IsTransient(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_FULL;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

}  // namespace

// ---- Statement ----

Statement::Statement(Database& db, std::string_view sql) : db_(db.Handle()) {
    if (sql.size() > INT_MAX) throw DatabaseError("SQL text too long", SQLITE_TOOBIG);
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        throw DatabaseError("prepare \"" + std::string(sql) + "\": " + ErrorText(db_, rc), rc);
    }
    if (stmt_ == nullptr) throw DatabaseError("prepare: no statement in \"" + std::string(sql) + "\"", SQLITE_MISUSE);
    // One statement per Statement: a second one would silently never run.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError("prepare: more than one statement in \"" + std::string(sql) + "\"", SQLITE_MISUSE);
        }
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

void Statement::Check(int rc, const char* action) const {
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string(action) + " on \"" + (stmt_ ? sqlite3_sql(stmt_) : "") + "\": " + ErrorText(db_, rc),
                            rc);
    }
}

Statement& Statement::BindInt(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value), "bind int");
    return *this;
}

Statement& Statement::BindText(int index, std::string_view value) {
    if (value.size() > INT_MAX) throw DatabaseError("bind text: value too long", SQLITE_TOOBIG);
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
int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

// ---- Transaction ----

Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (open_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    db_.Exec("COMMIT");
    open_ = false;
}

// ---- Database ----

Database::Database(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

    int code = SQLITE_OK;
    std::optional<std::string> failure = TryOpen(code);
    if (failure && !IsTransient(code)) {
        MoveAside(*failure);
        if (movedAsideTo_) failure = TryOpen(code);
    }
    if (failure) {
        // Better a run whose progress is not kept than no run at all.
        Log::Error("Database " + path_.string() + " unusable (" + *failure + "); progress will not be saved this run");
        persistent_ = false;
        if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            Close();
            throw DatabaseError("cannot open even an in-memory database", SQLITE_NOMEM);
        }
    }
}

Database::~Database() { Close(); }

void Database::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::CloseUntouched() {
    // Closing normally folds the WAL into the main file and deletes it: on a file we are
    // about to move aside that would rewrite the evidence.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
}

std::optional<std::string> Database::TryOpen(int& code) {
    auto fail = [&](int rc, const std::string& what) -> std::optional<std::string> {
        code = rc;
        std::string reason = what + ": " + ErrorText(db_, rc);
        CloseUntouched();
        return reason;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    try {
        // A garbage file only shows itself on the first read, so this also catches "not a database".
        Statement check(*this, "PRAGMA quick_check");
        std::string verdict;
        int rows = 0;
        while (check.Step()) {
            if (rows++ == 0) verdict = check.ColumnText(0);
        }
        if (rows != 1 || verdict != "ok") {
            code = SQLITE_CORRUPT;
            CloseUntouched();
            return "integrity check failed: " + verdict;
        }

        Statement journal(*this, "PRAGMA journal_mode=WAL");
        const std::string mode = journal.Step() ? journal.ColumnText(0) : std::string();
        if (mode != "wal") {
            code = SQLITE_CANTOPEN;
            CloseUntouched();
            return "cannot switch to WAL journal (got \"" + mode + "\")";
        }
        Exec("PRAGMA synchronous=FULL");
    } catch (const DatabaseError& e) {
        code = e.Code();
        CloseUntouched();
        return std::string(e.what());
    }
    return std::nullopt;
}

void Database::MoveAside(const std::string& reason) {
    std::error_code ec;
    // Nothing there to keep: the failure was creating it, and a retry would fail the same way.
    if (!std::filesystem::exists(path_, ec)) return;

    const std::string base = path_.string() + ".corrupt-" + TimeStamp();
    std::filesystem::path target = base;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::Error("Database " + path_.string() + " is broken (" + reason + ") and cannot be moved aside: " + ec.message());
        return;
    }
    // A stale WAL beside a fresh file would be replayed into it, so the side files follow.
    for (const char* suffix : kSideFiles) {
        std::filesystem::path side = path_.string() + suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::rename(side, target.string() + suffix, ec);
            if (ec) Log::Error("Cannot move " + side.string() + " aside: " + ec.message());
        }
    }
    movedAsideTo_ = target;
    Log::Warning("Database " + path_.string() + " was unusable (" + reason + "); moved aside to " + target.string() +
                 ", starting from defaults");
}

void Database::Exec(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string what = "exec \"" + text + "\": " + (message ? message : sqlite3_errstr(rc)) + " (code " +
                           std::to_string(rc) + ")";
        sqlite3_free(message);
        throw DatabaseError(what, rc);
    }
}

}  // namespace bv
