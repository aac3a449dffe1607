// What a tumbling roll tells the player: the new player's "Tap to stop!" until the third
// stop, counted in the saved progress, and the pan's glow when a roll waits long for its tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayTestScene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Transform2D.h"
#include "game/play/RollPrompt.h"
#include "tests/game/ContrastRatio.h"

namespace bv::playtest {
namespace {

RollPrompt& PromptOf(GameLayer& layer) { return *layer.Object().FindChild("RollPrompt")->GetComponent<RollPrompt>(); }

/// A floor that lasts: the monster cannot fall and the rolls do not run out.
GameLayer& StartLongFloor(PlayTestScene& scene) {
    GameLayer& layer = scene.StartRolling();
    scene.MonsterOf(layer).HP = scene.MonsterOf(layer).HpMax = 100000;
    layer.RemainRollCount = 20;
    scene.Frames(1);
    return layer;
}

void StopAndWaitForTheNextRoll(PlayTestScene& scene, GameLayer& layer) {
    layer.OnFinalRoll();
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; })) << "the roll never ended";
    scene.Frames(1);
}

TEST(RollPromptTest, NewPlayerIsToldToTapUntilTheThirdStopThenTheCountRests) {
    PlayTestScene scene;
    GameLayer& layer = StartLongFloor(scene);
    SceneObject& hint = *PromptOf(layer).Hint;
    EXPECT_EQ(hint.GetComponent<Label>()->text, "Tap to stop!");
    EXPECT_EQ(hint.FindChild("StopHintHand")->GetComponent<Sprite>()->spriteName, "hint_hand");

    for (int stop = 1; stop <= Progress::LearnedAfterStops; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        EXPECT_TRUE(hint.ActiveInHierarchy()) << "shown while the dice tumble";
        layer.OnFinalRoll();
        scene.Frames(1);
        EXPECT_FALSE(hint.ActiveInHierarchy()) << "gone when they stop";
        EXPECT_EQ(scene.gm->PlayerProgress().DiceStops(), stop);
        EXPECT_EQ(scene.Stored("DiceStops"), stop);
        ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }));
        scene.Frames(1);
    }
    EXPECT_FALSE(hint.ActiveInHierarchy()) << "three stops: the player knows";

    // A value only a write would replace: the fourth stop must leave it.
    scene.store.SetInt("DiceStops", 99);
    StopAndWaitForTheNextRoll(scene, layer);
    EXPECT_EQ(scene.Stored("DiceStops"), 99);
    EXPECT_EQ(scene.gm->PlayerProgress().DiceStops(), Progress::LearnedAfterStops);
    EXPECT_FALSE(hint.ActiveInHierarchy());
}

TEST(RollPromptTest, SavedStopsCarryOverFromEarlierRuns) {
    PlayTestScene scene({.saved = {{"DiceStops", 2}}});
    GameLayer& layer = StartLongFloor(scene);
    SceneObject& hint = *PromptOf(layer).Hint;
    EXPECT_TRUE(hint.ActiveInHierarchy()) << "one stop to go";
    StopAndWaitForTheNextRoll(scene, layer);
    EXPECT_EQ(scene.Stored("DiceStops"), 3);
    EXPECT_FALSE(hint.ActiveInHierarchy());
}

TEST(RollPromptTest, PanGlowsAfterFourSecondsOfTumblingAndGoesOnTheTap) {
    // A narrow notch screen: the glow must take the board's width and place, not the picture's.
    PlayTestScene scene({.screen = {1125, 2436}, .saved = {{"DiceStops", 3}}});
    GameLayer& layer = StartLongFloor(scene);
    RollPrompt& prompt = PromptOf(layer);
    SceneObject& glow = prompt.Glow->Object();

    scene.Seconds(prompt.nudgeSeconds - 0.2);
    EXPECT_FALSE(glow.ActiveInHierarchy()) << "a roll that has only just started";
    scene.Seconds(0.3);
    ASSERT_TRUE(glow.ActiveInHierarchy()) << "the roll has waited long";
    const Sprite& pan = *layer.DicePan->GetComponent<Sprite>();
    EXPECT_EQ(prompt.Glow->width, pan.width);
    EXPECT_EQ(prompt.Glow->height, pan.height);
    EXPECT_EQ(prompt.Glow->pivot, pan.pivot);
    EXPECT_EQ(Transform2D::Of(glow).position, Transform2D::Of(*layer.DicePan).position);

    layer.OnFinalRoll();
    scene.Frames(1);
    EXPECT_FALSE(glow.ActiveInHierarchy()) << "the tap ends the nudge";
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }));
    scene.Seconds(prompt.nudgeSeconds - 0.2);
    EXPECT_FALSE(glow.ActiveInHierarchy()) << "every roll gets its own four seconds";
}

TEST(PlayScreenWordsTest, HintAndBossTagAreBigAndOutlinedDark) {
    // 1080 x 1920 draws one canvas unit to a pixel.
    PlayTestScene scene({.saved = {{"Floor", 10}}});
    GameLayer& layer = scene.StartPlay();
    for (const Label* label : {PromptOf(layer).Hint->GetComponent<Label>(),
                               layer.BossTag->FindChild("BossTagLabel")->GetComponent<Label>()}) {
        SCOPED_TRACE(label->text);
        EXPECT_GE(label->fontSize, 32);
        EXPECT_EQ(label->effect, TextEffect::Outline);
        EXPECT_GE(label->effectDistance, 2.0f);
        EXPECT_LT(test::Luminance(label->effectColor), 0.05) << "a dark outline";
        EXPECT_GE(test::Contrast(label->color, label->effectColor), 4.5);
    }
}

}  // namespace
}  // namespace bv::playtest
