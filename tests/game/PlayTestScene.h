#pragma once
// The real main scene with the real play-screen, home and shop templates, on a chosen screen
// size, with outside services that record what they are asked. Rewarded videos and
// interstitials stay open until the test closes them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/combat/DiceManager.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/Util.h"
#include "support/GameScene.h"

namespace bv::playtest {

struct PlayOptions {
    PixelSize screen{1080, 1920};
    bool canShowAds = true;
    /// Saved keys written before the main scene starts.
    std::vector<std::pair<std::string, int>> saved{};
    unsigned seed = 7;
};

class PlayTestScene : public test::GameScene {
public:
    explicit PlayTestScene(PlayOptions options = {}) : GameScene({options.screen, options.saved, {}, "play"}) {
        ads.canShowAds = options.canShowAds;
        Util::SetRandSeed(static_cast<int>(options.seed));
        Log::SetEchoToStderr(false);
        loader.LoadScene("Main", engine);
        Frames(2);
        gm = GameManager::Instance();
        sound = SoundManager::Instance();
    }
    ~PlayTestScene() { Log::SetEchoToStderr(true); }

    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    /// Steps frames until `done` holds; false when it did not within `maxSeconds`.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            engine.StepFixed();
        }
        return done();
    }

    /// A play screen for the game manager's current floor, as the next-floor button builds
    /// it (fade-in only), after its first frame: the screen has laid itself out and is IDLE.
    GameLayer& StartPlay() {
        gm->NextFloor();
        Frames(1);
        return *Layer();
    }
    /// The same, and on to the first roll: the fade-in has ended and the dice tumble.
    GameLayer& StartRolling() {
        GameLayer& layer = StartPlay();
        EXPECT_TRUE(RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }, 2));
        return layer;
    }

    GameLayer* Layer() { return GameLayer::Instance(); }
    Monster& MonsterOf(GameLayer& layer) { return *layer.Monster->GetComponent<Monster>(); }
    DiceManager& DiceOf(GameLayer& layer) { return *layer.DiceManager->GetComponent<DiceManager>(); }
    /// The template's own tree, untouched by any start-up, to compare layouts against.
    SceneObject& Pristine() {
        if (!pristine) {
            pristine = &loader.Instantiate("GameLayer", engine.CreateObject("Pristine"));
        }
        return *pristine;
    }

    /// Stops the roll and waits for what follows it: the next roll, or a popup due.
    void StopAndWaitForRollEnd(GameLayer& layer) {
        layer.OnFinalRoll();
        ASSERT_EQ(layer.PlayState, PlayStateType::FINALROLL);
        ASSERT_TRUE(RunUntil([&] { return layer.PlayState == PlayStateType::ROLL || layer.PlayState == PlayStateType::END; }))
            << "the roll never ended";
    }
    /// Plays out the floor's rolls against a monster that cannot be beaten, to the game-over
    /// popup fully shown and taking presses.
    void PlayToGameOver(GameLayer& layer) {
        MonsterOf(layer).HP = MonsterOf(layer).HpMax = 100000;
        while (layer.PlayState != PlayStateType::END) StopAndWaitForRollEnd(layer);
        WaitForPopup(layer.PopupGameOver);
    }
    /// Until the popup has scaled in and been up long enough to take presses.
    void WaitForPopup(const Ref<SceneObject>& popup) {
        ASSERT_TRUE(RunUntil([&] { return popup->localScale.x == 1.0f; }, 2));
        Seconds(0.35);
    }

    int Stored(const char* key) { return store.GetInt(key, -999); }

    SceneObject* pristine = nullptr;
};

}  // namespace bv::playtest
