/*
 * Keeps the key and an initialised flag, and records both calls, the key masked.
 */
#include "platform/local/LocalAdNetworkSdk.h"

namespace bv {

void LocalAdNetworkSdk::SetSdkKey(const std::string& key) {
    sdkKey_ = key;
    record_("SetSdkKey", ServiceRecorder::Masked(key));
}

void LocalAdNetworkSdk::Initialize() {
    initialized_ = true;
    record_("Initialize");
}

}  // namespace bv
