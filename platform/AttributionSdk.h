#pragma once
#include <string>

namespace bv {

/// Install attribution: keys, then start.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void Start(const std::string& developerKey, const std::string& callbackReceiver) = 0;
};

/// The further ads SDK started at boot.
class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
};

}  // namespace bv
