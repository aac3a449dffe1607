// The dice-kind buttons show their state: the chosen kind in its frame, a kind with an empty
// stock greyed.
#include <gtest/gtest.h>

#include <array>

#include "PlayTestScene.h"
#include "engine/ui/Button.h"
#include "game/play/DiceKindButtons.h"

namespace bv::playtest {
namespace {

// Checks the dice-kind buttons through the sprite names and positions the play screen ends up
// with, never through pixels. ExpectLook takes the chosen kind and the two stock states and
// compares buttons and frame with them. One test starts the screen from saved values, the other
// walks a single screen through a choice, the last special roll, the fallback and a grant. The
// kind number indexes this array and the button array alike, so both must stay in the order plain,
// silver, gold.
constexpr std::array<const char*, 3> kPictures{"btn_dice_normal", "btn_dice_silver", "btn_dice_gold"};

/// What the three buttons and the frame show now.
void ExpectLook(GameLayer& layer, int chosen, bool silverEmpty, bool goldEmpty) {
    const std::array<SceneObject*, 3> buttons{layer.DefaultDice.Get(), layer.SilverDice.Get(), layer.GoldDice.Get()};
    // The plain die has no stock to run out of, so its entry is fixed.
    const std::array<bool, 3> empty{false, silverEmpty, goldEmpty};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string want = std::string(kPictures[i]) + (empty[i] ? DiceKindButtons::EmptySuffix : "");
        EXPECT_EQ(buttons[i]->GetComponent<Sprite>()->spriteName, want);
        // Were the pressed picture left behind, a greyed button would light up while held down.
        EXPECT_EQ(buttons[i]->GetComponent<Button>()->pressedSprite, want) << "every state of the button";
    }
    SceneObject& frame = *layer.Object().FindChild("DiceKindFrame");
    ASSERT_TRUE(frame.ActiveInHierarchy());
    const SceneObject& button = *buttons[static_cast<std::size_t>(chosen)];
    // These are local coordinates, so the comparison relies on frame and buttons sharing one
    // parent space.
    EXPECT_EQ(frame.localPosition.x, button.localPosition.x) << "frames " << button.name;
    EXPECT_EQ(frame.localPosition.y, button.localPosition.y) << "frames " << button.name;
    EXPECT_LT(frame.GetComponent<Widget>()->depth, button.GetComponent<Widget>()->depth) << "drawn behind it";
}

struct StartCase {
    const char* name;
    PixelSize screen;
    int kind;
    int doubleDice;
    int tripleDice;
};

class DiceKindStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(DiceKindStartTest, ButtonsShowTheSavedKindAndStocksFromTheFirstFrame) {
    const StartCase& c = GetParam();
    PlayTestScene scene({.screen = c.screen,
                         .saved = {{"CurDiceType", c.kind}, {"DoubleDice", c.doubleDice}, {"TripleDice", c.tripleDice}}});
    GameLayer& layer = scene.StartPlay();
    scene.Frames(1);
    // A stock below 1 counts as empty: 4 silver and 0 gold give false and true.
    ExpectLook(layer, c.kind, c.doubleDice < 1, c.tripleDice < 1);
}

INSTANTIATE_TEST_SUITE_P(Stocks, DiceKindStartTest,
                         ::testing::Values(StartCase{"PlainWithNothingInStock", {1080, 1920}, 0, 0, 0},
                                           StartCase{"SilverChosenGoldEmpty", {1080, 1920}, 1, 4, 0},
                                           StartCase{"GoldChosenSilverEmptyOnANotch", {1125, 2436}, 2, 0, 3},
                                           StartCase{"PlainChosenBothStocked", {480, 800}, 0, 2, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DiceKindLookTest, FollowsTheChoiceTheLastSpecialRollAndTheShop) {
    PlayTestScene scene({.saved = {{"DoubleDice", 1}}});
    GameLayer& layer = scene.StartRolling();
    // Too much health for the roll below to clear the floor, so play comes back to ROLL.
    scene.MonsterOf(layer).HP = scene.MonsterOf(layer).HpMax = 100000;
    scene.Frames(1);
    ExpectLook(layer, 0, false, true);

    scene.Press(*layer.SilverDice);
    ExpectLook(layer, 1, false, true);

    layer.OnFinalRoll();  // the last silver roll
    scene.Frames(1);
    // The stock is already 0 while the dice fly, but silver stays chosen until the next ROLL
    // begins.
    ExpectLook(layer, 1, true, true);
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }));
    scene.Frames(1);
    ExpectLook(layer, 0, true, true);  // the fallback to the plain die

    // A greyed kind still takes its press, and it still does nothing.
    scene.Press(*layer.SilverDice);
    EXPECT_EQ(scene.gm->PlayerProgress().CurDiceType(), DiceType::NORMAL);
    EXPECT_EQ(scene.Sounding("click"), 0);

    // The grant goes straight to the progress, past the layer, so the buttons have to notice it by
    // themselves within a frame.
    scene.gm->PlayerProgress().Grant(DiceType::GOLD, 3);  // as a watched shop offer pays out over the screen
    scene.Frames(1);
    ExpectLook(layer, 0, true, false);
}

}  // namespace
}  // namespace bv::playtest
