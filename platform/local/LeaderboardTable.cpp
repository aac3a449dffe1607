/*
 * Keeps score reports and the best score per board in two SQLite tables. Record writes to both in
 * one transaction, and the other queries only read. Which report is the latest is decided by the
 * growing id, not by the time text, so a changed clock does not reorder them.
 */
#include "platform/local/LeaderboardTable.h"

#include <sqlite3.h>

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/store/Database.h"

namespace bv {

namespace {
// Expects the columns leaderboard, score and time in this order, as the SELECTs of Best and Recent
// name them.
std::vector<LeaderboardTable::Entry> ReadRows(Statement& s) {
    std::vector<LeaderboardTable::Entry> out;
    while (s.Step()) out.push_back({s.ColumnText(0), s.ColumnInt(1), s.ColumnText(2)});
    return out;
}
}  // namespace

LeaderboardTable::LeaderboardTable(Database& db) : db_(db) {
    // Where they cannot be made, reports fail and say so; the game goes on.
    db_.Define(
        "CREATE TABLE IF NOT EXISTS leaderboard_reports (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "leaderboard TEXT NOT NULL, score INTEGER NOT NULL, time TEXT NOT NULL)");
    db_.Define(
        "CREATE TABLE IF NOT EXISTS leaderboard_best (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL, "
        "time TEXT NOT NULL)");
}

bool LeaderboardTable::Record(const std::string& leaderboard, std::int64_t score, const std::string& time) {
    Transaction tx(db_);
    auto insert = db_.Prepare("INSERT INTO leaderboard_reports (leaderboard, score, time) VALUES (?1, ?2, ?3)");
    insert.BindText(1, leaderboard).BindInt(2, score).BindText(3, time);
    insert.Step();
    // A tie keeps the older date: the best was reached then.
    auto best = db_.Prepare(
        "INSERT INTO leaderboard_best (leaderboard, score, time) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (leaderboard) DO UPDATE SET score = excluded.score, time = excluded.time "
        "WHERE excluded.score > leaderboard_best.score");
    best.BindText(1, leaderboard).BindInt(2, score).BindText(3, time);
    best.Step();
    // Read right after the step, since a later write would replace the count. With a best of 50, a
    // report of 60 updates the row and counts 1; a report of 50 or 40 fails the WHERE and counts
    // 0. The first report of a board is a plain insert, so it counts as a new best too.
    const bool raised = sqlite3_changes(db_.Handle()) > 0;
    tx.Commit();
    return raised;
}

std::optional<LeaderboardTable::Entry> LeaderboardTable::Best(const std::string& leaderboard) const {
    auto s = db_.Prepare("SELECT leaderboard, score, time FROM leaderboard_best WHERE leaderboard = ?1");
    s.BindText(1, leaderboard);
    auto rows = ReadRows(s);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<LeaderboardTable::Entry> LeaderboardTable::Recent(const std::string& leaderboard, int limit) const {
    auto s = db_.Prepare(
        "SELECT leaderboard, score, time FROM leaderboard_reports WHERE leaderboard = ?1 ORDER BY id DESC LIMIT ?2");
    // SQLite takes a negative limit as no limit at all, and 0 gives no rows.
    s.BindText(1, leaderboard).BindInt(2, limit);
    return ReadRows(s);
}

std::string LeaderboardTable::LastReportedBoard() const {
    auto s = db_.Prepare("SELECT leaderboard FROM leaderboard_reports ORDER BY id DESC LIMIT 1");
    return s.Step() ? s.ColumnText(0) : std::string();
}

std::string LeaderboardTable::Now() { return LocalDateTimeText(); }

}  // namespace bv
