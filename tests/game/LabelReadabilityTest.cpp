// Every text a player reads must stand out from what is drawn right around it and be big
// enough to read on a phone. Each screen of the real game (the main scene, the real
// templates and the local stand-ins of the ads and games services, which draw the ad and
// leaderboard screens) is drawn offscreen at each screen size, and every visible label on it
// is measured from the pixels:
//
// - Where a label's fill lands: the label is drawn once more with its fill in the opposite
//   colour; how much a pixel changes is how much of the fill it shows (1 inside the glyphs,
//   less on their smoothed edges, nothing where something covers the label). A label that
//   shows nowhere at more than half strength (under a dimmed backdrop, under an ad, off the
//   screen) is not one the player reads at that moment, and is left out.
// - Contrast: the fill as drawn (the pixels the fill covers fully) against the ring of pixels
//   right around the glyphs (no fill in them, next to a pixel at least half filled): the
//   outline there, or the ground where the label has none. A pixel's contrast is the
//   relative-luminance ratio of the two colours; the label's is the one that nine in ten ring
//   pixels reach or beat, which an outline thinned by smoothing or a patch of ground as light
//   as the fill cannot hide behind. At least 4.5:1.
// - Height: the height of a capital "H" in the label's font at the size the label draws it,
//   times its scale on the screen: at least 32 pixels at 1080 x 1920, in proportion to the
//   canvas's scale at other sizes (13.3 pixels at 480 x 800). The banner ad alone is held to
//   the contrast only: it is the standard low strip of the ad services, whose creative has no
//   room for text of that size; the full-screen ads and the leaderboard are held to both.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/World.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/FontCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiDrawer.h"
#include "game/play/Confetti.h"
#include "platform/local/AdBanner.h"
#include "platform/local/OverlayLayer.h"
#include "support/OffscreenGame.h"
#include "tests/game/ContrastRatio.h"

namespace bv {
namespace {

constexpr double kLeastContrast = 4.5;
constexpr double kLeastCapPixelsAt1920 = 32;

// ---- colour arithmetic ------------------------------------------------------------------

/// The luminance of a pixel given in bytes.
double PixelLuminance(double r, double g, double b) { return test::Luminance(r / 255.0, g / 255.0, b / 255.0); }

// ---- the output's pixels ----------------------------------------------------------------

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Pixels ReadOutput(SdlRenderer& renderer) {
    Pixels p;
    SDL_RenderFlush(renderer.Native());
    SDL_GetRendererOutputSize(renderer.Native(), &p.w, &p.h);
    p.rgba.resize(static_cast<std::size_t>(p.w) * p.h * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.w * 4), 0)
        << SDL_GetError();
    return p;
}

// ---- one label, measured ----------------------------------------------------------------

struct Reading {
    std::string label;  // the object's path
    std::string text;
    bool shown = false;
    double contrast = 0;
    double capPixels = 0;
    double leastCapPixels = 0;  // the height rule at this screen's scale
};

std::string OneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

/// The height of a capital H in the label's font at its drawn pixel size.
double CapPixels(const std::string& font, int pixelSize) {
    TTF_Font* f = FontCache::Get(font, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return maxy - miny;
}

/// The fill's share of each pixel, from the frame as it is and the frame with the fill in
/// another colour.
std::vector<float> FillCoverage(const Pixels& shown, const Pixels& swapped, const std::uint8_t fill[3],
                                const std::uint8_t other[3]) {
    int channel = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(fill[c] - other[c]) > std::abs(fill[channel] - other[channel])) channel = c;
    const float span = static_cast<float>(std::abs(fill[channel] - other[channel]));
    std::vector<float> cover(static_cast<std::size_t>(shown.w) * shown.h, 0.0f);
    for (std::size_t i = 0; i < cover.size(); ++i)
        cover[i] = static_cast<float>(std::abs(shown.rgba[i * 4 + channel] - swapped.rgba[i * 4 + channel])) / span;
    return cover;
}

Reading Measure(const Pixels& shown, const Pixels& swapped, const Label& label, const std::string& font, float ppu) {
    Reading r;
    r.label = label.Object().Path();
    r.text = OneLine(label.text);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const std::uint8_t fill[3] = {byte(label.color.r), byte(label.color.g), byte(label.color.b)};
    const std::uint8_t other[3] = {static_cast<std::uint8_t>(fill[0] < 128 ? 255 : 0),
                                   static_cast<std::uint8_t>(fill[1] < 128 ? 255 : 0),
                                   static_cast<std::uint8_t>(fill[2] < 128 ? 255 : 0)};
    const std::vector<float> cover = FillCoverage(shown, swapped, fill, other);
    const float most = *std::max_element(cover.begin(), cover.end());
    if (most < 0.5f) return r;
    r.shown = true;

    // The fill as drawn, where it covers its pixels fully.
    double sum[3] = {0, 0, 0};
    int full = 0;
    const float fullAbove = std::min(0.9f, most * 0.95f);
    std::vector<double> ring;
    for (int y = 0; y < shown.h; ++y) {
        for (int x = 0; x < shown.w; ++x) {
            const float c = cover[static_cast<std::size_t>(y) * shown.w + x];
            const std::uint8_t* p = shown.At(x, y);
            if (c >= fullAbove) {
                for (int k = 0; k < 3; ++k) sum[k] += p[k];
                ++full;
                continue;
            }
            if (c > 0.1f) continue;
            bool beside = false;
            for (int dy = -1; dy <= 1 && !beside; ++dy)
                for (int dx = -1; dx <= 1 && !beside; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    beside = nx >= 0 && ny >= 0 && nx < shown.w && ny < shown.h &&
                             cover[static_cast<std::size_t>(ny) * shown.w + nx] >= 0.5f;
                }
            if (beside) ring.push_back(PixelLuminance(p[0], p[1], p[2]));
        }
    }
    const double fillLuminance = PixelLuminance(sum[0] / full, sum[1] / full, sum[2] / full);
    std::vector<double> ratios;
    ratios.reserve(ring.size());
    for (double l : ring) ratios.push_back(test::ContrastOfLuminances(fillLuminance, l));
    std::sort(ratios.begin(), ratios.end());
    r.contrast = ratios.empty() ? 0 : ratios[ratios.size() / 10];

    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.fontSize) * ppu)));
    r.capPixels = CapPixels(font, pixelSize) * std::abs(Transform2D::Of(label.Object()).scale.y);
    r.leastCapPixels = kLeastCapPixelsAt1920 * ppu;
    return r;
}

// ---- the game, drawn offscreen -------------------------------------------------------------

using test::OffscreenGame;

/// Every label drawn with text, measured on the frame as it stands.
std::vector<Reading> ReadLabels(OffscreenGame& game) {
    World& world = game.World();
    UiDrawer& drawer = *world.Drawer();
    SdlRenderer& renderer = *world.Drawn();
    game.Draw();
    const Pixels shown = ReadOutput(renderer);
    const std::string font = world.Assets().FontPath().string();
    const float ppu = UIRoot::Layout().pixelsPerUnit;
    std::vector<Reading> readings;
    for (Label* label : game.GetEngine().FindComponents<Label>()) {
        if (label->text.find_first_not_of(" \n") == std::string::npos || label->color.a <= 0) continue;
        const Color kept = label->color;
        label->color = {kept.r < 0.5f ? 1.0f : 0.0f, kept.g < 0.5f ? 1.0f : 0.0f, kept.b < 0.5f ? 1.0f : 0.0f, kept.a};
        drawer.DrawFrame();
        const Pixels swapped = ReadOutput(renderer);
        label->color = kept;
        drawer.DrawFrame();
        readings.push_back(Measure(shown, swapped, *label, font, ppu));
    }
    return readings;
}

// ---- the screens ---------------------------------------------------------------------------

struct Screen {
    const char* name;
    std::vector<std::pair<std::string, int>> saved;
    /// From the home screen, shown and settled, to the moment measured.
    std::function<void(OffscreenGame&)> reach;
    /// Labels (object names) the moment must show: the screen was reached, and they are read.
    std::vector<std::string> showing;
};

using test::ToFadedIn;
using test::ToGameOver;
using test::ToInterstitial;
using test::ToRewardedAd;
using test::ToRolling;

void ToFloorCleared(OffscreenGame& game) {
    test::ToFloorCleared(game);
    if (::testing::Test::HasFatalFailure()) return;
    // Read once the celebration has settled: where its random pieces happen to fly over the
    // words is no matter of the words' colours.
    Confetti* confetti = game.Find<Confetti>();
    ASSERT_TRUE(confetti && game.RunUntil([&] { return confetti->Live() == 0; }, 15)) << "the confetti never settled";
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"Home", {}, [](OffscreenGame&) {}, {"TitleLabel"}},
        {"Shop", {}, [](OffscreenGame& g) {
             g.Tap("ShopBtn");
             g.Seconds(1);
         }, {"Title", "Caption", "DoubleDiceX3Label", "Stock"}},
        {"Settings", {}, [](OffscreenGame& g) {
             g.Tap("SettingsBtn");
             g.Seconds(0.5);
         }, {"Title", "MusicCaption", "Caption", "LanguageName", "TextSizeValue"}},
        {"SettingsOverPlay", {}, [](OffscreenGame& g) {
             ToRolling(g);
             g.Tap("SettingsBtn");
             g.Seconds(0.5);
         }, {"Title", "EffectsCaption", "LanguageCaption"}},
        {"Leaderboard", {{"Floor", 12}},
         [](OffscreenGame& g) {
             g.Tap("RankBtn");
             ASSERT_TRUE(g.RunUntil([&] { return g.Games().Overlay() != nullptr; }, 5)) << "no leaderboard";
             g.Seconds(0.8);
         },
         {"LeaderboardTitle", "BestScore", "RowScore"}},
        {"RewardedAd", {}, ToRewardedAd, {"AdHeadline", "AdCountdown"}},
        {"RewardedAdEarned", {}, [](OffscreenGame& g) {
             ToRewardedAd(g);
             g.Seconds(4.5);
         }, {"AdHeadline"}},
        {"PlayIdle", {}, ToFadedIn,
         {"RemainRollCountLabel", "RemainSilverDiceLabel", "RemainGoldDiceLabel", "HpFigure", "BannerTitle"}},
        {"PlayTumbling", {}, ToRolling, {"RemainRollCountLabel", "WatchADLabel", "HpFigure"}},
        {"PlayBossFloor", {{"Floor", 10}}, ToRolling, {"BossTagLabel", "HpFigure"}},
        {"PlayRollFlourish", {{"DoubleDice", 5}, {"CurDiceType", 1}},
         [](OffscreenGame& g) {
             ToRolling(g);
             g.Tap("DicePan");
             g.Seconds(0.35);
         },
         {"RollTotal", "HpFigure"}},
        {"FloorCleared", {}, ToFloorCleared, {"NFTitle", "NextFloorLabel"}},
        {"Interstitial", {}, ToInterstitial, {"AdHeadline", "AdCloseCaption"}},
        {"InterstitialClose", {}, [](OffscreenGame& g) {
             ToInterstitial(g);
             g.Seconds(3.5);
         }, {"AdHeadline"}},
        {"TowerConquered", {{"Floor", 70}}, ToFloorCleared, {"NFConquestTitle", "NextFloorLabel"}},
        {"GameOver", {}, ToGameOver, {"GOTitle", "GOCaption", "ContinueLabel", "ContinueCaption"}},
    };
    return screens;
}

const std::vector<PixelSize>& Sizes() {
    static const std::vector<PixelSize> sizes = {{1080, 1920}, {1125, 2436}, {1440, 1920}, {480, 800}};
    return sizes;
}

std::string NameOf(const Reading& r) { return r.label.substr(r.label.rfind('/') + 1); }

/// One screen at one size.
struct Case {
    std::size_t screen;
    PixelSize size;
};

std::string CaseName(const Case& c) {
    return std::string(Screens()[c.screen].name) + "_" + std::to_string(c.size.w) + "x" + std::to_string(c.size.h);
}
void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> Cases() {
    std::vector<Case> all;
    for (std::size_t screen = 0; screen < Screens().size(); ++screen)
        for (PixelSize size : Sizes()) all.push_back({screen, size});
    return all;
}

class LabelReadabilityTest : public ::testing::TestWithParam<Case> {};

TEST_P(LabelReadabilityTest, EveryLabelShownStandsOutFromWhatSurroundsItAndIsTallEnough) {
    const PixelSize size = GetParam().size;
    const Screen& screen = Screens()[GetParam().screen];
    OffscreenGame game(size, screen.saved);
    game.Seconds(2.2);  // the home screen, faded in
    screen.reach(game);
    if (HasFatalFailure()) return;
    const std::vector<Reading> readings = ReadLabels(game);

    for (const std::string& name : screen.showing) {
        const bool shown = std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.shown && NameOf(r) == name; });
        EXPECT_TRUE(shown) << name << " is not shown: the moment was not reached";
    }
    const bool table = std::getenv("BV_LABEL_TABLE") != nullptr;
    for (const Reading& r : readings) {
        if (table)
            std::printf("LABEL\t%s\t%dx%d\t%s\t\"%s\"\t%s\t%.2f\t%.1f/%.1f\n", screen.name, size.w, size.h, NameOf(r).c_str(),
                        r.text.c_str(), r.shown ? "shown" : "hidden", r.contrast, r.capPixels, r.leastCapPixels);
        if (!r.shown) continue;
        EXPECT_GE(r.contrast, kLeastContrast) << r.label << " \"" << r.text << "\" stands out too little";
        // The banner strip's creative is the ad service's fixed low format: too low for words
        // of this size, as every banner of its kind is.
        if (r.label.rfind(std::string(OverlayLayer::ObjectName) + "/" + AdBanner::ObjectName + "/", 0) == 0) continue;
        EXPECT_GE(r.capPixels, r.leastCapPixels) << r.label << " \"" << r.text << "\" is drawn too small";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAtEverySize, LabelReadabilityTest,
                         ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return CaseName(c.param); });

}  // namespace
}  // namespace bv
