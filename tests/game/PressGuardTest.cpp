// Taps meant for one screen never act on the next: no presses while a screen fade runs, none
// on a popup until it has been fully shown for a moment, and no popup button where the thumb
// rests for the dice pan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PlayTestScene.h"
#include "WidgetRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/Widget.h"

namespace bv::playtest {
namespace {

using test::WorldRect;

Vec2 CentreOf(SceneObject& o) { return WorldRect(o).Center(); }

// Walks the tree depth first, parent before children, and appends to what `out` already holds.
// Active state is not looked at here, so a switched-off button counts as well.
void CollectButtons(SceneObject& o, std::vector<Button*>& out) {
    if (auto* b = o.GetComponent<Button>()) out.push_back(b);
    for (auto& child : o.Children()) CollectButtons(*child, out);
}

/// A key press (or any press that does not come from the pointer) on the object's button.
void KeyPress(SceneObject& o) { o.GetComponent<Button>()->Click(); }

// `cleared` picks the ending: true leaves the monster 10 HP so the last roll beats it, false gives
// it 100000 so the floor is lost.
struct PopupCase {
    const char* name;
    bool cleared;
};

class PopupGuardTest : public ::testing::TestWithParam<PopupCase> {};

// With one roll left, the next stop must end the floor, and the monster's HP alone decides which
// popup appears. The home button is then pressed at three moments: while the popup grows, just
// after it is full size, and once the wait is over.
TEST_P(PopupGuardTest, HomeButtonWaitsUntilThePopupHasBeenUpAMoment) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    layer.RemainRollCount = 1;
    scene.MonsterOf(layer).HP = GetParam().cleared ? 10 : 100000;
    scene.StopAndWaitForRollEnd(layer);
    const Ref<SceneObject>& popup = GetParam().cleared ? layer.PopupNextFloor : layer.PopupGameOver;
    SceneObject& home = *(GetParam().cleared ? layer.NextFloorHomeBtn : layer.GameOverHomeBtn);
    // Going home starts with the screen fade, so a fader alpha above 0 is the sign that a press
    // was acted on.
    auto fading = [&] { return scene.gm->Fader->GetComponent<Widget>()->Alpha() > 0.0f; };

    // Catches the popup part-way through its growth. The upper bound matters: at full size the
    // next checks would test a different moment.
    ASSERT_TRUE(scene.RunUntil([&] { return popup->localScale.x > 0.2f; }, 2));
    ASSERT_LT(popup->localScale.x, 1.0f);
    scene.Press(home);  // a finger, while it scales in
    // Click() skips the pointer path, so the refusal has to cover presses from keys too, not just
    // touches.
    KeyPress(home);
    EXPECT_FALSE(fading()) << "no press while it scales in";

    // The wait counts from full size, not from when the popup began to grow. 0.15 s is 9 frames,
    // half of the 0.3 s needed.
    ASSERT_TRUE(scene.RunUntil([&] { return popup->localScale.x == 1.0f; }, 1));
    scene.Seconds(0.15);
    scene.Press(home);
    EXPECT_FALSE(fading()) << "fully shown, but only just";
    // A refused press is silent as well: the player hears no click for something that did nothing.
    EXPECT_EQ(scene.Sounding("click"), 0);

    // Another 12 frames bring the total to at least 21, or 0.35 s, which is past the 0.3 s limit.
    scene.Seconds(0.2);
    scene.Press(home);
    EXPECT_TRUE(fading()) << "up for more than 0.3 s: the press goes home";
}

INSTANTIATE_TEST_SUITE_P(FloorEnds, PopupGuardTest,
                         ::testing::Values(PopupCase{"Cleared", true}, PopupCase{"GameOver", false}),
                         [](const ::testing::TestParamInfo<PopupCase>& p) { return std::string(p.param.name); });

// The thumb position is taken from the pan before the floor ends and stays fixed, as a resting
// thumb would. The low HP makes the next-floor popup appear under the tapping.
TEST(PressGuardTest, ThumbTappingThePanAsTheFloorEndsStaysOnTheFloor) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    layer.RemainRollCount = 1;
    scene.MonsterOf(layer).HP = 10;
    const Vec2 thumb = CentreOf(*layer.DicePan);
    layer.OnFinalRoll();
    // A tap every 0.1 s on the pan, through the end of the floor and long after its popup.
    for (int f = 0; f < 6 * 60; ++f) {
        // Down on frames 0, 6, 12 and so on, up one frame later: 60 short taps in 360 frames.
        if (f % 6 == 0) scene.input.InjectPointerDown(thumb);
        if (f % 6 == 1) scene.input.InjectPointerUp(thumb);
        scene.Frames(1);
    }
    ASSERT_EQ(scene.Layer(), &layer) << "still on the play screen";
    // Full size proves the popup really came up during the tapping; without it the other checks
    // could pass because nothing was there to press.
    EXPECT_EQ(layer.PopupNextFloor->localScale.x, 1.0f);
    EXPECT_EQ(scene.gm->Fader->GetComponent<Widget>()->Alpha(), 0.0f) << "no fade started";
    EXPECT_EQ(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);
}

struct LayoutCase {
    const char* name;
    PixelSize screen;
    bool canShowAds;
};

class PopupLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Both popups are measured in one scene, for each mix of screen shape and ad availability, since
// either may move the buttons.
TEST_P(PopupLayoutTest, NoPopupButtonLiesOverTheDicePan) {
    PlayTestScene scene({.screen = GetParam().screen, .canShowAds = GetParam().canShowAds});
    GameLayer& layer = scene.StartPlay();
    // No floor has ended here, so the popups are set to full size by hand; at a smaller scale the
    // buttons would measure too small.
    layer.PopupNextFloor->localScale = layer.PopupGameOver->localScale = {1, 1, 1};
    const RectF pan = WorldRect(*layer.DicePan);
    for (const Ref<SceneObject>* popup : {&layer.PopupNextFloor, &layer.PopupGameOver}) {
        std::vector<Button*> buttons;
        CollectButtons(**popup, buttons);
        // Keeps the loop below from passing on an empty or half-built popup.
        ASSERT_GE(buttons.size(), 4u);
        for (Button* button : buttons) {
            const RectF r = WorldRect(button->Object());
            // Being clear on one axis is enough. The comparisons are strict, so touching edges
            // count as overlap: with a pan top of 300, a button starting at 300 fails and one at
            // 301 passes.
            const bool apart = r.y > pan.Top() || r.Top() < pan.y || r.x > pan.Right() || r.Right() < pan.x;
            EXPECT_TRUE(apart) << button->Object().name << " reaches y " << r.y << ", the pan's top is " << pan.Top();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupLayoutTest,
                         ::testing::Values(LayoutCase{"AdsNoNotch", {1080, 1920}, true},
                                           LayoutCase{"NoAdsNoNotch", {1080, 1920}, false},
                                           LayoutCase{"AdsNotch", {1125, 2436}, true},
                                           LayoutCase{"NoAdsNotch", {1125, 2436}, false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// Covers both halves of the change of screen: presses on the home screen after play was chosen,
// then one touch that spans the end of the play screen's fade-in.
TEST(PressGuardTest, ShopStaysShutDuringTheFadeToPlay) {
    PlayTestScene scene;
    SceneObject* shop = scene.engine.Find("ShopBtn");
    ASSERT_NE(shop, nullptr);
    scene.Seconds(1.1);  // the home screen's own fade-in
    scene.Press(*scene.engine.Find("PlayBtn"));
    scene.Press(*shop);
    KeyPress(*shop);
    EXPECT_EQ(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);
    // Down during the fade-in of the play screen, up once it is over: dropped as a whole.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Layer() != nullptr; }, 2));
    GameLayer& layer = *scene.Layer();
    scene.input.InjectPointerDown(CentreOf(*layer.WatchAD));
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }, 2));
    scene.input.InjectPointerUp(CentreOf(*layer.WatchAD));
    // Gives a wrongly accepted click time to run before the counts are read.
    scene.Frames(2);
    EXPECT_EQ(scene.ads.rewardedAsked, 0);
    EXPECT_EQ(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);
}

// The exit press starts the fade, and the ad button is then tried by touch and by key while the
// play screen still exists.
TEST(PressGuardTest, NoRewardedAdStartsDuringTheFadeHome) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.Press(*layer.ExitGame);
    scene.Press(*layer.WatchAD);
    KeyPress(*layer.WatchAD);
    EXPECT_TRUE(scene.ads.rewarded.empty());
    // The request count is checked besides the open ads, because a request that was turned down
    // would leave the list empty too.
    EXPECT_EQ(scene.ads.rewardedAsked, 0);

    // Once the home screen is in, its buttons work again.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Layer() == nullptr && scene.engine.Find("ShopBtn"); }, 3));
    scene.Seconds(1.1);
    // The counterpart to the refusals: the block must lift after the fade, or the game would be
    // stuck.
    scene.Press(*scene.engine.Find("ShopBtn"));
    EXPECT_NE(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);
}

}  // namespace
}  // namespace bv::playtest
