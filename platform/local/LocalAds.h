#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "platform/AdsService.h"
#include "platform/local/DeferredCalls.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

class EventLog;
class SceneObject;
class AdOverlay;

/// What the local ads network has to offer (the --ads switch).
enum class LocalAdsMode {
    Available,  // every kind of ad can be had
    None,       // the network has nothing to show: no ad of any kind is ever available
    Off,        // ads are switched off altogether: CanShowAds is false
};

/// "available", "none", "off", as the command line says it.
const char* LocalAdsModeName(LocalAdsMode mode);

struct LocalAdsSettings {
    LocalAdsMode mode = LocalAdsMode::Available;
    /// The name handed to rewarded-video callbacks as the network that served the ad.
    std::string advertiser = "house";
    /// Real seconds before an interstitial's close button appears.
    float interstitialCloseDelay = 3.0f;
    /// Real seconds a rewarded video must run to count as watched.
    float rewardedSeconds = 5.0f;
    /// Real seconds after an ad closes before the next one of its kind is ready.
    float refillSeconds = 1.0f;
};

/// The ads network on this machine: house ads for the game itself, drawn by the engine above
/// everything else (under the persistent root, so they outlive scene loads). The game is
/// paused under a full-screen ad; callbacks come on the main thread in a later frame phase,
/// never from inside the Show call. Every call is recorded in the events table.
class LocalAds : public AdsService {
public:
    explicit LocalAds(LocalAdsSettings settings = {}, EventLog* events = nullptr);
    ~LocalAds() override;

    void SetUserConsent(bool personalised) override;
    void Initialize() override;
    bool CanShowAds() const override;

    bool IsBannerAvailable() const override;
    void ShowBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;

    bool IsInterstitialAvailable() const override;
    void ShowInterstitial(std::function<void()> onClosed) override;

    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(RewardedCallback onComplete) override;

    const LocalAdsSettings& Settings() const { return settings_; }
    void SetMode(LocalAdsMode mode) { settings_.mode = mode; }
    void SetAdvertiser(std::string name) { settings_.advertiser = std::move(name); }

    bool Initialized() const { return initialized_; }
    bool BannerShown() const;
    /// The interstitial or rewarded video on screen, or null.
    AdOverlay* FullScreenAd() const;
    /// Callbacks posted but not yet delivered.
    std::size_t PendingCallbacks() const { return deferred_.Pending(); }

private:
    enum Kind { Banner, Interstitial, Rewarded, KindCount };

    /// Why an ad of this kind cannot be had now; empty when it can.
    std::string Unavailable(Kind kind) const;
    static std::int64_t Now();
    void Closed(Kind kind);

    LocalAdsSettings settings_;
    ServiceRecorder record_;
    DeferredCalls deferred_;
    bool initialized_ = false;
    bool consent_ = false;
    std::int64_t readyAt_[KindCount] = {};
    Ref<SceneObject> banner_;
    Ref<AdOverlay> fullScreen_;
};

}  // namespace bv
