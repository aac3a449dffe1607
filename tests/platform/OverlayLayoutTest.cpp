// The stand-ins' full-screen screens at every screen size, drawn (so that each label's printed
// size is known): every word lies on the part of the art meant for it (the ad card's stage,
// the leaderboard's parchment below its ribbon, a row's plate right of its disc), clear of the
// close button, of the interstitial's countdown ring and of every other word, and on the
// screen. Their words are set big, so a longer text or a smaller screen shows here first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiDrawer.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/LeaderboardOverlay.h"
#include "platform/local/LocalAds.h"
#include "platform/local/OverlayLayer.h"
#include "tests/platform/PlatformTestSupport.h"

namespace bv {
namespace {

enum class Moment { Rewarded, RewardedEarned, Interstitial, InterstitialClose, FullLeaderboard, EmptyLeaderboard };
constexpr const char* kMomentNames[] = {"Rewarded", "RewardedEarned", "Interstitial", "InterstitialClose",
                                        "FullLeaderboard", "EmptyLeaderboard"};

struct LayoutCase {
    Moment moment;
    PixelSize screen;
};

std::string CaseName(const LayoutCase& c) {
    return std::string(kMomentNames[static_cast<int>(c.moment)]) + "_" + std::to_string(c.screen.w) + "x" +
           std::to_string(c.screen.h);
}
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << CaseName(c); }

std::string Show(const RectF& r) {
    std::ostringstream s;
    s << "[" << r.x << ".." << r.Right() << " x " << r.y << ".." << r.Top() << "]";
    return s.str();
}

bool Overlap(const RectF& a, const RectF& b) { return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top(); }
bool Inside(const RectF& inner, const RectF& outer) {
    return inner.x >= outer.x && inner.Right() <= outer.Right() && inner.y >= outer.y && inner.Top() <= outer.Top();
}

/// The canvas rectangle of a rectangle in the object's own units.
RectF OnCanvas(const SceneObject& o, const RectF& local) {
    const Transform2D world = Transform2D::Of(o);
    const Vec2 a = world.Apply({local.x, local.y}), b = world.Apply({local.Right(), local.Top()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

/// The printed text with its outline, where it lies on the canvas.
RectF PrintedRect(const Label& l) {
    const Vec2 size = l.PrintedSize();
    const RectF box = l.LocalRect();
    const float x = l.alignment == TextAlignment::Left    ? box.x
                    : l.alignment == TextAlignment::Right ? box.Right() - size.x
                                                          : box.x + (box.w - size.x) / 2;
    const float grow =
        l.effect == TextEffect::Outline
            ? std::max(l.effectDistance, static_cast<float>(Label::kLeastOutlinePixels) / UIRoot::Layout().pixelsPerUnit)
            : 0.0f;
    return OnCanvas(l.Object(), {x - grow, box.y + (box.h - size.y) / 2 - grow, size.x + 2 * grow, size.y + 2 * grow});
}

/// Where words may go on a picture: a rectangle of its art, in the art's pixels from the top left.
struct ArtArea {
    float artWidth, artHeight;
    float left, top, right, bottom;
};

// The ad card's stage, inside its gold frame and dashed rule.
constexpr ArtArea kAdStage{1000, 1500, 64, 64, 936, 1436};
// The leaderboard's parchment below its ribbon's tails, inside the dashed rule; and the ribbon's band.
constexpr ArtArea kBoardBody{900, 1560, 64, 395, 836, 1500};
constexpr ArtArea kBoardRibbon{900, 1560, 130, 210, 770, 350};
// A list row, right of its disc's rule; the ad's plate, right of its coin's.
constexpr ArtArea kBoardRow{760, 150, 121, 8, 750, 132};
constexpr ArtArea kAdPlate{800, 90, 99, 5, 794, 77};

RectF AreaOf(SceneObject& pictured, const ArtArea& a) {
    const RectF r = OnCanvas(pictured, pictured.GetComponent<Sprite>()->LocalRect());
    const float sx = r.w / a.artWidth, sy = r.h / a.artHeight;
    return {r.x + a.left * sx, r.Top() - a.bottom * sy, (a.right - a.left) * sx, (a.bottom - a.top) * sy};
}

void Collect(SceneObject& o, std::vector<Label*>& labels, std::vector<SceneObject*>& pips) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* l = o.GetComponent<Label>(); l && !l->text.empty() && l->color.a > 0) labels.push_back(l);
    if (o.name.rfind("AdClosePip", 0) == 0) pips.push_back(&o);
    for (auto& c : o.Children()) Collect(*c, labels, pips);
}

class OverlayLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OverlayLayoutTest, EveryWordLiesOnItsPartOfTheArtClearOfTheButtonsAndOfEachOther) {
    const LayoutCase& c = GetParam();
    test::StandInWorld w;
    NullRenderer renderer(c.screen);
    UiDrawer drawer(w.engine, renderer);  // the labels' printed sizes come from drawing
    LocalAds ads({}, &w.events);
    ads.Initialize();
    const bool ad = c.moment < Moment::FullLeaderboard;
    switch (c.moment) {
        case Moment::Rewarded:
        case Moment::RewardedEarned: ads.ShowRewardedVideo([](bool, std::string) {}); break;
        case Moment::Interstitial:
        case Moment::InterstitialClose: ads.ShowInterstitial(nullptr); break;
        case Moment::FullLeaderboard:
        case Moment::EmptyLeaderboard: {
            LeaderboardOverlay::Board board;
            board.leaderboard = "brimvault.floor.reached";
            if (c.moment == Moment::FullLeaderboard) {
                // The widest the words get: two-digit floors, and the rows the panel has room for.
                board.best = LeaderboardTable::Entry{board.leaderboard, 70, "2027-12-28 23:58:59"};
                for (std::size_t i = 0; i < LeaderboardOverlay::RowsShown; ++i)
                    board.recent.push_back({board.leaderboard, 68 - static_cast<int>(i), "2027-12-28 23:58:5" + std::to_string(i)});
            }
            LeaderboardOverlay::Create(OverlayLayer::Of(w.engine).Object(), board, 100);
            break;
        }
    }
    // Into the countdown, or past its end.
    w.Frames(c.moment == Moment::RewardedEarned ? 330 : c.moment == Moment::InterstitialClose ? 200 : 60);

    SceneObject* root = w.engine.Find(ad ? (c.moment < Moment::Interstitial ? "AdRewarded" : "AdInterstitial")
                                         : LeaderboardOverlay::ObjectName);
    ASSERT_NE(root, nullptr);
    SceneObject* panel = w.engine.Find(ad ? "AdPanel" : "LeaderboardPanel");
    SceneObject* close = w.engine.Find(ad ? AdOverlay::CloseButtonName : LeaderboardOverlay::CloseButtonName);
    ASSERT_NE(panel, nullptr);
    std::vector<Label*> labels;
    std::vector<SceneObject*> pips;
    Collect(*root, labels, pips);
    ASSERT_GE(labels.size(), 5u);
    EXPECT_EQ(!pips.empty(), c.moment == Moment::Interstitial) << "the ring shows until the close button does";
    EXPECT_EQ(close && close->ActiveInHierarchy(), c.moment != Moment::Interstitial);

    const CanvasLayout layout = UIRoot::Layout();
    const RectF canvas{-layout.canvasWidth / 2, -layout.canvasHeight / 2, layout.canvasWidth, layout.canvasHeight};
    const RectF card = OnCanvas(*panel, panel->GetComponent<Sprite>()->LocalRect());
    std::vector<RectF> buttons;
    if (close && close->ActiveInHierarchy()) buttons.push_back(OnCanvas(*close, close->GetComponent<Sprite>()->LocalRect()));
    for (SceneObject* pip : pips) buttons.push_back(OnCanvas(*pip, pip->GetComponent<Sprite>()->LocalRect()));
    for (const RectF& b : buttons) EXPECT_TRUE(Inside(b, canvas)) << Show(b) << " is off the screen " << Show(canvas);

    std::vector<RectF> placed;
    for (Label* l : labels) {
        const std::string& name = l->Object().name;
        SCOPED_TRACE(name + " \"" + l->text + "\"");
        ASSERT_GT(l->PrintedSize().y, 0.0f) << "never drawn";
        const RectF r = PrintedRect(*l);
        EXPECT_TRUE(Inside(r, canvas)) << Show(r) << " is off the screen " << Show(canvas);
        // The ad's countdown and the caption of its ring sit above the card, beside the close button.
        if (name == "AdCountdown" || name == "AdCloseCaption" || name == "AdCloseTimer") {
            EXPECT_FALSE(Overlap(r, card)) << Show(r) << " runs onto the card " << Show(card);
        } else {
            RectF area;
            if (name == "LeaderboardTitle") area = AreaOf(*panel, kBoardRibbon);
            else if (name == "RowScore" || name == "RowDate") area = AreaOf(*l->Object().Parent(), kBoardRow);
            else if (name == "AdCallToAction") area = AreaOf(*w.engine.Find("AdPlate"), kAdPlate);
            else area = AreaOf(*panel, ad ? kAdStage : kBoardBody);
            EXPECT_TRUE(Inside(r, area)) << Show(r) << " runs off its part of the art " << Show(area);
        }
        // The ring's figure stands in its middle, clear of the pips.
        for (const RectF& b : buttons) EXPECT_FALSE(Overlap(r, b)) << Show(r) << " runs under a button " << Show(b);
        for (const RectF& other : placed) EXPECT_FALSE(Overlap(r, other)) << Show(r) << " runs into " << Show(other);
        placed.push_back(r);
    }
}

std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> all;
    for (int m = 0; m <= static_cast<int>(Moment::EmptyLeaderboard); ++m)
        for (PixelSize s : {PixelSize{1080, 1920}, PixelSize{1125, 2436}, PixelSize{1440, 1920}, PixelSize{480, 800}})
            all.push_back({static_cast<Moment>(m), s});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAtEverySize, OverlayLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& c) { return CaseName(c.param); });

}  // namespace
}  // namespace bv
