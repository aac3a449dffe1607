#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/ui/ColumnLayout.h"
#include "platform/local/FullScreenOverlay.h"

namespace bv {

class Label;
class Sprite;
class SceneObject;

enum class AdKind { Interstitial = 0, Rewarded = 1 };

template <>
struct EnumNames<AdKind> {
    static constexpr std::array<const char*, 2> names{"interstitial", "rewarded"};
};

/// A full-screen house ad: an interstitial, whose close button appears after a delay, or a
/// rewarded video, with a visible countdown and a close button from the start, that counts as
/// watched when the countdown runs out before the player closes it. The close button is the
/// object "AdClose"; the back key does what it does (nothing while it is not shown yet).
class AdOverlay : public Behaviour<AdOverlay, FullScreenOverlay> {
public:
    static constexpr const char* TypeName = "AdOverlay";
    static constexpr const char* CloseButtonName = "AdClose";
    /// Pips of the interstitial's countdown ring, where the close button will be: they go out
    /// one by one round the seconds left.
    static constexpr int RingPips = 12;

    using Kind = AdKind;

    Kind kind = Kind::Interstitial;
    /// Interstitial: real seconds until the close button shows.
    float closeDelay = 3.0f;
    /// Rewarded: real seconds of the countdown.
    float duration = 5.0f;
    std::string advertiser;

    /// The countdown ran out (rewarded; once, when it does).
    std::function<void()> onWatched;
    /// The ad closed: `completed` is true only for a rewarded video watched to the end.
    std::function<void(bool completed)> onClosed;

    /// Builds the ad under `parent` (the overlay layer); `depth` orders it among the layer's
    /// overlays. The game is paused from here on.
    static AdOverlay& Create(SceneObject& parent, Kind kind, const std::string& advertiser, float closeDelay,
                             float duration, int depth);

    /// What the close button does: closes the ad, lets the game run again, and reports.
    void OnClickClose();
    void Back() override;
    /// Forgets the callbacks (their owner is going).
    void Detach();

    bool Watched() const { return watched_; }
    bool Closed() const { return closed_; }
    bool CloseShown() const;
    /// The countdown's text ("Reward in 5", ... "Reward earned"); empty for an interstitial.
    std::string CountdownText() const;

    static void Describe(TypeBuilder<AdOverlay>& b) {
        b.Field("kind", &AdOverlay::kind)
            .Field("closeDelay", &AdOverlay::closeDelay, kSecondsRange)
            .Field("duration", &AdOverlay::duration, kSecondsRange)
            .Field("advertiser", &AdOverlay::advertiser)
            .DumpOnly("elapsed", [](const AdOverlay& a) { return a.ElapsedSeconds(); })
            .DumpOnly("watched", [](const AdOverlay& a) { return a.watched_; })
            .Handler("OnClickClose", &AdOverlay::OnClickClose);
    }

protected:
    void Update(float deltaTime) override;

private:
    void Refresh();
    std::int64_t Micros(float seconds) const;

    Ref<SceneObject> content_;
    Ref<SceneObject> close_;
    Ref<Label> countdown_;
    Ref<Label> closeTimer_;
    Ref<SceneObject> ring_;
    std::array<Ref<Sprite>, RingPips> pips_;
    int litPips_ = -1;
    // The count last written to a label (INT64_MIN: none yet).
    std::int64_t shownSecond_ = std::numeric_limits<std::int64_t>::min();
    ColumnLayout column_;
    bool watched_ = false;
    bool closed_ = false;
};

}  // namespace bv
