/*
 * Drives the shop popup in a simulated home scene: a test presses an offer, then plays the part of
 * the ad by calling the callback kept in s.ads.rewarded with a result and a source name. What
 * follows is read from the player's progress, the store, the log and the popup's labels. Time
 * moves only when frames are stepped, about sixty to the second, so the order of press, callback
 * and frames decides what is on show. Offer tests run once per kind of dice, and the layout tests
 * build a scene of their own for each screen size.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/tween/Tweener.h"
#include "platform/local/AdBanner.h"
#include "tests/game/HomeTestScene.h"
#include "tests/game/WidgetRect.h"

namespace bv {
namespace {

using testing_home::HomeTestScene;
using testing_home::SceneOptions;

// Holds everything that differs between the two offers, so one test body serves both. The button
// is a full path to press, while offer is the bare object name searched for below the popup's
// root. The key names the stock in the store, and perAd is the grant the tests expect from one
// completed ad.
struct OfferCase {
    const char* button;
    DiceType kind;
    const char* key;
    int perAd;
    const char* offer;  // the offer's object under the panel
    void (*complete)(Progress&, bool, const std::string&);
};

// GoogleTest finds this through the argument's namespace and prints the key in failure messages
// instead of the struct's raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.key; }

const OfferCase kSilver{"Shop/Panel/DoubleDiceX3Btn", DiceType::SILVER, "DoubleDice", 3, "DoubleDiceX3Btn",
                       &ShopPopupLayer::DoubleDiceX3CompleteMethod};
const OfferCase kGold{"Shop/Panel/TripleDiceX3Btn", DiceType::GOLD, "TripleDice", 2, "TripleDiceX3Btn",
                     &ShopPopupLayer::TripleDiceX3CompleteMethod};

/// A home screen with the shop opened through its button.
class ShopTest : public ::testing::Test {
protected:
    // The options reach the scene while the fixture is constructed, before SetUp opens the shop.
    // Derived fixtures rely on this to have saved values in place when the popup first reads them.
    explicit ShopTest(SceneOptions options = {}) : s(std::move(options)) {}
    void SetUp() override { OpenShop(); }
    void OpenShop() {
        s.Press("Home/ShopBtn");
        // A fatal failure inside SetUp keeps the test body from running. When a test reaches this
        // through ReopenShop, it leaves only this helper and the test goes on.
        ASSERT_NE(s.ShopRoot(), nullptr);
        s.Frames(24);  // the shop button's click has ended and the popup takes presses
    }
    void ReopenShop() {
        s.Press("Shop/Panel/ShopCloseBtn");
        s.Frames(24);
        ASSERT_EQ(s.ShopRoot(), nullptr);
        OpenShop();
    }
    std::string LabelText(const char* name) {
        return s.ShopRoot()->FindDescendant(name)->GetComponent<Label>()->text;
    }
    /// A stock as an earlier run left it in the store, read in again.
    void Seed(const OfferCase& c, std::int32_t stock) {
        // Writes the store first and then loads from it, so the store and the progress in memory
        // agree before the test starts.
        s.store.SetInt(c.key, stock);
        s.gm->PlayerProgress().Load(&s.store);
    }
    std::int32_t Stock(const OfferCase& c) { return s.gm->PlayerProgress().StockOf(c.kind); }
    SceneObject& Offer(const OfferCase& c) { return *s.ShopRoot()->FindDescendant(c.offer); }
    std::string StockText(const OfferCase& c) { return Offer(c).FindChild("Stock")->GetComponent<Label>()->text; }
    SceneObject& Gain(const OfferCase& c) { return *Offer(c).FindChild("Gain"); }
    /// Steps frames while the busy indicator shows, that is until the ad's press is a second old.
    void WaitOutTheIndicator() {
        // The limit of 120 frames, about two seconds, turns an indicator that never hides into a
        // failed assertion below instead of an endless loop.
        for (int i = 0; i < 120 && s.Indicator().ActiveSelf(); ++i) s.Frames(1);
        ASSERT_FALSE(s.Indicator().ActiveSelf());
    }
    HomeTestScene s;
};

class ShopOfferTest : public ShopTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ShopOfferTest, ACompletedAdAddsToTheStockAndStoresItAtOnce) {
    const OfferCase& c = GetParam();
    Seed(c, 5);
    s.Press(c.button);
    EXPECT_EQ(s.Sounding("click"), 1);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    EXPECT_EQ(Stock(c), 5);  // nothing before the ad closes

    s.ads.rewarded[0](true, "LocalAds");
    EXPECT_EQ(Stock(c), 5 + c.perAd);
    // The fallback of -1 cannot be mistaken for a stock, so a key that was never written fails the
    // comparison.
    EXPECT_EQ(s.store.GetInt(c.key, -1), 5 + c.perAd);
    EXPECT_EQ(s.LogCount("Closed rewarded from: LocalAds -> Completed True"), 1);
}

TEST_P(ShopOfferTest, AStockAtTheTopOfItsRangeStaysThereInsteadOfWrapping) {
    // Any saved stock of 0 or more is taken as it is, so an edited or damaged file can hold one
    // that the next grant would carry past the largest number there is.
    const OfferCase& c = GetParam();
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // Covers the edge from both sides. With a grant of 3, the first start lands exactly on the
    // top, the second would pass it by 2, and the last has no room at all.
    for (std::int32_t start : {top - c.perAd, top - 1, top}) {
        SCOPED_TRACE(start);
        Seed(c, start);
        s.Press(c.button);
        ASSERT_FALSE(s.ads.rewarded.empty());
        // Takes the newest callback, the one from this round's press, since earlier rounds have
        // asked for ads too.
        s.ads.rewarded.back()(true, "LocalAds");
        EXPECT_EQ(Stock(c), top);
        EXPECT_EQ(s.store.GetInt(c.key, -1), top);
        s.Frames(120);  // the indicator's second and the count, before the next press
        EXPECT_EQ(StockText(c), "You have " + std::to_string(top));
    }
}

TEST_P(ShopOfferTest, AnAbandonedAdOnlyLogs) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    s.ads.rewarded[0](false, "HouseAds");
    EXPECT_EQ(Stock(c), 0);
    // Stronger than reading a zero: giving up the ad must not write the key at all.
    EXPECT_FALSE(s.store.HasKey(c.key));
    EXPECT_EQ(s.LogCount("Closed rewarded from: HouseAds -> Completed False"), 1);
}

TEST_P(ShopOfferTest, TheGrantStillArrivesAfterThePopupWasClosed) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    s.Press("Shop/Panel/ShopCloseBtn");
    s.Frames(1);
    ASSERT_EQ(s.ShopRoot(), nullptr);

    // The callback runs with the popup already gone, so the grant may not depend on the popup or
    // its labels. It has to reach the progress and the store by itself.
    s.ads.rewarded[0](true, "LocalAds");
    EXPECT_EQ(Stock(c), c.perAd);
    EXPECT_EQ(s.store.GetInt(c.key, -1), c.perAd);
}

TEST_P(ShopOfferTest, TheIndicatorShowsAroundThePressAndEndsHidden) {
    const OfferCase& c = GetParam();
    // Feeds the press to the input directly, so that this test counts every frame itself. The
    // indicator is off after frame 2, on at frames 3 and 61, and off again by frame 63.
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

TEST_P(ShopOfferTest, ClosingWithinTheIndicatorsSecondStillHidesIt) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_TRUE(s.Indicator().ActiveSelf());
    s.Back();  // the back key closes the popup while the indicator shows
    ASSERT_EQ(s.ShopRoot(), nullptr);
    // The hiding must be run by something that outlives the popup. If it ended with the popup, the
    // indicator would stay up over the home screen.
    s.Frames(60);
    EXPECT_FALSE(s.Indicator().ActiveSelf());
}

TEST_P(ShopOfferTest, WithNoAdReadyAPressOnlyFlashesTheIndicator) {
    const OfferCase& c = GetParam();
    s.ads.rewardedAvailable = false;
    // Three rounds show that a press without an ad leaves the button and the indicator ready for
    // the next one. The asked count below confirms that each press did reach the ad service.
    for (int i = 0; i < 3; ++i) {
        s.Press(c.button);
        EXPECT_TRUE(s.Indicator().ActiveSelf());
        s.Frames(70);
        EXPECT_FALSE(s.Indicator().ActiveSelf());
    }
    EXPECT_EQ(s.ads.rewardedAsked, 3);
    EXPECT_TRUE(s.ads.rewarded.empty());
    EXPECT_EQ(Stock(c), 0);
    for (auto& line : s.log) EXPECT_EQ(line.find("Closed rewarded"), std::string::npos) << line;
}

TEST_P(ShopOfferTest, AGrantRisesFromTheOfferAndTheStockCountsUpToIt) {
    const OfferCase& c = GetParam();
    Seed(c, 5);
    // SetUp opened the shop with a stock of 0, so seeding 5 under the open popup would itself look
    // like a gain of 5. Opening it again makes 5 the figure the count starts from.
    ReopenShop();  // a stock that rises while the shop shows would be a gain
    EXPECT_EQ(StockText(c), "You have 5");
    // Looked up only after the shop was reopened, because the earlier popup's objects went with
    // it.
    SceneObject& gain = Gain(c);
    EXPECT_FALSE(gain.ActiveSelf());

    s.Press(c.button);
    s.ads.rewarded.at(0)(true, "LocalAds");
    s.Frames(1);
    // Under the busy indicator nothing moves yet: the player would not see it.
    EXPECT_FALSE(gain.ActiveSelf());
    EXPECT_EQ(StockText(c), "You have 5");
    WaitOutTheIndicator();

    s.Frames(1);
    ASSERT_TRUE(gain.ActiveSelf());
    EXPECT_EQ(gain.GetComponent<Label>()->text, "+" + std::to_string(c.perAd));
    // The height at the first visible frame is the baseline. Later frames may not fall below it,
    // though they need not rise each time.
    const float startY = gain.localPosition.y;
    // Every figure on the way, one frame at a time, until the gain has faded out.
    std::vector<std::string> counted{StockText(c)};
    // Starts at full opacity, so the first comparison passes for any ordinary alpha. From then on
    // each frame is compared with the one before.
    float lastAlpha = 1;
    int frames = 0;
    for (; frames < 180 && gain.ActiveSelf(); ++frames) {
        s.Frames(1);
        // Records a figure only when it differs from the last one, so several frames spent on one
        // number give a single entry.
        if (counted.back() != StockText(c)) counted.push_back(StockText(c));
        // Leaves before the alpha of a hidden gain is read. lastAlpha thus keeps the last visible
        // value, which must be under 0.1 to show a fade and not a sudden disappearance.
        if (!gain.ActiveSelf()) break;
        EXPECT_GE(gain.localPosition.y, startY);
        EXPECT_LE(gain.GetComponent<Label>()->Alpha(), lastAlpha);
        lastAlpha = gain.GetComponent<Label>()->Alpha();
    }
    EXPECT_FALSE(gain.ActiveSelf()) << "the gain fades out and goes";
    EXPECT_LT(lastAlpha, 0.1f);
    std::vector<std::string> expected;
    // For silver this lists 5, 6, 7 and 8, for gold 5, 6 and 7. A skipped, repeated or backward
    // step in the recorded figures breaks the equality.
    for (int n = 5; n <= 5 + c.perAd; ++n) expected.push_back("You have " + std::to_string(n));
    EXPECT_EQ(counted, expected) << "counted up one by one to the new stock";
    EXPECT_EQ(Stock(c), 5 + c.perAd);
}

TEST_P(ShopOfferTest, TwoAdsUnderOneIndicatorShowAsOneGain) {
    const OfferCase& c = GetParam();
    s.Press(c.button);
    ASSERT_EQ(s.ads.rewarded.size(), 1u);
    // Calls the completion directly, with no press behind it, so two grants fall within the one
    // indicator started above. The label must then show the sum, +6 for silver or +4 for gold, and
    // not only the later grant.
    c.complete(s.gm->PlayerProgress(), true, "LocalAds");  // an earlier ad, closed late
    s.Frames(1);
    s.ads.rewarded[0](true, "LocalAds");
    WaitOutTheIndicator();
    s.Frames(1);
    EXPECT_EQ(Gain(c).GetComponent<Label>()->text, "+" + std::to_string(2 * c.perAd));
    // Leaves the count a second to reach its end, so the label is compared with the final stock
    // and not with a figure on the way.
    s.Frames(60);
    EXPECT_EQ(StockText(c), "You have " + std::to_string(2 * c.perAd));
}

// The key becomes the last part of the test's name. GoogleTest wants these names unique and made
// of letters, digits or underscores, which a new offer's key must respect.
INSTANTIATE_TEST_SUITE_P(Offers, ShopOfferTest, ::testing::Values(kSilver, kGold),
                         [](const ::testing::TestParamInfo<OfferCase>& p) { return std::string(p.param.key); });

TEST_F(ShopTest, OffersPayTheirOwnStockOnly) {
    s.Press(kSilver.button);
    s.Press(kGold.button);
    ASSERT_EQ(s.ads.rewarded.size(), 2u);
    // Callbacks are stored in the order of the presses, so index 1 is gold. Closing them in
    // reverse shows that a callback pays the offer it was made for, not the latest one pressed or
    // the first one waiting.
    s.ads.rewarded[1](true, "LocalAds");  // the gold ad closes first
    s.ads.rewarded[0](true, "LocalAds");
    EXPECT_EQ(s.gm->PlayerProgress().DoubleDice(), 3);
    EXPECT_EQ(s.gm->PlayerProgress().TripleDice(), 2);
}

TEST_F(ShopTest, LabelsShowTheCountersAndNoAdChangesThem) {
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+2");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+4");
    // Even rounds press silver and odd rounds gold, two completed ads each. The stocks become 2
    // times 3 and 2 times 2, while the remaining-watch counters and their labels keep the values
    // they began with.
    for (int i = 0; i < 4; ++i) {
        s.Press(i % 2 ? kGold.button : kSilver.button);
        s.ads.rewarded.back()(true, "LocalAds");
    }
    s.Frames(70);
    EXPECT_EQ(s.gm->PlayerProgress().DoubleDice(), 6);
    EXPECT_EQ(s.gm->PlayerProgress().TripleDice(), 4);
    EXPECT_EQ(s.gm->PlayerProgress().RemainDoubleDiceAdWatch(), 2);
    EXPECT_EQ(s.gm->PlayerProgress().RemainTripleDiceAdWatch(), 4);
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+2");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+4");
}

TEST_F(ShopTest, AnAbandonedAdOrNoAdLeavesTheReadoutsStill) {
    s.Press(kSilver.button);
    s.ads.rewarded.at(0)(false, "HouseAds");
    s.ads.rewardedAvailable = false;
    // Lets the first press's indicator run out before the gold button is pressed with no ad on
    // offer.
    s.Frames(70);
    s.Press(kGold.button);
    s.Frames(120);
    for (const OfferCase* c : {&kSilver, &kGold}) {
        EXPECT_EQ(StockText(*c), "You have 0");
        EXPECT_FALSE(Gain(*c).ActiveSelf());
    }
}

class ShopSavedCountersTest : public ShopTest {
protected:
    // 7 and 0 differ from the 2 and 4 shown without a save, so a label that ignored the saved
    // counter would fail. Zero also checks that an empty counter is shown as it is and not
    // replaced by the default.
    ShopSavedCountersTest() : ShopTest({.saved = {{"RemainDoubleDiceAdWatch", 7}, {"RemainTripleDiceAdWatch", 0}}}) {}
};

TEST_F(ShopSavedCountersTest, LabelsShowTheSavedCounters) {
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+7");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+0");
}

class ShopSavedStocksTest : public ShopTest {
protected:
    // Saves only the stocks. The counters keep their defaults, so a label reading the wrong one of
    // the two numbers is caught.
    ShopSavedStocksTest() : ShopTest({.saved = {{"DoubleDice", 4}, {"TripleDice", 120}}}) {}
};

TEST_F(ShopSavedStocksTest, EachOfferShowsItsSavedStockBesideTheCounter) {
    EXPECT_EQ(StockText(kSilver), "You have 4");
    EXPECT_EQ(StockText(kGold), "You have 120");
    EXPECT_EQ(LabelText("DoubleDiceX3Label"), "+2");
    EXPECT_EQ(LabelText("TripleDiceX3Label"), "+4");
}

TEST_F(ShopTest, CloseButtonClicksAndRemovesThePopupButNotTheHomeScreen) {
    s.Press("Shop/Panel/ShopCloseBtn");
    EXPECT_EQ(s.Sounding("click"), 1);
    // The popup is looked for only after a further frame, which gives its removal time to take
    // effect.
    s.Frames(1);
    EXPECT_EQ(s.ShopRoot(), nullptr);
    EXPECT_NE(s.HomeRoot(), nullptr);
    EXPECT_FALSE(s.engine.QuitRequested());
}

TEST_F(ShopTest, ThePopupKeepsTouchesFromTheHomeScreen) {
    // The play button lies under the popup's dimmed backdrop.
    SceneObject& play = *s.FindUnder("Home/PlayBtn");
    s.Press(play);
    EXPECT_TRUE(play.ActiveSelf());
    EXPECT_EQ(s.gm->BG->localScale, Vec3::One());
}

struct ShopLayoutCase {
    const char* name;
    PixelSize screen;
    bool banner;
};

void PrintTo(const ShopLayoutCase& c, std::ostream* os) { *os << c.name; }

// Does not build on ShopTest, because the scene's screen and banner come from the parameter. Each
// test body creates its scene and opens the shop itself.
class ShopLayoutTest : public ::testing::TestWithParam<ShopLayoutCase> {};

// Walks the tree depth first, parent before children, and appends to out without clearing it.
// Inactive objects are collected too, so a hidden button would also count towards the expected
// number.
void CollectButtons(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.GetComponent<Button>()) out.push_back(&o);
    for (auto& child : o.Children()) CollectButtons(*child, out);
}

TEST_P(ShopLayoutTest, EveryButtonSitsInsideTheFrameApartFromTheOthers) {
    HomeTestScene s({.screen = GetParam().screen, .bannerAvailable = GetParam().banner});
    s.Press("Home/ShopBtn");
    SceneObject& panel = *s.FindUnder("Shop/Panel");
    const RectF frame = test::WorldRect(panel);
    // The popup picture's purple frame and its header band, in shares of the panel's size.
    const float side = frame.w * 50.0f / 900.0f, bottom = frame.h * 46.0f / 1100.0f, header = frame.h * 160.0f / 1100.0f;
    // The rectangle's y is its lower edge, so the bottom border is added there and the header
    // comes off the height. A panel of 900 by 1100 leaves an area of 800 by 894.
    const RectF inside{frame.x + side, frame.y + bottom, frame.w - 2 * side, frame.h - bottom - header};

    // The whole popup is on the screen, and above the banner when one shows.
    const float halfW = s.gm->CanvasWidth / 2, halfH = s.gm->CanvasHeight / 2;
    // The canvas has its origin at the centre, so its bottom edge is at minus half the height. A
    // banner raises the lowest allowed point by its gap and its strip.
    const float floor = -halfH + (GetParam().banner ? AdBanner::EdgeGap + AdBanner::StripHeight : 0.0f);
    EXPECT_TRUE(test::Inside(frame, {-halfW, floor, 2 * halfW, halfH - floor}))
        << "panel from y " << frame.y << " on a canvas " << s.gm->CanvasWidth << " wide";

    std::vector<SceneObject*> buttons;
    CollectButtons(*s.ShopRoot(), buttons);
    // The two offers and the close button. A button added to the popup changes this number, and
    // the checks below then cover it as well.
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const RectF r = test::WorldRect(*buttons[i]);
        EXPECT_TRUE(test::Inside(r, inside)) << buttons[i]->name << " reaches over the frame";
        // Starts after i, so each pair is compared once and no button is compared with itself.
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(test::Overlap(r, test::WorldRect(*buttons[j]))) << buttons[i]->name << " and " << buttons[j]->name;
    }
    // What an offer says under it stays inside the frame and off the close button.
    const RectF close = test::WorldRect(*s.FindUnder("Shop/Panel/ShopCloseBtn"));
    // The stock line is tested with the text of a new player. A longer number is not laid out
    // here.
    for (const char* text : {"DoubleDiceX3Btn/Kind", "DoubleDiceX3Btn/Stock", "TripleDiceX3Btn/Kind", "TripleDiceX3Btn/Stock"}) {
        const RectF r = test::WorldRect(*panel.FindChild(text));
        EXPECT_TRUE(test::Inside(r, inside)) << text;
        EXPECT_FALSE(test::Overlap(r, close)) << text;
    }
}

// Four screen shapes, each with and without the banner. The names become part of the test names,
// so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, ShopLayoutTest,
                         ::testing::Values(ShopLayoutCase{"Tall1080x1920Ads", {1080, 1920}, true},
                                           ShopLayoutCase{"Tall1080x1920NoAds", {1080, 1920}, false},
                                           ShopLayoutCase{"Notch1125x2436Ads", {1125, 2436}, true},
                                           ShopLayoutCase{"Notch1125x2436NoAds", {1125, 2436}, false},
                                           ShopLayoutCase{"Wide1440x1920Ads", {1440, 1920}, true},
                                           ShopLayoutCase{"Wide1440x1920NoAds", {1440, 1920}, false},
                                           ShopLayoutCase{"Small480x800Ads", {480, 800}, true},
                                           ShopLayoutCase{"Small480x800NoAds", {480, 800}, false}),
                         [](const ::testing::TestParamInfo<ShopLayoutCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bv
