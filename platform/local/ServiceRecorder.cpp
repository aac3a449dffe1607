/*
 * Sends each call to the events table or, without one, to the log as a single line.
 */
#include "platform/local/ServiceRecorder.h"

#include "engine/core/Log.h"
#include "platform/EventLog.h"

namespace bv {

void ServiceRecorder::operator()(const std::string& call, const std::string& args) const {
    if (events_) {
        events_->Record(service_, call, args);
    } else {
        Log::Info("[" + service_ + "] " + call + (args.empty() ? std::string() : " " + args));
    }
}

std::string ServiceRecorder::Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Backslashes are escaped too, so that an escaped quote can't be confused with the closing
        // one.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ServiceRecorder::Masked(const std::string& secret) {
    constexpr std::size_t kShown = 4, kLongEnough = 16;
    // A 16-character key shows its last four characters after the stars; a 15-character one shows
    // the stars alone.
    return Quote("****" + (secret.size() >= kLongEnough ? secret.substr(secret.size() - kShown) : std::string()));
}

}  // namespace bv
