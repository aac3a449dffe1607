#pragma once
#include <string>

#include "platform/AttributionSdk.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

class EventLog;

/// Install attribution on this machine: records the keys and the start; the first start ever
/// seen in this user folder is recorded as an organic install, later ones as sessions.
class LocalAttributionSdk : public AttributionSdk {
public:
    explicit LocalAttributionSdk(EventLog* events) : record_("attribution", events) {}

    void SetDeveloperKey(const std::string& key) override;
    void SetAppId(const std::string& appId) override;
    void Start(const std::string& developerKey, const std::string& callbackReceiver) override;

    const std::string& DeveloperKey() const { return developerKey_; }
    const std::string& AppId() const { return appId_; }
    bool Started() const { return started_; }

private:
    ServiceRecorder record_;
    std::string developerKey_;
    std::string appId_;
    bool started_ = false;
};

}  // namespace bv
