// The end of a floor as the player sees it on top of the popups' rules: confetti when the
// floor-cleared popup opens (the biggest for the tower's top floor), and a game-over panel
// that closes up once its continue has been used.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Sprite.h"
#include "game/play/Confetti.h"
#include "game/play/GameOverPanelLayout.h"
#include "tests/game/PlayTestScene.h"

namespace bv::playtest {
namespace {

struct BurstCase {
    const char* name;
    int floor;
    bool grand;
};

class ConfettiTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(ConfettiTest, ClearedFloorBurstsOnceWhenThePopupOpens) {
    const BurstCase& c = GetParam();
    PlayTestScene scene({.saved = {{"Floor", c.floor}}});
    GameLayer& layer = scene.StartRolling();
    auto& confetti = *layer.Object().FindChild("Confetti")->GetComponent<Confetti>();
    scene.Seconds(1);
    EXPECT_EQ(confetti.Live(), 0) << "nothing before the popup";

    layer.ShowPopupNextFloor();
    scene.Frames(4);  // the popup's scale tween has begun
    EXPECT_EQ(confetti.Live(), c.grand ? confetti.grandPieces : confetti.pieces);
    scene.Seconds(6);
    EXPECT_EQ(confetti.Live(), 0) << "every piece has landed";
    for (auto& piece : confetti.Object().Children()) EXPECT_FALSE(piece->ActiveSelf()) << piece->name;
    scene.Seconds(1);
    EXPECT_EQ(confetti.Live(), 0) << "once per popup";
}

INSTANTIATE_TEST_SUITE_P(Floors, ConfettiTest,
                         ::testing::Values(BurstCase{"FirstFloor", 1, false}, BurstCase{"FloorBelowTheTop", 69, false},
                                           BurstCase{"TopFloor", 70, true}),
                         [](const ::testing::TestParamInfo<BurstCase>& p) { return std::string(p.param.name); });

TEST(ConfettiLookTest, BurstLeavesTheGamesRandomStreamAlone) {
    // Seeded runs (scripts, tests, the balance tool) must play the same with or without it.
    PlayTestScene scene;
    GameLayer& layer = scene.StartPlay();
    auto& confetti = *layer.Object().FindChild("Confetti")->GetComponent<Confetti>();
    Util::SetRandSeed(11);
    const int expected = Util::GetRandRate();
    Util::SetRandSeed(11);
    confetti.Burst(true);
    EXPECT_EQ(Util::GetRandRate(), expected);
}

TEST(GameOverPanelTest, PanelClosesUpWhenTheContinueIsGoneAndKeepsItsBottomEdge) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.PlayToGameOver(layer);
    SceneObject& panel = *layer.PopupGameOver->FindChild("GOPanel");
    const Sprite& sprite = *panel.GetComponent<Sprite>();
    SceneObject& ribbon = *panel.FindChild("GORibbon");
    auto bottom = [&] { return panel.localPosition.y - static_cast<float>(sprite.height) / 2; };
    auto top = [&] { return panel.localPosition.y + static_cast<float>(sprite.height) / 2; };
    const float fullBottom = bottom();
    const float ribbonBelowTop = top() - (panel.localPosition.y + ribbon.localPosition.y);
    const Vec3 fullPosition = panel.localPosition;
    const int fullHeight = sprite.height;

    layer.ContinueAD->SetActive(false);  // as the granted continue leaves it
    scene.Frames(1);
    EXPECT_LT(sprite.height, fullHeight - 300) << "the button's place is gone";
    EXPECT_FLOAT_EQ(bottom(), fullBottom);
    EXPECT_FLOAT_EQ(top() - (panel.localPosition.y + ribbon.localPosition.y), ribbonBelowTop)
        << "the ribbon keeps its place on the top edge";

    layer.ContinueAD->SetActive(true);
    scene.Frames(1);
    EXPECT_EQ(sprite.height, fullHeight);
    EXPECT_EQ(panel.localPosition, fullPosition);
}

}  // namespace
}  // namespace bv::playtest
