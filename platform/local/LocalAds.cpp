/*
 * Plays the ads network with banners and full-screen ads drawn by the engine. The Show methods and
 * the availability queries for each kind ask Unavailable, which gives the first reason against an
 * ad or an empty string, and they record the outcome. A full-screen ad reports its end through its
 * onClosed, which starts the refill wait for its kind and hands the game's callback to deferred_
 * instead of calling it directly.
 */
#include "platform/local/LocalAds.h"

#include "engine/scene/Engine.h"
#include "platform/local/AdBanner.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/OverlayLayer.h"

namespace bv {

namespace {
// Order of the stand-ins' overlays within their layer: a full-screen ad covers the banner
// and the leaderboard.
constexpr int kBannerDepth = 10;
constexpr int kFullScreenAdDepth = 30;

const char* BannerSizeName(BannerSize s) { return s == BannerSize::Standard ? "standard" : "adaptive"; }
const char* BannerPositionName(BannerPosition p) { return p == BannerPosition::Bottom ? "bottom" : "top"; }
std::string Availability(const std::string& whyNot) { return whyNot.empty() ? "available" : "unavailable: " + whyNot; }
}  // namespace

const char* LocalAdsModeName(LocalAdsMode mode) {
    switch (mode) {
        case LocalAdsMode::Available: return "available";
        case LocalAdsMode::None: return "none";
        case LocalAdsMode::Off: return "off";
    }
    // Reached only by a value outside the enum.
    return "?";
}

LocalAds::LocalAds(LocalAdsSettings settings, EventLog* events)
    : settings_(std::move(settings)), record_("ads", events) {}

LocalAds::~LocalAds() {
    // An ad still on screen must not call back into a service that is gone.
    if (AdOverlay* ad = fullScreen_.Get()) ad->Detach();
}

// Real time, so the refill wait does not depend on the game's time scale. Without an engine it
// gives 0.
std::int64_t LocalAds::Now() {
    Engine* e = Engine::TryCurrent();
    return e ? e->RealMicros() : 0;
}

void LocalAds::SetUserConsent(bool personalised) {
    consent_ = personalised;
    record_("SetUserConsent", personalised ? "personalised" : "not personalised");
}

void LocalAds::Initialize() {
    initialized_ = true;
    record_("Initialize", std::string("mode ") + LocalAdsModeName(settings_.mode) + ", advertiser " +
                              ServiceRecorder::Quote(settings_.advertiser));
}

bool LocalAds::CanShowAds() const {
    // Only Off says no here; in None mode this stays true although no ad can be had.
    const bool can = settings_.mode != LocalAdsMode::Off;
    record_("CanShowAds", can ? "yes" : "no: ads are off");
    return can;
}

// The order of the checks decides which reason is reported: before Initialize with ads off, the
// answer is "ads are off". The engine check stands before Now, so the times compared below come
// from a running engine.
std::string LocalAds::Unavailable(Kind kind) const {
    if (settings_.mode == LocalAdsMode::Off) return "ads are off";
    if (settings_.mode == LocalAdsMode::None) return "no ad to show";
    if (!initialized_) return "not initialised";
    if (!Engine::TryCurrent()) return "no engine";
    // A banner is exempt, as it can lie under a full-screen ad. An ad that has closed but whose
    // object still exists no longer blocks the next one.
    if (kind != Banner && fullScreen_ && !fullScreen_->Closed()) return "a full-screen ad is on screen";
    // With refillSeconds 1, an interstitial closed at 10 s sets its readyAt_ to 11,000,000: at
    // 10.5 s it is still loading, from 11 s on it can be shown. Each kind waits on its own; the
    // initial 0 means the first ad needs no wait.
    if (Now() < readyAt_[kind]) return "the next ad is still loading";
    return {};
}

bool LocalAds::BannerShown() const { return static_cast<bool>(banner_); }

AdOverlay* LocalAds::FullScreenAd() const { return fullScreen_.Get(); }

// ---- banner ----

bool LocalAds::IsBannerAvailable() const {
    const std::string why = Unavailable(Banner);
    record_("IsBannerAvailable", Availability(why));
    return why.empty();
}

void LocalAds::ShowBanner(BannerSize size, BannerPosition position) {
    const std::string where = std::string(BannerSizeName(size)) + " " + BannerPositionName(position);
    if (const std::string why = Unavailable(Banner); !why.empty()) {
        record_("ShowBanner", where + ", not shown: " + why);
        return;
    }
    // A banner with the same size and position stays as it is; any other is replaced. Replacing
    // does not go through Closed, so it starts no refill wait.
    if (SceneObject* old = banner_.Get()) {
        auto* b = old->GetComponent<AdBanner>();
        if (b && b->size == size && b->position == position) {
            record_("ShowBanner", where + ", already shown");
            return;
        }
        Engine::Current().Destroy(*old);
    }
    SceneObject& layer = OverlayLayer::Of(Engine::Current()).Object();
    banner_ = AdBanner::Create(layer, size, position, kBannerDepth).Object();
    record_("ShowBanner", where + ", shown");
}

void LocalAds::HideBanner() {
    SceneObject* b = banner_.Get();
    if (!b) {
        record_("HideBanner", "none shown");
        return;
    }
    if (Engine* e = Engine::TryCurrent()) e->Destroy(*b);
    // Cleared here so that BannerShown is false at once, whenever the engine removes the object.
    banner_ = nullptr;
    record_("HideBanner", "hidden");
    // Hiding counts as closing, so a ShowBanner within the next refillSeconds is refused.
    Closed(Banner);
}

// ---- full-screen ads ----

void LocalAds::Closed(Kind kind) { readyAt_[kind] = Now() + ToMicros(settings_.refillSeconds); }

bool LocalAds::IsInterstitialAvailable() const {
    const std::string why = Unavailable(Interstitial);
    record_("IsInterstitialAvailable", Availability(why));
    return why.empty();
}

void LocalAds::ShowInterstitial(std::function<void()> onClosed) {
    // A refused show drops onClosed without calling it; only an ad that was shown reports back.
    if (const std::string why = Unavailable(Interstitial); !why.empty()) {
        record_("ShowInterstitial", "not shown: " + why);
        return;
    }
    SceneObject& layer = OverlayLayer::Of(Engine::Current()).Object();
    AdOverlay& ad = AdOverlay::Create(layer, AdOverlay::Kind::Interstitial, settings_.advertiser,
                                      settings_.interstitialCloseDelay, 0, kFullScreenAdDepth);
    fullScreen_ = ad;
    record_("ShowInterstitial", "shown, advertiser " + ServiceRecorder::Quote(settings_.advertiser));
    // The callback uses this, which is why the destructor detaches an ad still on screen. It is
    // mutable so that done can be moved on into the posted call.
    ad.onClosed = [this, done = std::move(onClosed)](bool) mutable {
        Closed(Interstitial);
        record_("InterstitialClosed");
        if (done) deferred_.Post(0, std::move(done));
    };
}

bool LocalAds::IsRewardedVideoAvailable() const {
    const std::string why = Unavailable(Rewarded);
    record_("IsRewardedVideoAvailable", Availability(why));
    return why.empty();
}

void LocalAds::ShowRewardedVideo(RewardedCallback onComplete) {
    if (const std::string why = Unavailable(Rewarded); !why.empty()) {
        record_("ShowRewardedVideo", "not shown: " + why);
        return;
    }
    // Copied now, so a SetAdvertiser while the video runs does not change the name that is
    // recorded and handed to the callback.
    const std::string advertiser = settings_.advertiser;
    SceneObject& layer = OverlayLayer::Of(Engine::Current()).Object();
    AdOverlay& ad = AdOverlay::Create(layer, AdOverlay::Kind::Rewarded, advertiser, 0, settings_.rewardedSeconds,
                                      kFullScreenAdDepth);
    fullScreen_ = ad;
    record_("ShowRewardedVideo", "shown, advertiser " + ServiceRecorder::Quote(advertiser));
    ad.onWatched = [this, advertiser] { record_("RewardedVideoCompleted", "advertiser " + ServiceRecorder::Quote(advertiser)); };
    ad.onClosed = [this, advertiser, done = std::move(onComplete)](bool completed) mutable {
        Closed(Rewarded);
        record_("RewardedVideoClosed", std::string(completed ? "completed" : "not completed") + ", advertiser " +
                                           ServiceRecorder::Quote(advertiser));
        // The callback comes for a video closed early too, with completed false, so a reward has
        // to depend on that flag.
        if (done) deferred_.Post(0, [done = std::move(done), completed, advertiser] { done(completed, advertiser); });
    };
}

}  // namespace bv
