/*
 * Tests the shop popup on a home screen: two offers that each trade a completed rewarded ad for
 * dice, the indicator shown after a press, the counter labels and closing. A press asks the
 * recording ad service for a video, which stays open as a callback in `ads.rewarded` until the
 * test calls it with completed or not and a source name. The grant then goes to the game manager's
 * stock and the saved store. Offer tests run once for each offer, and several count frames because
 * the indicator is timed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/game/HomeTestScene.h"

namespace bv {
namespace {

using testing_home::HomeTestScene;
using testing_home::SceneOptions;

// `stock` is a pointer to member, so one test body can read and write either dice count. `key` is
// the saved name of that count and also names the test.
struct OfferCase {
    const char* button;
    std::int32_t GameManager::*stock;
    const char* key;
    int perAd;
};

// Lets a failure message show the offer's key instead of the raw bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.key; }

const OfferCase kSilver{"Shop/Panel/DoubleDiceX3Btn", &GameManager::DoubleDice, "DoubleDice", 3};
const OfferCase kGold{"Shop/Panel/TripleDiceX3Btn", &GameManager::TripleDice, "TripleDice", 2};

/// A home screen with the shop opened through its button.
class ShopTest : public ::testing::Test {
protected:
    // Options go in through the constructor because the scene is built with the fixture, before
    // SetUp() presses anything.
    explicit ShopTest(SceneOptions options = {}) : s(std::move(options)) {}
    void SetUp() override {
        s.Press("Home/ShopBtn");
        ASSERT_NE(s.ShopRoot(), nullptr);
        s.Frames(24);  // the shop button's click has ended and the popup takes presses
    }
    // Needs the popup open, since the root is used without a check.
    std::string LabelText(const char* name) {
        return s.ShopRoot()->FindDescendant(name)->GetComponent<Label>()->text;
    }
    HomeTestScene s;
};

class ShopOfferTest : public ShopTest, public ::testing::WithParamInterface<OfferCase> {};

// Starts from 5 so that adding differs from overwriting: silver must end at 8 and gold at 7, in
// memory and in the store alike.
TEST_P(ShopOfferTest, ACompletedAdAddsToTheStockAndStoresItAtOnce) {
    const OfferCase& c = GetParam();
    s.gm->*c.stock = 5;
    s.Press(c.button);
    EXPECT_EQ(s.Sounding("click"), 1);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    EXPECT_EQ(s.gm->*c.stock, 5);  // nothing before the ad closes

    s.ads.rewarded[0](true, "LocalAds");
    EXPECT_EQ(s.gm->*c.stock, 5 + c.perAd);
    EXPECT_EQ(s.store.GetInt(c.key, -1), 5 + c.perAd);
    EXPECT_EQ(s.LogCount("Closed rewarded from: LocalAds -> Completed True"), 1);
}

TEST_P(ShopOfferTest, AStockAtTheTopOfItsRangeStaysThereInsteadOfWrapping) {
    // Any saved stock of 0 or more is taken as it is, so an edited or damaged file can hold one
    // that the next grant would carry past the largest number there is.
    const OfferCase& c = GetParam();
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // For silver the three starts are 3 below the top, which lands exactly on it; 1 below, which
    // would pass it by 2; and the top itself, where nothing can be added.
    for (std::int32_t start : {top - c.perAd, top - 1, top}) {
        SCOPED_TRACE(start);
        s.gm->*c.stock = start;
        s.Press(c.button);
        ASSERT_FALSE(s.ads.rewarded.empty());
        // The list keeps the callbacks of earlier rounds, so the newest one is at the back.
        s.ads.rewarded.back()(true, "LocalAds");
        EXPECT_EQ(s.gm->*c.stock, top);
        EXPECT_EQ(s.store.GetInt(c.key, -1), top);
        s.Frames(70);  // the indicator's second, before the next press
    }
}

TEST_P(ShopOfferTest, AnAbandonedAdOnlyLogs) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    s.ads.rewarded[0](false, "HouseAds");
    EXPECT_EQ(s.gm->*c.stock, 0);
    // The key must be absent, not merely 0: an abandoned ad writes nothing.
    EXPECT_FALSE(s.store.HasKey(c.key));
    EXPECT_EQ(s.LogCount("Closed rewarded from: HouseAds -> Completed False"), 1);
}

// An ad can outlast the popup that asked for it, so the callback must pay out without relying on
// the popup's objects.
TEST_P(ShopOfferTest, TheGrantStillArrivesAfterThePopupWasClosed) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    s.Press("Shop/Panel/ShopCloseBtn");
    s.Frames(1);
    ASSERT_EQ(s.ShopRoot(), nullptr);

    s.ads.rewarded[0](true, "LocalAds");
    EXPECT_EQ(s.gm->*c.stock, c.perAd);
    EXPECT_EQ(s.store.GetInt(c.key, -1), c.perAd);
}

TEST_P(ShopOfferTest, TheIndicatorShowsAroundThePressAndEndsHidden) {
    const OfferCase& c = GetParam();
    // Presses through the input directly so that each frame is counted here. The indicator is up
    // after frame 3, still up after frame 61 and gone by frame 63, about one second.
    ASSERT_TRUE(s.input.PressButton(*s.FindUnder(c.button)));
    s.Frames(2);  // down, then up: the click runs and starts both routines
    EXPECT_FALSE(s.Indicator().ActiveSelf());
    s.Frames(1);
    EXPECT_TRUE(s.Indicator().ActiveSelf());
    s.Frames(58);
    EXPECT_TRUE(s.Indicator().ActiveSelf());
    s.Frames(2);
    EXPECT_FALSE(s.Indicator().ActiveSelf());
}

// The hiding must not depend on the popup, or closing it early would leave the indicator on the
// home screen for good.
TEST_P(ShopOfferTest, ClosingWithinTheIndicatorsSecondStillHidesIt) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_TRUE(s.Indicator().ActiveSelf());
    s.Back();  // the back key closes the popup while the indicator shows
    ASSERT_EQ(s.ShopRoot(), nullptr);
    s.Frames(60);
    EXPECT_FALSE(s.Indicator().ActiveSelf());
}

TEST_P(ShopOfferTest, WithNoAdReadyAPressOnlyFlashesTheIndicator) {
    const OfferCase& c = GetParam();
    s.ads.rewardedAvailable = false;
    // Repeated to show that a refused request leaves the button usable for the next press.
    for (int i = 0; i < 3; ++i) {
        s.Press(c.button);
        EXPECT_TRUE(s.Indicator().ActiveSelf());
        s.Frames(70);
        EXPECT_FALSE(s.Indicator().ActiveSelf());
    }
    // Each refused request is still counted as asked, while no callback is kept because no ad
    // opened.
    EXPECT_EQ(s.ads.rewardedAsked, 3);
    EXPECT_TRUE(s.ads.rewarded.empty());
    EXPECT_EQ(s.gm->*c.stock, 0);
    for (auto& line : s.log) EXPECT_EQ(line.find("Closed rewarded"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Offers, ShopOfferTest, ::testing::Values(kSilver, kGold),
                         [](const ::testing::TestParamInfo<OfferCase>& p) { return std::string(p.param.key); });

TEST_F(ShopTest, OffersPayTheirOwnStockOnly) {
    s.Press(kSilver.button);
    s.Press(kGold.button);
    ASSERT_EQ(s.ads.rewarded.size(), 2u);
    // With both ads open, closing them in reverse order shows that each callback knows its own
    // offer and does not use the last one pressed.
    s.ads.rewarded[1](true, "LocalAds");  // the gold ad closes first
    s.ads.rewarded[0](true, "LocalAds");
    EXPECT_EQ(s.gm->DoubleDice, 3);
    EXPECT_EQ(s.gm->TripleDice, 2);
}

// The labels show the ad-watch counters, not the dice owned. Four ads alternate silver and gold,
// giving 2 x 3 = 6 and 2 x 2 = 4 dice, while the counters stay at 2 and 4.
TEST_F(ShopTest, LabelsShowTheCountersAndNoAdChangesThem) {
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+2");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+4");
    for (int i = 0; i < 4; ++i) {
        s.Press(i % 2 ? kGold.button : kSilver.button);
        s.ads.rewarded.back()(true, "LocalAds");
    }
    s.Frames(70);
    EXPECT_EQ(s.gm->DoubleDice, 6);
    EXPECT_EQ(s.gm->TripleDice, 4);
    EXPECT_EQ(s.gm->RemainDoubleDiceAdWatch, 2);
    EXPECT_EQ(s.gm->RemainTripleDiceAdWatch, 4);
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+2");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+4");
}

class ShopSavedCountersTest : public ShopTest {
protected:
    // The 0 matters: a saved zero must show as "+0" and not be taken for a missing value and
    // replaced by the usual 4.
    ShopSavedCountersTest() : ShopTest({.saved = {{"RemainDoubleDiceAdWatch", 7}, {"RemainTripleDiceAdWatch", 0}}}) {}
};

TEST_F(ShopSavedCountersTest, LabelsShowTheSavedCounters) {
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+7");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+0");
}

TEST_F(ShopTest, CloseButtonClicksAndRemovesThePopupButNotTheHomeScreen) {
    s.Press("Shop/Panel/ShopCloseBtn");
    EXPECT_EQ(s.Sounding("click"), 1);
    s.Frames(1);
    EXPECT_EQ(s.ShopRoot(), nullptr);
    EXPECT_NE(s.HomeRoot(), nullptr);
    // Closing the popup must not be taken for leaving the game.
    EXPECT_FALSE(s.engine.QuitRequested());
}

TEST_F(ShopTest, ThePopupKeepsTouchesFromTheHomeScreen) {
    // The play button lies under the popup's dimmed backdrop.
    SceneObject& play = *s.FindUnder("Home/PlayBtn");
    // The touch is aimed at the play button but must stop at the backdrop. An unchanged button and
    // background show that play did not start.
    s.Press(play);
    EXPECT_TRUE(play.ActiveSelf());
    EXPECT_EQ(s.gm->BG->localScale, Vec3::One());
}

}  // namespace
}  // namespace bv
