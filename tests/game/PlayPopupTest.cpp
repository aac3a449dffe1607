// The floor-end popups, the interstitial cadence and the extras paid by rewarded ads.
#include <gtest/gtest.h>

#include "PlayTestScene.h"
#include "engine/ui/Label.h"

namespace bv::playtest {
namespace {

/// Ends the floor in the chosen way and waits until its popup has scaled in and takes presses.
void EndFloor(PlayTestScene& scene, GameLayer& layer, bool cleared) {
    // One roll left makes the coming roll decide the floor: 10 health falls to it, 100000 outlasts
    // it. Both values must be in place before the roll ends, and the layer must already be
    // rolling.
    layer.RemainRollCount = 1;
    scene.MonsterOf(layer).HP = cleared ? 10 : 100000;
    scene.StopAndWaitForRollEnd(layer);
    scene.WaitForPopup(cleared ? layer.PopupNextFloor : layer.PopupGameOver);
}

TEST(PlayPopupTest, ClearingTheTopFloorsStopsAtSeventy) {
    struct Case {
        int floor;
        int after;
        std::vector<float> events;
    };
    // Clearing 69 moves the progress to 70 and reports that level once. Clearing 70 leaves the
    // floor where it is, so nothing is reported.
    for (const Case& c : {Case{69, 70, {70.0f}}, Case{70, 70, {}}}) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        PlayTestScene scene({.saved = {{"Floor", c.floor}}});
        GameLayer& layer = scene.StartRolling();
        EndFloor(scene, layer, true);
        // The progress is advanced and stored by the time the popup is up, before the next-floor
        // button is pressed.
        EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), c.after);
        EXPECT_EQ(scene.Stored("Floor"), c.after);
        EXPECT_EQ(scene.social.levels, c.events);
        // The popup shows the floor just cleared.
        EXPECT_EQ(layer.NFNumber10->spriteName, "f" + std::to_string(c.floor / 10));
        // The digits come from the cleared floor, not from the progress: after 69 the popup reads
        // "f6" and "f9" although CurFloor is already 70.
        EXPECT_EQ(layer.NFNumber1->spriteName, "f" + std::to_string(c.floor % 10));
        // Only the top floor conquers the tower: its own ribbon and title, the flow as ever.
        const bool top = c.floor == 70;
        EXPECT_EQ(layer.TowerConquered, top);
        EXPECT_EQ(layer.NFConquest->ActiveInHierarchy(), top);
        EXPECT_EQ(layer.NFRibbon->ActiveInHierarchy(), !top);
        if (top) {
            EXPECT_EQ(layer.NFConquest->FindDescendant("NFConquestTitle")->GetComponent<Label>()->text, "TOWER CONQUERED!");
            EXPECT_TRUE(layer.NFConquest->GetComponent<TweenScale>()->Enabled()) << "the ribbon celebrates";
        }

        scene.Press(*layer.PopupNextFloor->FindDescendant("NextFloorBtn"));
        GameLayer* next = scene.Layer();
        ASSERT_NE(next, nullptr);
        // The press must bring up a new screen; from here on the old layer serves for its address
        // alone.
        ASSERT_NE(next, &layer);
        // Both cases land on 70, the second by playing the top floor again.
        EXPECT_EQ(scene.gm->CurLevelInfo.Floor, 70);
        EXPECT_EQ(next->FNumber10->spriteName, "f7");
        EXPECT_EQ(next->FNumber1->spriteName, "f0");
    }
}

TEST(PlayPopupTest, ContinueGivesExactlyThreeRollsOncePerScreen) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.Press(*layer.WatchAD);
    ASSERT_EQ(scene.ads.rewarded.size(), 1u);
    // The fake ads keep each request's callback, and the test calls it to close the video when it
    // likes; the first argument says whether it was watched to the end.
    scene.ads.rewarded[0](true, "house");
    EXPECT_EQ(scene.LogCount("Closed rewarded from: house -> Completed True"), 1);
    // The three rolls come on top of those still left, here 5 + 3. After the game over below, the
    // same grant reads exactly 3.
    EXPECT_EQ(layer.RemainRollCount, 8);
    EXPECT_EQ(layer.RemainRollCountLabel->text, "8");
    EXPECT_FALSE(layer.WatchAD->ActiveSelf());

    scene.PlayToGameOver(layer);
    SceneObject& cont = *layer.ContinueAD;
    ASSERT_TRUE(cont.ActiveInHierarchy());
    // Taken after this game over has been counted, so later differences belong to what follows.
    const int chances = scene.gm->GamePlayCount;
    scene.Press(cont);
    ASSERT_EQ(scene.ads.rewarded.size(), 2u);
    scene.ads.rewarded[1](false, "house");  // closed early: only the line
    EXPECT_EQ(scene.LogCount("Closed rewarded from: house -> Completed False"), 1);
    // An unfinished video leaves the floor ended and the button in place, so the player can try
    // again.
    EXPECT_EQ(layer.PlayState, PlayStateType::END);
    EXPECT_TRUE(cont.ActiveSelf());

    scene.Seconds(1.1);  // the busy indicator holds taps off for its second
    scene.Press(cont);
    ASSERT_EQ(scene.ads.rewarded.size(), 3u);
    scene.ads.rewarded[2](true, "other");
    EXPECT_EQ(layer.RemainRollCount, 3);
    EXPECT_EQ(layer.RemainRollCountLabel->text, "3");
    // Play resumes inside the callback, before another frame runs; the popup shrinks away
    // afterwards.
    EXPECT_EQ(layer.PlayState, PlayStateType::ROLL);
    EXPECT_FALSE(cont.ActiveSelf());
    scene.Seconds(0.3);
    EXPECT_EQ(layer.PopupGameOver->localScale, Vec3{});
    EXPECT_EQ(scene.gm->GamePlayCount, chances) << "hiding the popup is no interstitial chance";

    // The second game over of this screen offers no continue.
    scene.PlayToGameOver(layer);
    EXPECT_FALSE(cont.ActiveInHierarchy());
    EXPECT_EQ(scene.gm->GamePlayCount, chances + 1);
}

TEST(PlayPopupTest, InterstitialAtTheFirstChanceThenEveryThird) {
    PlayTestScene scene;
    // The count starts at 2 and an interstitial is due when it reaches a multiple of 3, so the
    // first chance makes 3 and shows one.
    ASSERT_EQ(scene.gm->GamePlayCount, 2);

    // 1st chance: a game over, counted once its popup has scaled in.
    GameLayer* layer = &scene.StartRolling();
    layer->RemainRollCount = 1;
    scene.MonsterOf(*layer).HP = 100000;
    scene.StopAndWaitForRollEnd(*layer);
    ASSERT_TRUE(scene.RunUntil([&] { return layer->PopupGameOver->localScale.x > 0.0f; }, 2));
    // The popup has begun to grow but is not fully open, so the chance has not been taken yet.
    EXPECT_EQ(scene.ads.interstitials, 0);
    scene.Seconds(0.3);
    EXPECT_EQ(scene.gm->GamePlayCount, 3);
    EXPECT_EQ(scene.ads.interstitials, 1);

    // 2nd to 4th: next-floor presses, and a game over.
    const bool clears[] = {true, true, false};
    // Two next-floor presses take the count to 4 and 5 without an interstitial, and the game over
    // makes 6, which is due.
    for (bool cleared : clears) {
        layer = &scene.StartRolling();
        EndFloor(scene, *layer, cleared);
        if (cleared) scene.Press(*layer->PopupNextFloor->FindDescendant("NextFloorBtn"));
    }
    EXPECT_EQ(scene.gm->GamePlayCount, 6);
    EXPECT_EQ(scene.ads.interstitials, 2);

    // A due chance without an interstitial ready passes without one.
    for (bool cleared : clears) {
        layer = &scene.StartRolling();
        // Switched off just before the third chance, the one that takes the count to 9; 7 and 8
        // are not due anyway.
        if (!cleared) scene.ads.interstitialAvailable = false;
        EndFloor(scene, *layer, cleared);
        if (cleared) scene.Press(*layer->PopupNextFloor->FindDescendant("NextFloorBtn"));
    }
    // The count moves on even though no interstitial could be shown.
    EXPECT_EQ(scene.gm->GamePlayCount, 9);
    EXPECT_EQ(scene.ads.interstitials, 2);
}

TEST(PlayPopupTest, ExtraRollsButtonOutsideTheRollDoesNothingAtAll) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartPlay();
    auto untouched = [&](const char* when) {
        // The indicator appears a frame after a request, so checking at once would miss one raised
        // by mistake.
        scene.Frames(2);
        EXPECT_TRUE(scene.ads.rewarded.empty()) << when;
        EXPECT_EQ(scene.Sounding("click"), 0) << when;
        EXPECT_FALSE(scene.gm->Indicator->ActiveSelf()) << when;
        EXPECT_TRUE(layer.WatchAD->ActiveSelf()) << when;
    };
    // The handler is called directly instead of pressing the button, so the refusal has to come
    // from the handler's own check.
    layer.OnClickPlus3RollCount();
    untouched("idle");
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }));
    scene.Seconds(0.2);
    layer.RemainRollCount = 1;
    scene.MonsterOf(layer).HP = 100000;
    // The roll has been thrown and has not landed: the state has left ROLL, but the game over is
    // still to come.
    layer.OnFinalRoll();
    layer.OnClickPlus3RollCount();
    untouched("dice flying");
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PopupGameOver->localScale.x == 1.0f; }));
    layer.OnClickPlus3RollCount();
    untouched("game over");
}

TEST(PlayPopupTest, RewardedRequestShowsTheIndicatorForASecondWithOrWithoutAVideo) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "video ready" : "no video");
        PlayTestScene scene;
        scene.ads.rewardedAvailable = available;
        GameLayer& layer = scene.StartRolling();
        SceneObject& indicator = *scene.gm->Indicator;
        layer.OnClickPlus3RollCount();
        EXPECT_EQ(scene.Sounding("click"), 1);
        // Without a video no request is made, yet the click and the indicator behave the same.
        EXPECT_EQ(scene.ads.rewarded.size(), available ? 1u : 0u);
        EXPECT_FALSE(indicator.ActiveSelf());
        scene.Frames(1);
        EXPECT_TRUE(indicator.ActiveSelf());
        // 1 + 58 = 59 frames are still inside the second, and after 61 it is over, at sixty frames
        // a second.
        scene.Frames(58);
        EXPECT_TRUE(indicator.ActiveSelf());
        scene.Frames(2);
        EXPECT_FALSE(indicator.ActiveSelf());
    }
}

TEST(PlayPopupTest, AVideoClosingAfterTheScreenHasGoneGrantsNothingToIt) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    SceneObject& indicator = *scene.gm->Indicator;
    layer.OnClickPlus3RollCount();
    scene.Frames(2);
    ASSERT_TRUE(indicator.ActiveSelf());

    // Gone within the indicator's second: the indicator must still end hidden.
    scene.gm->SetGameState(GameStateType::HOME);
    scene.Frames(1);
    ASSERT_EQ(scene.Layer(), nullptr);
    // The indicator's timer must not depend on the play screen, which no longer exists to switch
    // it off.
    scene.Seconds(1);
    EXPECT_FALSE(indicator.ActiveSelf());

    ASSERT_EQ(scene.ads.rewarded.size(), 1u);
    // The callback outlives the layer that asked for it: it still writes its line but must not
    // reach into the old screen.
    scene.ads.rewarded[0](true, "house");
    EXPECT_EQ(scene.LogCount("Closed rewarded from: house -> Completed True"), 1);

    GameLayer& next = scene.StartPlay();
    // A late reward must not leak into the next screen, which starts with the floor's own rolls
    // and its extra-rolls button unspent.
    EXPECT_EQ(next.RemainRollCount, scene.gm->CurLevelInfo.RollCount);
    EXPECT_TRUE(next.WatchAD->ActiveSelf());
}

}  // namespace
}  // namespace bv::playtest
