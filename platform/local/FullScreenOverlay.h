#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class OverlayLayer;

/// Base of the stand-ins' full-screen overlays (ads, the leaderboard), made under the
/// OverlayLayer. While one is up the game is paused under it, as a phone pauses an app behind
/// another screen; the overlay itself runs on the real-time clock, keeps pointer presses from
/// the screen underneath (its backdrop blocks them) and takes the back key for itself.
class FullScreenOverlay : public Component {
public:
    /// Lets the game run again (once); called when the overlay closes, and at the latest when
    /// it is destroyed.
    void EndPause();
    bool Pausing() const { return pausing_; }
    /// Real microseconds since the overlay appeared.
    std::int64_t ElapsedMicros() const;
    float ElapsedSeconds() const { return static_cast<float>(static_cast<double>(ElapsedMicros()) / 1e6); }

    /// The back key was pressed while this overlay was on top (the game does not see it).
    virtual void Back() = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<OverlayLayer> layer_;
    std::int64_t openedAt_ = 0;
    bool pausing_ = false;
};

}  // namespace bv
