/*
 * Keeps the key and the app id and records each call. Start tells an install from a session by
 * looking for an earlier Start in the event log. The app id in that entry is the one given to
 * SetAppId, so SetAppId has to come first.
 */
#include "platform/local/LocalAttributionSdk.h"

#include "platform/EventLog.h"

namespace bv {

void LocalAttributionSdk::SetDeveloperKey(const std::string& key) {
    developerKey_ = key;
    record_("SetDeveloperKey", ServiceRecorder::Masked(key));
}

void LocalAttributionSdk::SetAppId(const std::string& appId) {
    appId_ = appId;
    record_("SetAppId", ServiceRecorder::Quote(appId));
}

void LocalAttributionSdk::Start(const std::string& developerKey, const std::string& callbackReceiver) {
    // Asked before this start is recorded, so the very first one finds none.
    const bool firstEver = record_.Events() && record_.Events()->Find(record_.Service(), "Start").empty();
    record_("Start", ServiceRecorder::Masked(developerKey) + ", " + ServiceRecorder::Quote(callbackReceiver));
    started_ = true;
    // Without an event log there is no past to judge by, so neither is recorded.
    if (record_.Events()) record_(firstEver ? "Install" : "Session", "organic, app " + ServiceRecorder::Quote(appId_));
}

}  // namespace bv
