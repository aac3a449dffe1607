#pragma once
#include <string>

namespace bv {

class EventLog;

/// Writes each call a stand-in receives to the events table (and so to the log). Without an
/// events table (unit tests) the call is only logged.
class ServiceRecorder {
public:
    ServiceRecorder(std::string service, EventLog* events) : service_(std::move(service)), events_(events) {}
    void operator()(const std::string& call, const std::string& args = {}) const;
    EventLog* Events() const { return events_; }
    const std::string& Service() const { return service_; }

    /// A text argument as it appears in the recorded arguments.
    static std::string Quote(const std::string& s);

private:
    std::string service_;
    EventLog* events_;
};

}  // namespace bv
