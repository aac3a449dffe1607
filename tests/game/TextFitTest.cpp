// Every text the player reads fits where it is shown, in every language, on every screen size
// and at both text sizes: the real game (main scene, templates, the local stand-ins that draw
// the ad and leaderboard screens) is played to each of its screens and popups and drawn, and
// every label drawn is laid over its own rectangle as the label laid it out (the lines it
// broke its text into, in the font and pixel size it drew them):
//
// - no line prints wider than the label, and no glyph's ink reaches above or below it;
// - no ink falls off the screen;
// - every character has a glyph in the font that drew it (no empty boxes);
// - every template's every label with words was drawn at some moment of the walk, and any
//   template that no moment shows (a popup added later) is drawn on its own over the home
//   screen, so that nothing new escapes the walk unseen.
//
// One case per language and text size, each at the four screen sizes of the gallery.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/SavingWatch.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Json.h"
#include "engine/locale/Translator.h"
#include "engine/locale/Utf8.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontChoice.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UIRoot.h"
#include "platform/BuildSettings.h"
#include "support/OffscreenGame.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using test::OffscreenGame;

const fs::path kAssets = BV_ASSET_DIR;

// Rounding of the drawn pixels: a label may be this much over, in output pixels.
constexpr float kSlackPixels = 1.0f;

// ---- where a label's ink lands -----------------------------------------------------------

/// The ink of a label's printed text in the label's own units, as the label places the
/// picture of its lines (aligned in its rectangle, centred vertically).
struct Ink {
    RectF box;          // the printed lines: widest line by the ink's height
    float pictureH = 0;  // the height of the picture those lines make, by the font's metrics
};

Ink InkOf(const Label& label, float ppu) {
    TTF_Font* font = FontCache::Get(label.PrintedFont(), label.PrintedPixelSize());
    Ink ink;
    if (!font) return ink;
    std::vector<std::string> lines;
    std::stringstream in(label.PrintedLines());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const int ascent = TTF_FontAscent(font), skip = TTF_FontLineSkip(font);
    int widest = 0;
    float top = -1e9f, bottom = 1e9f;  // pixels below the picture's top edge, y down
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int w = 0, h = 0;
        if (!lines[i].empty() && TTF_SizeUTF8(font, lines[i].c_str(), &w, &h) == 0) widest = std::max(widest, w);
        const float baseline = static_cast<float>(static_cast<int>(i) * skip + ascent);
        for (std::size_t at = 0; at < lines[i].size();) {
            const char32_t c = NextCodepoint(lines[i], at);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (c == U' ' || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
            top = std::max(top, -(baseline - static_cast<float>(maxy)));
            bottom = std::min(bottom, -(baseline - static_cast<float>(miny)));
        }
    }
    // As SDL_ttf makes the picture: a line's height, and the skip for every further line.
    ink.pictureH = static_cast<float>(TTF_FontHeight(font) + static_cast<int>(lines.size() - 1) * skip) / ppu;
    const RectF rect = label.LocalRect();
    const float w = static_cast<float>(widest) / ppu;
    const float x = label.alignment == TextAlignment::Left    ? rect.x
                    : label.alignment == TextAlignment::Right ? rect.Right() - w
                                                              : rect.x + (rect.w - w) * 0.5f;
    const float pictureTop = rect.y + (rect.h + label.PrintedSize().y) * 0.5f;
    if (top < -1e8f) top = bottom = 0;
    ink.box = {x, pictureTop + bottom / ppu, w, (top - bottom) / ppu};
    return ink;
}

std::string OneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', '|');
    return s;
}

// ---- the walk ----------------------------------------------------------------------------

struct FitCase {
    Language language;
    TextSize size;
};

std::string CaseName(const FitCase& c) {
    return std::string(CodeOf(c.language)) + (c.size == TextSize::Large ? "_large" : "_normal");
}

class TextFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        Translator::Speak(GetParam().language, [](const std::string& file) { return test::ReadWholeFile(kAssets / file); });
        ASSERT_EQ(Translator::Current(), GetParam().language);
        Presentation::SetText(GetParam().size);
    }
    void TearDown() override {
        Presentation::SetText(TextSize::Normal);
        Translator::Speak(Language::English, Catalogue());
    }

    /// Draws the frame and checks every label drawn in it.
    void Check(OffscreenGame& game, const std::string& moment) {
        game.Draw();
        const CanvasLayout layout = UIRoot::Layout();
        for (Label* l : game.Labels()) {
            if (!l->IsLive() || l->color.a <= 0 || l->text.find_first_not_of(" \n") == std::string::npos) continue;
            const Transform2D world = Transform2D::Of(l->Object());
            if (world.scale.x == 0.0f || world.scale.y == 0.0f) continue;
            Check(*l, world, layout, moment);
        }
    }

    void Check(const Label& l, const Transform2D& world, const CanvasLayout& layout, const std::string& moment) {
        const std::string where = CaseName(GetParam()) + " " + std::to_string(layout.output.w) + "x" +
                                  std::to_string(layout.output.h) + ", " + moment + ": " + l.Object().Path() + " \"" +
                                  OneLine(l.text) + "\"";
        ++checked_;
        shown_.insert(l.Object().Path());
        if (l.PrintedLines().empty()) {
            ADD_FAILURE() << where << " drew nothing";
            return;
        }
        TTF_Font* font = FontCache::Get(l.PrintedFont(), l.PrintedPixelSize());
        EXPECT_TRUE(ProvidesAll(font, l.text)) << where << " has a character that " << fs::path(l.PrintedFont()).filename() << " lacks";

        const float ppu = layout.pixelsPerUnit, slack = kSlackPixels / ppu;
        const Ink ink = InkOf(l, ppu);
        // The picture's height as the label drew it: the lines are where this test reads them.
        ASSERT_NEAR(ink.pictureH, l.PrintedSize().y, 1.5f / ppu) << where << ": the lines are not laid out as SDL_ttf lays them";
        const RectF rect = l.LocalRect();
        const bool fits = ink.box.w <= rect.w + slack && ink.box.Right() <= rect.Right() + slack && ink.box.x >= rect.x - slack &&
                          ink.box.y >= rect.y - slack && ink.box.y + ink.box.h <= rect.y + rect.h + slack;
        EXPECT_TRUE(fits) << where << " (" << OneLine(l.PrintedLines()) << ") overflows its " << rect.w << " x " << rect.h
                          << " label: ink " << ink.box.w << " x " << ink.box.h << " from y " << ink.box.y << " (label from "
                          << rect.y << ")";
        bool onScreen = true;
        for (Vec2 corner : {Vec2{ink.box.x, ink.box.y}, Vec2{ink.box.Right(), ink.box.y + ink.box.h}}) {
            const Vec2 p = world.Apply(corner);
            onScreen = onScreen && std::abs(p.x) <= layout.canvasWidth / 2 + slack && std::abs(p.y) <= layout.canvasHeight / 2 + slack;
        }
        EXPECT_TRUE(onScreen) << where << " is cut by the edge of the screen";
    }

    // One walk of the game at one screen size: every screen and popup, each checked.
    void Walk(PixelSize size);
    void DrawUnshownTemplates(PixelSize size);

    int checked_ = 0;
    std::set<std::string> shown_;  // the objects of the labels checked
};

void TextFitTest::Walk(PixelSize size) {
    {
        // Figures as wide as a player's game writes them: the top floor, two-digit stocks.
        OffscreenGame game(size, {{"Floor", 70}, {"DoubleDice", 98}, {"TripleDice", 98}});
        game.Seconds(2.2);
        Check(game, "home");
        game.Tap("ShopBtn");
        game.Seconds(1);
        Check(game, "shop");
        game.Tap("DoubleDiceX3Btn");
        game.Seconds(1.3);
        Check(game, "rewarded ad");
        game.Seconds(4.5);
        Check(game, "rewarded ad earned");
        game.Tap("AdClose");
        game.Seconds(1.3);
        Check(game, "shop after the grant");
        game.Seconds(1);
        game.Tap("TripleDiceX3Btn");
        game.Seconds(6);
        game.Tap("AdClose");
        game.Seconds(1.3);
        Check(game, "shop after the gold grant");
        game.Seconds(1);
        game.Tap("ShopCloseBtn");
        game.Seconds(1);
        // A board as full as it shows.
        game.Games().Authenticate([](bool) {});
        game.Seconds(0.5);
        for (int floor : {68, 69}) game.Games().ReportScore(floor, BuildSettings::Current().leaderboardId, nullptr);
        game.Seconds(0.5);
        game.Tap("RankBtn");
        ASSERT_TRUE(game.RunUntil([&] { return game.Games().Overlay() != nullptr; }, 5)) << "no leaderboard";
        SceneObject* board = game.GetEngine().Find("LeaderboardContent");
        EXPECT_TRUE(board && board->FindChild("Row3")) << "the board holds fewer reports than it can show";
        game.Seconds(0.8);
        Check(game, "leaderboard");
        game.Tap("LeaderboardClose");
        game.Seconds(1);
        // What a player whose progress cannot be saved is told.
        SavingWatch::ShowNotice(game.GetEngine());
        Check(game, "saving notice");
    }
    {
        // A new player's first floor: the hint, then a game over with the continue offer.
        OffscreenGame game(size, {});
        game.Seconds(2.2);
        test::ToGameOver(game);
        if (HasFatalFailure()) return;
        Check(game, "game over");
    }
    {
        // Floor 10, a boss, with gold dice: a volley, its figures and its total, then cleared and
        // the interstitial of the run's first next floor.
        OffscreenGame game(size, {{"Floor", 10}, {"TripleDice", 5}, {"CurDiceType", 2}});
        game.Seconds(2.2);
        test::ToRolling(game);
        if (HasFatalFailure()) return;
        Check(game, "boss floor, tumbling");
        game.Tap("DicePan");
        game.Seconds(0.4);
        Check(game, "roll total");
        if (SceneObject* o = game.GetEngine().Find("RollTotal"); Label* total = o ? o->GetComponent<Label>() : nullptr) {
            // The widest total a roll writes: three gold sixes.
            total->text = "6 + 6 + 6 = " + TrN("{0} DAMAGE", "{0} DAMAGE", 18 * Monster::DamagePerHit);
            game.Seconds(0.02);  // a frame to make room for it
            Check(game, "the widest roll total");
        }
        game.Seconds(1.6);
        Check(game, "hit figures");
        game.MonsterOf().HP = 10;
        ASSERT_TRUE(game.RunUntil([&] { return game.Layer().PopupNextFloor->localScale.x == 1.0f; }, 30)) << "no floor-cleared popup";
        Check(game, "floor cleared");
        game.Seconds(1);
        game.Tap("NextFloorBtn");
        game.Seconds(1);
        Check(game, "interstitial");
        game.Seconds(3.5);
        Check(game, "interstitial, closable");
    }
    {
        OffscreenGame game(size, {{"Floor", 70}});
        game.Seconds(2.2);
        test::ToFloorCleared(game);
        if (HasFatalFailure()) return;
        Check(game, "tower conquered");
    }
    DrawUnshownTemplates(size);
}

/// The object paths, from the template's root as instantiated, of its labels that carry words.
void LabelsOf(const Json& j, const std::string& here, std::vector<std::string>& out) {
    for (const Json& c : j.value("components", Json::array()))
        if (c.value("type", "") == "Label" && c.value("text", "").find_first_not_of(" \n") != std::string::npos) out.push_back(here);
    for (const Json& child : j.value("children", Json::array())) LabelsOf(child, here + "/" + child.value("name", ""), out);
}

void TextFitTest::DrawUnshownTemplates(PixelSize size) {
    for (const auto& f : fs::directory_iterator(kAssets / "templates")) {
        const Json j = Json::parse(test::ReadWholeFile(f.path()));
        const std::string root = f.path().stem().string() + "(Clone)";
        std::vector<std::string> labels;
        LabelsOf(j, root, labels);
        const bool seen = std::any_of(shown_.begin(), shown_.end(), [&](const std::string& p) {
            return p.find("/" + root + "/") != std::string::npos;
        });
        if (!labels.empty() && !seen) {
            OffscreenGame game(size, {});
            game.Seconds(2.2);
            game.World().Loader().Instantiate(f.path().stem().string(), *GameManager::Instance()->LayerPanel);
            game.Seconds(1);
            Check(game, f.path().filename().string() + " on its own");
        }
        for (const std::string& label : labels) {
            const bool drawn = std::any_of(shown_.begin(), shown_.end(), [&](const std::string& p) {
                return p.size() >= label.size() + 1 && p.compare(p.size() - label.size() - 1, std::string::npos, "/" + label) == 0;
            });
            EXPECT_TRUE(drawn) << f.path().filename().string() << ": " << label << " was never drawn: show it at a moment of the walk";
        }
    }
}

TEST_P(TextFitTest, EveryTextFitsItsLabelOnEveryScreenAtEverySize) {
    for (PixelSize size : {PixelSize{1080, 1920}, PixelSize{1125, 2436}, PixelSize{1440, 1920}, PixelSize{480, 800}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Walk(size);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(checked_, 200) << "too few labels measured: a moment was not reached";
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> all;
    for (Language language : kLanguages)
        for (TextSize size : {TextSize::Normal, TextSize::Large}) all.push_back({language, size});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguageAtBothTextSizes, TextFitTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FitCase>& c) { return CaseName(c.param); });

}  // namespace
}  // namespace bv
