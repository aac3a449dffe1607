#pragma once
#include <string>

#include "platform/AttributionSdk.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

class EventLog;

/// The further ads SDK on this machine: records its key and its set-up.
class LocalAdNetworkSdk : public AdNetworkSdk {
public:
    explicit LocalAdNetworkSdk(EventLog* events) : record_("adnetwork", events) {}

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;

    const std::string& SdkKey() const { return sdkKey_; }
    bool Initialized() const { return initialized_; }

private:
    ServiceRecorder record_;
    std::string sdkKey_;
    bool initialized_ = false;
};

}  // namespace bv
