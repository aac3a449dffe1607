#pragma once
// Outside services for scene tests that answer as told and record what they were asked.
// Rewarded videos stay open until the test closes them by calling the handler kept here.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdsService.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/SocialSdk.h"

namespace bv::fake {

class FakeAds : public AdsService {
public:
    bool canShowAds = true;
    bool bannerAvailable = true;
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    std::vector<std::pair<BannerSize, BannerPosition>> banners;
    int interstitials = 0;
    /// Completion handlers of the rewarded videos shown, oldest first; calling one closes it.
    std::vector<RewardedCallback> rewarded;
    /// How often a screen asked whether a rewarded video is ready.
    mutable int rewardedAsked = 0;

    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool CanShowAds() const override { return canShowAds; }
    bool IsBannerAvailable() const override { return bannerAvailable; }
    void ShowBanner(BannerSize size, BannerPosition position) override { banners.emplace_back(size, position); }
    void HideBanner() override {}
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    void ShowInterstitial(std::function<void()>) override { ++interstitials; }
    bool IsRewardedVideoAvailable() const override {
        ++rewardedAsked;
        return rewardedAvailable;
    }
    void ShowRewardedVideo(RewardedCallback onComplete) override { rewarded.push_back(std::move(onComplete)); }
};

class FakeGames : public GamesService {
public:
    int activated = 0;
    int authenticateCalls = 0;
    void Activate() override { ++activated; }
    void Authenticate(std::function<void(bool)>) override { ++authenticateCalls; }
    bool IsAuthenticated() const override { return false; }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
    void ShowLeaderboardUI() override {}
};

class FakeSocial : public SocialSdk {
public:
    std::vector<float> levels;
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}
    void Init(std::function<void()>, std::function<void(bool)>, const std::string*) override {}
    void LogLevelAchieved(float valueToSum) override { levels.push_back(valueToSum); }
};

/// Keeps the calls in order: "selection", "heavy", "vibrate".
class FakeHaptics : public Haptics {
public:
    std::vector<std::string> calls;
    void Initialize() override {}
    void Release() override {}
    void Haptic(HapticKind k) override { calls.push_back(k == HapticKind::Selection ? "selection" : "heavy"); }
    void Vibrate() override { calls.push_back("vibrate"); }
};

}  // namespace bv::fake
