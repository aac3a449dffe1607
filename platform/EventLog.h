#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bv {

class Database;

/// What the stand-ins of outside services were asked to do: each call becomes a row of the
/// user database's events table (time, service, call, arguments) and a log line.
class EventLog {
public:
    struct Event {
        std::int64_t id;
        std::string time;
        std::string service;
        std::string call;
        std::string args;
    };

    explicit EventLog(Database& db);
    void Record(const std::string& service, const std::string& call, const std::string& args = {});
    /// The newest events first, at most `limit`.
    std::vector<Event> Recent(int limit) const;
    /// Events of one service and call, oldest first.
    std::vector<Event> Find(const std::string& service, const std::string& call) const;

private:
    Database& db_;
};

}  // namespace bv
