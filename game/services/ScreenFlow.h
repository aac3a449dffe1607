#pragma once
#include <memory>

#include "engine/scene/Routine.h"

namespace bv {

class FadeController;
class Progress;
class SceneObject;

/// What a screen may ask of the one that switches screens: the ways to other screens, the
/// popups and overlays shared by every screen, and the saved progress. The home and play
/// screens (and the shop) are handed one when they are made, before they start; a screen
/// made without one (a test of one screen) simply has no way off itself.
class ScreenFlow {
public:
    virtual ~ScreenFlow() = default;

    /// The home screen behind a fade-in.
    virtual void GoHome() = 0;
    /// A fade towards the home screen has begun: its pictures start decoding now.
    virtual void HomeComing() = 0;
    /// A fresh play screen for the player's floor (fade-in only).
    virtual void NextFloor() = 0;
    /// The home screen's play button: its controls away, then the play screen behind the fader.
    virtual void StartPlay() = 0;
    virtual void OpenShop() = 0;
    /// Closes the shop if it is open; false when there was none to close.
    virtual bool CloseShop() = 0;
    virtual void ShowLeaderboard() = 0;
    /// The settings, over whichever screen is shown.
    virtual void OpenSettings() = 0;
    /// Closes the settings if they are open; false when there were none to close.
    virtual bool CloseSettings() = 0;

    /// Shows the busy indicator one frame after it is started. The caller starts it on its
    /// own component.
    virtual Routine StartIndicator() = 0;
    /// Hides it a moment after it is started, even when the caller's object goes first.
    virtual Routine StopIndicator() = 0;
    virtual bool IndicatorShown() const = 0;
    /// Counts a chance to show an interstitial (a game over, a next-floor press); true when
    /// this one should show an ad.
    virtual bool CountAdChance() = 0;

    /// The full-screen fader; null when the scene has none.
    virtual FadeController* ScreenFader() = 0;
    /// The background shared by the screens; it outlives them. Null when the scene has none.
    virtual SceneObject* SharedBackground() = 0;
    /// The canvas width in canvas units, which follows the screen's shape.
    virtual float SharedCanvasWidth() const = 0;

    virtual Progress& PlayerProgress() = 0;
    virtual const Progress& PlayerProgress() const = 0;
    /// The same for a callback that may come after the screen and the flow have gone (an ad
    /// closing late): it finds nothing then.
    virtual std::weak_ptr<Progress> PlayerProgressLater() = 0;
};

}  // namespace bv
