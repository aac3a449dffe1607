#pragma once
#include "engine/assets/PicturePaths.h"
#include "engine/scene/Component.h"

namespace bv {

/// Decides once, from the screen's aspect, whether this is a notch screen (much taller than
/// wide); the home and play screens then keep their top and bottom elements off the edges.
/// It also makes every screen anchor present at that moment place its object once and stop.
class ScreenManager : public Behaviour<ScreenManager> {
public:
    static constexpr const char* TypeName = "ScreenManager";
    static void Describe(TypeBuilder<ScreenManager>& b) {
        b.SingleInstance()
            .DumpOnly("NotchTopSize", [](const ScreenManager&) { return NotchTopSize; })
            .DumpOnly("NotchBottomSize", [](const ScreenManager&) { return NotchBottomSize; })
            .DumpOnly("NotchTopDummySize", [](const ScreenManager&) { return NotchTopDummySize; })
            .DumpOnly("IsNotchScreen", [](const ScreenManager& s) { return s.IsNotchScreen(); });
    }

    static constexpr int NotchTopSize = 80;
    static constexpr int NotchBottomSize = 80;
    static constexpr int NotchTopDummySize = 70;
    /// Height over width above which a screen counts as a notch screen.
    static constexpr float NotchAspect = 2.16f;

    /// The registered screen manager, or null.
    static ScreenManager* Instance();

    bool IsNotchScreen() const { return _isNotchScreen; }
    /// Decides from the current screen size (only ever to true), then ResetAnchor.
    void SetScreen();
    /// Switches every anchor on the active objects to run only once.
    void ResetAnchor();

    /// Where the screens hold the background (the floor's map), above the canvas's middle: at
    /// home, and on the play screen with ads and without them.
    static constexpr float BackgroundHeightHome = 0.0f;
    static constexpr float BackgroundHeightPlay = 1180.0f;
    static constexpr float BackgroundHeightPlayWithoutAds = 1000.0f;
    /// How far the background zooms in as one screen gives way to the next.
    static constexpr float BackgroundZoom = 3.0f;

    /// How the floor's map shows: laid as wide as the widest canvas (3:4), so that no screen's
    /// aspect shows its edge, at the output's pixels per unit, and only as much of it as the
    /// canvas shows at any of the background's heights and zooms.
    static PictureView MapView();
    /// How the monster's looks show: whole, laid at their own size, at the output's pixels per
    /// unit (a small window needs fewer than their own).
    static PictureView MonsterView();

    /// The decision for a screen of this size in pixels.
    static bool IsNotchAspect(int widthPixels, int heightPixels);

protected:
    void Awake() override;
    void Start() override { SetScreen(); }

private:
    static Ref<ScreenManager> _instance;
    bool _isNotchScreen = false;
};

}  // namespace bv
