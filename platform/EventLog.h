#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/Database.h"

namespace bv {

/// What the stand-ins of outside services were asked to do: each call becomes a log line
/// and a row (time, service, call, arguments) of the event log, a database file of its own
/// beside the saved keys. It is diagnostic: written in batches and never synced, so it
/// costs the disk nearly nothing, and a damaged or lost event file is replaced without
/// ever touching the saved keys.
class EventLog {
public:
    struct Event {
        std::int64_t id;
        std::string time;
        std::string service;
        std::string call;
        std::string args;
    };

    /// Rows written together at most; more wait no longer than kBatchAge.
    static constexpr size_t kBatchSize = 64;
    static constexpr std::chrono::seconds kBatchAge{5};
    /// Rows kept from earlier runs: the oldest go at start-up.
    static constexpr int kKeptRows = 20000;

    explicit EventLog(const std::filesystem::path& file);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Record(const std::string& service, const std::string& call, const std::string& args = {});
    /// Writes the waiting rows now.
    void Flush();
    /// The newest events first, at most `limit`.
    std::vector<Event> Recent(int limit);
    /// Events of one service and call, oldest first.
    std::vector<Event> Find(const std::string& service, const std::string& call);

private:
    Database db_;
    std::vector<Event> waiting_;
    std::chrono::steady_clock::time_point oldestWaiting_{};
    bool failing_ = false;
};

}  // namespace bv
