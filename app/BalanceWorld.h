#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

#include "app/Options.h"
#include "app/World.h"
#include "platform/AdsService.h"

namespace bv {

/// What a batch of attempts of one floor came to.
struct AttemptTally {
    int attempts = 0;
    int clears = 0;
    /// Rolls stopped, over all the attempts.
    std::int64_t rolls = 0;
    std::int64_t gameMicros = 0;
};

/// Rewarded videos that are always there and always watched to the end, a frame later, as a
/// player who takes every offer would have them; nothing else is ever shown.
class BotAds : public AdsService {
public:
    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool CanShowAds() const override { return true; }
    bool IsBannerAvailable() const override { return false; }
    void ShowBanner(BannerSize, BannerPosition) override {}
    void HideBanner() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void()>) override {}
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(RewardedCallback onComplete) override { pending_ = std::move(onComplete); }

    bool Showing() const { return static_cast<bool>(pending_); }
    /// Closes the video shown, watched to the end.
    void Finish();

private:
    RewardedCallback pending_;
};

/// The real main scene, play screen, dice, flights and monster, headless and undrawn, with a
/// bot at the controls that stops every roll the moment the dice tumble. One world per
/// process: the game's single instances and the random generator are process-wide.
class BalanceWorld {
public:
    BalanceWorld(const std::filesystem::path& assetDir, BalancePolicy policy);
    ~BalanceWorld();
    BalanceWorld(const BalanceWorld&) = delete;
    BalanceWorld& operator=(const BalanceWorld&) = delete;

    /// Plays attempts `first` to `first + count - 1` of `floor`, each a fresh play screen with
    /// its own seed drawn from `seed`, the floor and the attempt's number alone, so a batch
    /// comes out the same whichever process plays it and whatever it played before.
    AttemptTally Play(int floor, int first, int count, std::uint32_t seed);

    /// The seed of one attempt.
    static std::uint32_t AttemptSeed(std::uint32_t seed, int floor, int attempt);

private:
    BalancePolicy policy_;
    BotAds ads_;
    World world_;
};

}  // namespace bv
