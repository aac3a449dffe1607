/*
 * Sends service calls to the log at once and to a database table in batches. Record queues a row
 * in waiting_, and Flush writes the queue in one transaction. Recent and Find flush before they
 * query, so that waiting rows are included, and the destructor flushes what is left while the
 * database is still open.
 */
#include "platform/EventLog.h"

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"

namespace bv {

namespace {
std::vector<EventLog::Event> ReadRows(Statement& s) {
    std::vector<EventLog::Event> out;
    while (s.Step()) out.push_back({s.ColumnInt(0), s.ColumnText(1), s.ColumnText(2), s.ColumnText(3), s.ColumnText(4)});
    return out;
}
}  // namespace

EventLog::EventLog(const std::filesystem::path& file) : db_(file, Durability::Unsynced) {
    // Damage costs only the rows it hit.
    db_.ReplaceDamaged();
    db_.Define(
        "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
        "service TEXT NOT NULL, call TEXT NOT NULL, args TEXT NOT NULL)");
    try {
        // Ids only grow, so with 25000 as the highest, rows up to 5000 go. In an empty table
        // max(id) is NULL, the comparison is not true and nothing is deleted.
        auto trim = db_.Prepare("DELETE FROM events WHERE id <= (SELECT max(id) FROM events) - ?1");
        trim.BindInt(1, kKeptRows);
        trim.Step();
    } catch (const DatabaseError& e) {
        Log::Error(std::string("event log: ") + e.what());
    }
}

EventLog::~EventLog() { Flush(); }

void EventLog::Record(const std::string& service, const std::string& call, const std::string& args) {
    Log::Info("[" + service + "] " + call + (args.empty() ? std::string() : " " + args));
    const auto now = std::chrono::steady_clock::now();
    if (waiting_.empty()) oldestWaiting_ = now;
    // The id is 0 here because the table assigns the real one on insert.
    waiting_.push_back({0, LocalDateTimeText(), service, call, args});
    // The age is looked at as an event arrives, so a batch goes out with its 64th row or with the
    // first event that finds the oldest row 5 seconds old.
    if (waiting_.size() >= kBatchSize || now - oldestWaiting_ >= kBatchAge) Flush();
}

void EventLog::Flush() {
    if (waiting_.empty()) return;
    // Back to the file once it takes writes again (room on the disk, a writable folder).
    db_.TryWritable();
    try {
        Transaction transaction(db_);
        auto insert = db_.Prepare("INSERT INTO events (time, service, call, args) VALUES (?1, ?2, ?3, ?4)");
        for (const auto& e : waiting_) {
            // A statement that has been stepped must be reset before it is bound again.
            insert.Reset();
            insert.BindText(1, e.time).BindText(2, e.service).BindText(3, e.call).BindText(4, e.args);
            insert.Step();
        }
        transaction.Commit();
        failing_ = false;
    } catch (const DatabaseError& e) {
        // The log file has every event too; these rows are only lost from the table.
        if (!failing_) Log::Error("event log: " + std::to_string(waiting_.size()) + " rows not written: " + e.what());
        // A run of failed batches logs one error; the next batch that commits clears this.
        failing_ = true;
    }
    // Cleared after a failure too, so the queue cannot grow while the file refuses writes.
    waiting_.clear();
}

std::vector<EventLog::Event> EventLog::Recent(int limit) {
    Flush();
    auto s = db_.Prepare("SELECT id, time, service, call, args FROM events ORDER BY id DESC LIMIT ?1");
    s.BindInt(1, limit);
    return ReadRows(s);
}

std::vector<EventLog::Event> EventLog::Find(const std::string& service, const std::string& call) {
    Flush();
    auto s = db_.Prepare("SELECT id, time, service, call, args FROM events WHERE service = ?1 AND call = ?2 ORDER BY id");
    s.BindText(1, service).BindText(2, call);
    return ReadRows(s);
}

}  // namespace bv
