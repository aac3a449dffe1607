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
    /// A key (an SDK's or a developer's) as it appears in the recorded arguments: never in
    /// full, as the log and the event log are plain files. Its last four characters show when
    /// it is long enough for them to give nothing away, so that two keys can be told apart.
    static std::string Masked(const std::string& secret);

private:
    std::string service_;
    EventLog* events_;
};

}  // namespace bv
