// The play screen's start-up: banner, layout shifts for ads and notch screens, the floor
// number in its three places, the counters and the first dice.
#include <gtest/gtest.h>

#include "PlayTestScene.h"

namespace bv::playtest {
namespace {

// Starts the play screen under different screens, ads settings and saved values, then compares its
// objects with literal values or with an untouched copy of the template. The layout table adds an
// expected offset to the template's positions, so moving an object in the template needs no change
// here. The start tests set the progress first and call StartPlay afterwards, because the screen
// takes floor, dice kind and stocks from it as it starts. Several of them start the screen
// repeatedly in one scene, which also shows that nothing carries over from the previous start.
struct LayoutCase {
    const char* name;
    PixelSize screen;
    bool canShowAds;
    float bgY;
    float bottomShift;  // monster, bar, pan, dice buttons, rolls panel, extra-rolls button
    float topShift;     // floor panel, exit button
    float shakeShift;   // the end points of the monster's shake
    float popupShift;   // the six popup buttons
    int panWidth;
};

class PlayLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PlayLayoutTest, ShiftsTemplatePositionsForAdsAndNotch) {
    const LayoutCase& c = GetParam();
    PlayTestScene scene({.screen = c.screen, .canShowAds = c.canShowAds});
    GameLayer& layer = scene.StartPlay();
    // Counterparts are found by object name, so a name has to be the same in the screen and in the
    // template.
    SceneObject& pristine = scene.Pristine();

    EXPECT_EQ(layer.PlayState, PlayStateType::IDLE);
    EXPECT_EQ(scene.gm->BG->localPosition, (Vec3{0, c.bgY, 0}));
    EXPECT_EQ(layer.DicePan->GetComponent<Sprite>()->width, c.panWidth);

    auto expectShifted = [&](const Ref<SceneObject>& o, float dy) {
        SceneObject* before = pristine.FindDescendant(o->name, false);
        // A failed ASSERT leaves just this lambda; the remaining objects are still checked.
        ASSERT_NE(before, nullptr) << o->name;
        Vec3 want = before->localPosition;
        want.y += dy;
        // The whole vector is compared, so a shift that also touched x or z would fail.
        EXPECT_EQ(o->localPosition, want) << o->name;
    };
    for (const Ref<SceneObject>* o : {&layer.Monster, &layer.HpBar, &layer.DicePan, &layer.DefaultDice, &layer.SilverDice,
                                      &layer.GoldDice, &layer.RemainRollCountPan, &layer.WatchAD})
        expectShifted(*o, c.bottomShift);
    expectShifted(layer.FloorPan, c.topShift);
    expectShifted(layer.ExitGame, c.topShift);
    for (const Ref<SceneObject>* o : {&layer.NextFloorShopBtn, &layer.NextFloorHomeBtn, &layer.NextFloorRankBtn,
                                      &layer.GameOverShopBtn, &layer.GameOverHomeBtn, &layer.GameOverRankBtn})
        expectShifted(*o, c.popupShift);

    // The tween holds end points of its own, which moving the monster does not change. They have a
    // separate expected offset: -180 without ads and 0 with them, on either screen.
    const auto* shake = layer.Monster->GetComponent<TweenPosition>();
    const auto* pristineShake = pristine.FindDescendant("Monster", false)->GetComponent<TweenPosition>();
    EXPECT_EQ(shake->from, (pristineShake->from + Vec3{0, c.shakeShift, 0}));
    EXPECT_EQ(shake->to, (pristineShake->to + Vec3{0, c.shakeShift, 0}));
}

// The offsets add up. Without ads the background and the lower group drop by 180, and a notch
// lifts them by 80: 1180 - 180 + 80 = 1080 and 0 - 180 + 80 = -100. The top group drops by 80 on a
// notch whatever the ads do. The pan widths match the screen scaled to a height of 1920 and cut to
// a whole number: 1920 * 1125 / 2436 = 886.7, so 886.
INSTANTIATE_TEST_SUITE_P(Screens, PlayLayoutTest,
                         ::testing::Values(LayoutCase{"AdsNoNotch", {1080, 1920}, true, 1180, 0, 0, 0, 0, 1080},
                                           LayoutCase{"NoAdsNoNotch", {1080, 1920}, false, 1000, -180, 0, -180, 0, 1080},
                                           LayoutCase{"AdsNotch", {1125, 2436}, true, 1260, 80, -80, 0, 80, 886},
                                           LayoutCase{"NoAdsNotch", {1125, 2436}, false, 1080, -100, -80, -180, 80, 886}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PlayStartTest, ShowsAStandardBannerAtTheBottomOnlyWhenOneIsAvailable) {
    PlayTestScene scene;
    scene.ads.banners.clear();  // the home screen's
    scene.StartPlay();
    ASSERT_EQ(scene.ads.banners.size(), 1u);
    EXPECT_EQ(scene.ads.banners[0].first, BannerSize::Standard);
    EXPECT_EQ(scene.ads.banners[0].second, BannerPosition::Bottom);

    scene.ads.bannerAvailable = false;
    scene.StartPlay();
    // The list was not cleared after the first start, so a size still at 1 means the second start
    // asked for no banner.
    EXPECT_EQ(scene.ads.banners.size(), 1u);
}

// The tens picture is set even where it is not shown: floor 9 expects a disabled "f0" beside "f9".
struct FloorCase {
    int floor;
    bool tensShown;
    const char* tens;
    const char* ones;
};

TEST(PlayStartTest, FloorNumberInItsThreePlacesWithTheOneDigitPositions) {
    PlayTestScene scene;
    SceneObject& pristine = scene.Pristine();
    // Floor 10 comes right after two one-digit floors, so the positions moved for those must be
    // back at the template's.
    for (const FloorCase& c : {FloorCase{1, false, "f0", "f1"}, FloorCase{9, false, "f0", "f9"},
                               FloorCase{10, true, "f1", "f0"}, FloorCase{47, true, "f4", "f7"},
                               FloorCase{70, true, "f7", "f0"}}) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        scene.gm->PlayerProgress().PlayFrom(c.floor, DiceType::NORMAL, 0);
        GameLayer& layer = scene.StartPlay();
        for (auto [tens, ones, mark] : {std::tuple{&layer.FNumber10, &layer.FNumber1, &layer.FF},
                                        std::tuple{&layer.NFNumber10, &layer.NFNumber1, &layer.NFF},
                                        std::tuple{&layer.GOFNumber10, &layer.GOFNumber1, &layer.GOFF}}) {
            // The tens digit is hidden by disabling its widget, not by deactivating its object.
            EXPECT_EQ((*tens)->Enabled(), c.tensShown);
            EXPECT_EQ((*tens)->spriteName, c.tens);
            EXPECT_EQ((*ones)->spriteName, c.ones);
            EXPECT_EQ((*mark)->spriteName, "floor_mark");
            if (c.tensShown) {
                // Two digits keep the template's layout.
                for (const Ref<Sprite>* w : {ones, mark})
                    EXPECT_EQ((*w)->Object().localPosition,
                              pristine.FindDescendant((*w)->Object().name, false)->localPosition);
            }
        }
        if (!c.tensShown) {
            // With the tens digit gone, the ones digit and the mark take fixed local positions,
            // different in each of the three places.
            EXPECT_EQ(layer.FNumber1->Object().localPosition, (Vec3{114, -130, 0}));
            EXPECT_EQ(layer.FF->Object().localPosition, (Vec3{190, -140, 0}));
            EXPECT_EQ(layer.NFNumber1->Object().localPosition, (Vec3{-20, -320, 0}));
            EXPECT_EQ(layer.NFF->Object().localPosition, (Vec3{50, -330, 0}));
            EXPECT_EQ(layer.GOFNumber1->Object().localPosition, (Vec3{-40, -1100, 0}));
            EXPECT_EQ(layer.GOFF->Object().localPosition, (Vec3{90, -1100, 0}));
        }
    }
}

// The tag depends on floor % 10 being 0; the neighbours 9, 11 and 69 guard against a rule that is
// off by one.
TEST(PlayStartTest, EveryTenthFloorCarriesTheBossTagInTheTopBar) {
    PlayTestScene scene;
    for (auto [floor, boss] : {std::pair{1, false}, std::pair{9, false}, std::pair{10, true}, std::pair{11, false},
                               std::pair{20, true}, std::pair{69, false}, std::pair{70, true}}) {
        scene.gm->PlayerProgress().PlayFrom(floor, DiceType::NORMAL, 0);
        GameLayer& layer = scene.StartPlay();
        EXPECT_EQ(layer.BossTag->ActiveInHierarchy(), boss) << "floor " << floor;
        // As a child of the floor panel the tag follows the panel's notch shift without a shift of
        // its own.
        EXPECT_EQ(layer.BossTag->Parent(), layer.FloorPan.Get()) << "it moves with the top bar";
    }
}

// Padding keeps the text at five characters up to 999: one digit gets a leading space and two
// before the number, two digits a leading space and one, three digits no leading space. From 1000
// on the text grows to six.
TEST(PlayStartTest, StockTextsKeepTheirWidth) {
    for (auto [count, text] : {std::pair{0, " X  0"}, std::pair{9, " X  9"}, std::pair{10, " X 10"},
                               std::pair{99, " X 99"}, std::pair{100, "X 100"}, std::pair{999, "X 999"},
                               std::pair{1000, "X 1000"}})
        EXPECT_EQ(GameLayer::StockText(count), text) << count;
}

TEST(PlayStartTest, CountersShowTheFloorsRollsAndTheSavedStocks) {
    PlayTestScene scene({.saved = {{"DoubleDice", 25}, {"TripleDice", 125}}});
    GameLayer& layer = scene.StartPlay();
    // Compared with the level's own data, so a change to the floor's roll count does not break the
    // test.
    EXPECT_EQ(layer.RemainRollCount, scene.gm->CurLevelInfo.RollCount);
    EXPECT_EQ(layer.RemainRollCountLabel->text, std::to_string(scene.gm->CurLevelInfo.RollCount));
    EXPECT_EQ(layer.RemainSilverDiceLabel->text, " X 25");
    EXPECT_EQ(layer.RemainGoldDiceLabel->text, "X 125");
}

// The number of dice is the kind plus one: 1, 2 or 3.
struct DiceStartCase {
    int savedKind;
    int doubleDice;
    int tripleDice;
    std::size_t dice;
    const char* dieName;  // the template of the first die
    int kindAfter;
};

TEST(PlayStartTest, FirstDiceFollowTheSavedKind) {
    for (const DiceStartCase& c : {DiceStartCase{0, 0, 0, 1, "Dice0(Clone)", 0},
                                   DiceStartCase{1, 4, 0, 2, "Dice1(Clone)", 1},
                                   DiceStartCase{2, 0, 3, 3, "Dice2(Clone)", 2},
                                   // A saved kind outside 0..2 is read as NORMAL (and stored so).
                                   DiceStartCase{7, 0, 0, 1, "Dice0(Clone)", 0}}) {
        SCOPED_TRACE("kind " + std::to_string(c.savedKind));
        // The saved values go in through the constructor, so each case needs a scene of its own.
        PlayTestScene scene({.saved = {{"CurDiceType", c.savedKind}, {"DoubleDice", c.doubleDice}, {"TripleDice", c.tripleDice}}});
        GameLayer& layer = scene.StartPlay();
        const DiceManager& dice = scene.DiceOf(layer);
        // Has to stop the test on a mismatch, since DiceList[0] is read next.
        ASSERT_EQ(dice.DiceList.size(), c.dice);
        if (c.dice > 0) {
            EXPECT_EQ(dice.DiceList[0]->Object().name, c.dieName);
        }
        // The dice already exist before the rolling phase begins.
        EXPECT_EQ(layer.PlayState, PlayStateType::IDLE);
        EXPECT_EQ(static_cast<int>(scene.gm->PlayerProgress().CurDiceType()), c.kindAfter);
    }
}

}  // namespace
}  // namespace bv::playtest
