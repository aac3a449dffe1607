#pragma once
// The whole game on the local stand-ins of the outside services, drawn offscreen only when a
// test asks (software drawing of every frame would cost most of a run), with a finger on its
// buttons and the steps that bring it to the moments the screen tests look at.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/LocalPlatform.h"
#include "app/Options.h"
#include "app/World.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawer.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/Util.h"
#include "platform/local/LocalGames.h"
#include "support/TempFolder.h"

namespace bv::test {

using SavedKeys = std::vector<std::pair<std::string, int>>;

class OffscreenGame {
public:
    /// The main scene at `screen`, from a user store holding `saved`, its log kept off the
    /// test's output.
    OffscreenGame(PixelSize screen, const SavedKeys& saved)
        : platform_(folder_.Root(), Options{}), world_(Setup(screen, platform_)), engine_(world_.GetEngine()) {
        for (auto& [key, value] : saved) platform_.Store().SetInt(key, value);
        Util::SetRandSeed(5);
        Log::SetEchoToStderr(false);
        world_.LoadScene("Main");
    }
    ~OffscreenGame() { Log::SetEchoToStderr(true); }
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) engine_.StepFixed();
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) engine_.StepFixed();
        return done();
    }
    /// A finger on the first live object of that name, through the normal pointer path.
    void Tap(const std::string& name) {
        SceneObject* o = engine_.Find(name);
        ASSERT_TRUE(o && world_.GetInput()->PressButton(*o)) << name << " is not a live button";
        Seconds(0.05);
    }
    /// Draws the frame as it stands, whole.
    void Draw() {
        world_.Drawer()->ForceRedraw();
        world_.Drawer()->DrawFrame();
    }

    GameLayer& Layer() { return *GameLayer::Instance(); }
    Monster& MonsterOf() { return *Layer().Monster->GetComponent<Monster>(); }
    template <class T>
    T* Find() {
        return engine_.FindComponent<T>();
    }
    LocalGames& Games() { return platform_.Games(); }
    bv::World& World() { return world_; }
    Engine& GetEngine() { return engine_; }

    /// Every label in the world, on objects hidden or shown (a popup waiting inactive).
    std::vector<Label*> Labels() {
        std::vector<Label*> all;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            for (auto& c : o.Components())
                if (auto* l = dynamic_cast<Label*>(c.get())) all.push_back(l);
            for (auto& child : o.Children()) walk(*child);
        };
        std::set<SceneObject*> tops;
        engine_.VisitLive([&](SceneObject& o) {
            SceneObject* top = &o;
            while (top->Parent()) top = top->Parent();
            tops.insert(top);
            return true;
        });
        for (SceneObject* top : tops) walk(*top);
        return all;
    }

private:
    static WorldSetup Setup(PixelSize screen, LocalPlatform& platform) {
        WorldSetup setup;
        setup.assets = BV_ASSET_DIR;
        setup.output = WorldSetup::Output::Offscreen;
        setup.screen = screen;
        setup.draw = WorldSetup::Draw::OnDemand;
        setup.store = &platform.Store();
        setup.services = platform.Services();
        setup.input = true;
        return setup;
    }

    TempFolder folder_{"offscreen"};
    LocalPlatform platform_;
    bv::World world_;
    Engine& engine_;
};

// ---- the moments -------------------------------------------------------------------------
// Each from the home screen, shown and settled (2.2 s after the start).

/// The play screen as its fade-in ends, which starts the first roll.
inline void ToFadedIn(OffscreenGame& game) {
    game.Tap("PlayBtn");
    ASSERT_TRUE(game.RunUntil([] { return GameLayer::Instance() && GameLayer::Instance()->PlayState == PlayStateType::ROLL; }, 5))
        << "the first roll never started";
}

inline void ToRolling(OffscreenGame& game) {
    ToFadedIn(game);
    game.Seconds(0.7);
}

/// The floor-cleared popup (or the conquest, on floor 70), popped in.
inline void ToFloorCleared(OffscreenGame& game) {
    ToRolling(game);
    if (::testing::Test::HasFatalFailure()) return;
    game.MonsterOf().HP = 10;  // the first flying die fells it
    game.Tap("DicePan");
    GameLayer& layer = game.Layer();
    ASSERT_TRUE(game.RunUntil([&] { return layer.PopupNextFloor->localScale.x == 1.0f; }, 10)) << "no floor-cleared popup";
}

/// The game-over popup with its continue offer, popped in.
inline void ToGameOver(OffscreenGame& game) {
    ToRolling(game);
    if (::testing::Test::HasFatalFailure()) return;
    GameLayer& layer = game.Layer();
    game.MonsterOf().HP = game.MonsterOf().HpMax = 100000;
    layer.RemainRollCount = 1;
    // The run's first game over would bring an interstitial over the popup.
    GameManager::Instance()->GamePlayCount = 0;
    game.Tap("DicePan");
    ASSERT_TRUE(game.RunUntil([&] { return layer.PopupGameOver->localScale.x == 1.0f; }, 20)) << "no game-over popup";
    game.Seconds(0.6);
}

/// The shop's rewarded video for silver dice, a moment after it opened.
inline void ToRewardedAd(OffscreenGame& game) {
    game.Tap("ShopBtn");
    game.Seconds(1);
    game.Tap("DoubleDiceX3Btn");
    game.Seconds(1.3);
}

/// The interstitial that the run's first press of the next-floor button brings.
inline void ToInterstitial(OffscreenGame& game) {
    ToFloorCleared(game);
    if (::testing::Test::HasFatalFailure()) return;
    game.Seconds(1);
    game.Tap("NextFloorBtn");
    game.Seconds(1);
}

}  // namespace bv::test
