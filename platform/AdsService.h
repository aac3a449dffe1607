#pragma once
#include <functional>
#include <string>

#include "engine/scene/EnumNames.h"

namespace bv {

enum class BannerSize { Standard, Adaptive };
enum class BannerPosition { Bottom, Top };

template <>
struct EnumNames<BannerSize> {
    static constexpr std::array<const char*, 2> names{"standard", "adaptive"};
};

template <>
struct EnumNames<BannerPosition> {
    static constexpr std::array<const char*, 2> names{"bottom", "top"};
};

/// The ads network as the game sees it. Answers come later, on the main thread, and can fail.
class AdsService {
public:
    using RewardedCallback = std::function<void(bool completed, std::string advertiser)>;

    virtual ~AdsService() = default;
    /// Whether the user agreed to personalised ads; told before Initialize.
    virtual void SetUserConsent(bool personalised) = 0;
    virtual void Initialize() = 0;
    /// False when ads are switched off altogether (a paid removal, a setting).
    virtual bool CanShowAds() const = 0;

    virtual bool IsBannerAvailable() const = 0;
    virtual void ShowBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;

    virtual bool IsInterstitialAvailable() const = 0;
    /// Shows a full-screen ad; onClosed runs when the player has closed it.
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Shows a rewarded video; onComplete runs once when it closes, with completed true only
    /// when it was watched to the end.
    virtual void ShowRewardedVideo(RewardedCallback onComplete) = 0;
};

}  // namespace bv
