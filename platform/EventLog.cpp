#include "platform/EventLog.h"

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/store/Database.h"

namespace bv {

namespace {
std::vector<EventLog::Event> ReadRows(Statement& s) {
    std::vector<EventLog::Event> out;
    while (s.Step()) out.push_back({s.ColumnInt(0), s.ColumnText(1), s.ColumnText(2), s.ColumnText(3), s.ColumnText(4)});
    return out;
}
}  // namespace

EventLog::EventLog(Database& db) : db_(db) {
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
        "service TEXT NOT NULL, call TEXT NOT NULL, args TEXT NOT NULL)");
}

void EventLog::Record(const std::string& service, const std::string& call, const std::string& args) {
    Log::Info("[" + service + "] " + call + (args.empty() ? std::string() : " " + args));
    try {
        auto s = db_.Prepare("INSERT INTO events (time, service, call, args) VALUES (?1, ?2, ?3, ?4)");
        s.BindText(1, LocalDateTimeText()).BindText(2, service).BindText(3, call).BindText(4, args);
        s.Step();
    } catch (const std::exception& e) {
        Log::Error(std::string("events table: ") + e.what());
    }
}

std::vector<EventLog::Event> EventLog::Recent(int limit) const {
    auto s = db_.Prepare("SELECT id, time, service, call, args FROM events ORDER BY id DESC LIMIT ?1");
    s.BindInt(1, limit);
    return ReadRows(s);
}

std::vector<EventLog::Event> EventLog::Find(const std::string& service, const std::string& call) const {
    auto s = db_.Prepare("SELECT id, time, service, call, args FROM events WHERE service = ?1 AND call = ?2 ORDER BY id");
    s.BindText(1, service).BindText(2, call);
    return ReadRows(s);
}

}  // namespace bv
