#pragma once
// Outside services for tests that answer as told and record what they were asked, in one log
// for all of them ("ads.ShowBanner", "haptics.Selection", ...) and, where a test needs more
// than the call, in fields of their own. Rewarded videos stay open until the test closes them
// by calling the handler kept here; sign-in and score reports wait until the test answers.
// By default the outside world cooperates: every kind of ad is there, the social SDK is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdsService.h"
#include "platform/AttributionSdk.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"

namespace bv::fake {

struct Calls {
    std::vector<std::string> list;
    void Add(std::string c) { list.push_back(std::move(c)); }
    bool Has(const std::string& c) const { return std::find(list.begin(), list.end(), c) != list.end(); }
    int Count(const std::string& c) const { return static_cast<int>(std::count(list.begin(), list.end(), c)); }
};

class FakeAds : public AdsService {
public:
    explicit FakeAds(Calls& c) : calls(c) {}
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

    void SetUserConsent(bool personalised) override {
        calls.Add(std::string("ads.SetUserConsent ") + (personalised ? "true" : "false"));
    }
    void Initialize() override { calls.Add("ads.Initialize"); }
    bool CanShowAds() const override { return canShowAds; }
    bool IsBannerAvailable() const override { return bannerAvailable; }
    void ShowBanner(BannerSize size, BannerPosition position) override {
        calls.Add("ads.ShowBanner");
        banners.emplace_back(size, position);
    }
    void HideBanner() override { calls.Add("ads.HideBanner"); }
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    void ShowInterstitial(std::function<void()>) override {
        calls.Add("ads.ShowInterstitial");
        ++interstitials;
    }
    bool IsRewardedVideoAvailable() const override {
        ++rewardedAsked;
        return rewardedAvailable;
    }
    void ShowRewardedVideo(RewardedCallback onComplete) override {
        calls.Add("ads.ShowRewardedVideo");
        rewarded.push_back(std::move(onComplete));
    }

private:
    Calls& calls;
};

class FakeGames : public GamesService {
public:
    explicit FakeGames(Calls& c) : calls(c) {}
    int activated = 0;
    int authenticateCalls = 0;
    std::function<void(bool)> pendingAuth, pendingReport;
    std::int64_t reportedScore = -1;
    std::string reportedBoard;

    void Activate() override {
        calls.Add("games.Activate");
        ++activated;
    }
    void Authenticate(std::function<void(bool)> onDone) override {
        calls.Add("games.Authenticate");
        ++authenticateCalls;
        pendingAuth = std::move(onDone);
    }
    bool IsAuthenticated() const override { return false; }
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> onDone) override {
        calls.Add("games.ReportScore");
        reportedScore = score;
        reportedBoard = id;
        pendingReport = std::move(onDone);
    }
    void ShowLeaderboardUI() override { calls.Add("games.ShowLeaderboardUI"); }
    /// Delivers the answer a request is waiting for.
    static void Answer(std::function<void(bool)>& pending, bool ok) {
        auto cb = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(cb) << "no request is waiting for an answer";
        cb(ok);
    }

private:
    Calls& calls;
};

class FakeSocial : public SocialSdk {
public:
    explicit FakeSocial(Calls& c) : calls(c) {}
    bool initialized = true;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
    std::vector<float> levels;

    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { calls.Add("social.ActivateApp"); }
    void Init(std::function<void()> done, std::function<void(bool)> hide, const std::string* auth) override {
        calls.Add(std::string("social.Init ") + (auth ? "auth" : "no-auth"));
        onInit = std::move(done);
        onHide = std::move(hide);
    }
    void LogLevelAchieved(float v) override {
        calls.Add("social.LogLevelAchieved " + std::to_string(static_cast<int>(v)));
        levels.push_back(v);
    }

private:
    Calls& calls;
};

class FakeAttribution : public AttributionSdk {
public:
    explicit FakeAttribution(Calls& c) : calls(c) {}
    void SetDeveloperKey(const std::string& k) override { calls.Add("attribution.SetDeveloperKey " + k); }
    void SetAppId(const std::string& id) override { calls.Add("attribution.SetAppId " + id); }
    void Start(const std::string& k, const std::string& r) override { calls.Add("attribution.Start " + k + " " + r); }

private:
    Calls& calls;
};

class FakeAdNetwork : public AdNetworkSdk {
public:
    explicit FakeAdNetwork(Calls& c) : calls(c) {}
    void SetSdkKey(const std::string& k) override { calls.Add("adnetwork.SetSdkKey " + k); }
    void Initialize() override { calls.Add("adnetwork.Initialize"); }

private:
    Calls& calls;
};

class FakeHaptics : public Haptics {
public:
    explicit FakeHaptics(Calls& c) : calls(c) {}
    void Initialize() override { calls.Add("haptics.Initialize"); }
    void Release() override { calls.Add("haptics.Release"); }
    void Haptic(HapticKind k) override {
        calls.Add(k == HapticKind::Selection ? "haptics.Selection" : "haptics.HeavyImpact");
    }
    void Vibrate() override { calls.Add("haptics.Vibrate"); }

private:
    Calls& calls;
};

/// One of each, sharing one log; a world installs them (WorldSetup::services).
struct FakePlatform {
    Calls calls;
    FakeAds ads{calls};
    FakeGames games{calls};
    FakeSocial social{calls};
    FakeAttribution attribution{calls};
    FakeAdNetwork adNetwork{calls};
    FakeHaptics haptics{calls};

    PlatformServices Services() { return {&ads, &games, &social, &attribution, &adNetwork, &haptics}; }
};

}  // namespace bv::fake
