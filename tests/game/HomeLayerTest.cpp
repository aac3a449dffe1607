/*
 * Checks the home screen by running it in a scene and reading back what it shows, stores and asks
 * of the fake services. A HomeTestScene takes its saved keys and screen size up front and runs two
 * frames in its constructor, so the screen is already up when a test body begins. Tests then press
 * buttons or the back key and step time with Frames, because slides and sounds move on only as
 * frames run. SwitchPicture and ViewOf turn the widgets into plain values to compare. The conquest
 * tests play a floor in a PlayTestScene, since the count they follow is earned there and shown at
 * home.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/FontCache.h"
#include "engine/tween/Tweener.h"
#include "game/home/TowerProgress.h"
#include "tests/game/ContrastRatio.h"
#include "tests/game/HomeTestScene.h"
#include "tests/game/PlayTestScene.h"

namespace bv {
namespace {

using testing_home::HomeTestScene;
using testing_home::SceneOptions;

/// Local positions of the home template's direct children, as saved in the file.
std::map<std::string, Vec3> TemplatePositions() {
    std::ifstream in(std::string(BV_ASSET_DIR) + "/templates/HomeLayer.json");
    // Parsing throws on a missing or broken file, so a bad path fails the test instead of giving
    // an empty map that the notch loop would pass without checking anything.
    const auto j = nlohmann::json::parse(in);
    std::map<std::string, Vec3> out;
    for (auto& child : j.at("children")) {
        Vec3 p;
        // The contains check has to come first: operator[] on a const json object may not be asked
        // for a key that is absent.
        if (child.contains("position")) p = {child["position"][0], child["position"][1], child["position"][2]};
        out[child.at("name").get<std::string>()] = p;
    }
    return out;
}

std::string SpriteOf(SceneObject& o) { return o.GetComponent<Sprite>()->spriteName; }

/// The picture a switch shows, checked to be the same in every button state.
std::string SwitchPicture(SceneObject& o) {
    // The Sprite holds what is on screen now and the Button holds a name for each state. Comparing
    // all four catches a toggle that changes the picture but leaves one state with the old name.
    const std::string shown = SpriteOf(o);
    auto* b = o.GetComponent<Button>();
    EXPECT_EQ(b->normalSprite, shown) << o.name;
    EXPECT_EQ(b->hoverSprite, shown) << o.name;
    EXPECT_EQ(b->pressedSprite, shown) << o.name;
    EXPECT_EQ(b->disabledSprite, shown) << o.name;
    return shown;
}

TEST(HomeLayerStartTest, ShowsBannerPlacesBackgroundAndBindsTheThreeButtons) {
    HomeTestScene s;
    ASSERT_NE(s.HomeRoot(), nullptr);
    ASSERT_EQ(s.ads.banners.size(), 1u);
    EXPECT_EQ(s.ads.banners[0].first, BannerSize::Standard);
    EXPECT_EQ(s.ads.banners[0].second, BannerPosition::Bottom);
    // HomeTestScene leaves the background at (12, -340, 0), so zero here means the home screen
    // moved it.
    EXPECT_EQ(s.gm->BG->localPosition, (Vec3{0, 0, 0}));

    // Each button has exactly one handler, on the home screen, which passes it on to the flow.
    const std::pair<const char*, const char*> bound[] = {
        {"PlayBtn", "OnClickGameplay"}, {"ShopBtn", "OnClickShop"}, {"RankBtn", "OnClickRank"}};
    for (auto [button, handler] : bound) {
        auto& onClick = s.HomeRoot()->FindChild(button)->GetComponent<Button>()->onClick;
        // Stops the test before onClick[0] is read from an empty list.
        ASSERT_EQ(onClick.size(), 1u) << button;
        EXPECT_EQ(onClick[0].target.Get(), &s.Home()) << button;
        EXPECT_EQ(onClick[0].handler, handler) << button;
    }

    // And they reach the game manager when pressed.
    s.Press("Home/RankBtn");
    EXPECT_EQ(s.games.activated, 1);
    EXPECT_EQ(s.games.authenticateCalls, 1);
    s.Press("Home/ShopBtn");
    EXPECT_NE(s.ShopRoot(), nullptr);
}

TEST(HomeLayerStartTest, NoBannerWhenNoneIsAvailable) {
    HomeTestScene s({.bannerAvailable = false});
    ASSERT_NE(s.HomeRoot(), nullptr);
    EXPECT_TRUE(s.ads.banners.empty());
}

TEST(HomeLayerStartTest, AFreshHomeScreenStopsTheRollingSound) {
    HomeTestScene s;
    s.sound->PlaySFX("dice_roll");
    s.Frames(1);
    // Without this check the final zero would also pass if the sound had never started.
    ASSERT_EQ(s.Sounding("dice_roll"), 1);
    s.gm->SetGameState(GameStateType::HOME);  // back from a play screen
    s.Frames(2);
    EXPECT_EQ(s.Sounding("dice_roll"), 0);
}

struct NotchCase {
    PixelSize screen;
    bool notch;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of NotchCase.
void PrintTo(const NotchCase& c, std::ostream* os) { *os << c.screen.w << "x" << c.screen.h; }

class HomeLayerNotchTest : public ::testing::TestWithParam<NotchCase> {};

// Compares each direct child of the template with its saved position, so a control that moves by
// mistake fails as surely as one that stays put. On a notch screen a listed button saved at y =
// -300 is expected at -220, with x and z unchanged.
TEST_P(HomeLayerNotchTest, OnlyTheButtonsAtTheBottomMoveUp) {
    HomeTestScene s({.screen = GetParam().screen});
    ASSERT_EQ(ScreenManager::Instance()->IsNotchScreen(), GetParam().notch);
    const float shift = GetParam().notch ? 80.0f : 0.0f;
    for (auto& [name, saved] : TemplatePositions()) {
        // A button added to the template that also rises on notch screens has to be named here, or
        // its old position is expected.
        const bool moves = name == "ShopBtn" || name == "RankBtn" || name == "SoundBtn" || name == "VibrationBtn" ||
                           name == "SettingsBtn";
        const Vec3 expected{saved.x, saved.y + (moves ? shift : 0.0f), saved.z};
        EXPECT_EQ(s.HomeRoot()->FindChild(name)->localPosition, expected) << name;
    }
}

// 1080x2280 is much taller than 16:9 (2.11 against 1.78) and still expects no notch, so a tall
// screen alone must not lift the buttons.
INSTANTIATE_TEST_SUITE_P(Screens, HomeLayerNotchTest,
                         ::testing::Values(NotchCase{{1080, 1920}, false}, NotchCase{{1125, 2436}, true},
                                           NotchCase{{1080, 2280}, false}),
                         [](const ::testing::TestParamInfo<NotchCase>& p) {
                             return std::to_string(p.param.screen.w) + "x" + std::to_string(p.param.screen.h);
                         });

// The key serves both as the store key and as the test's name suffix, so it must be unique and
// made of letters, digits or underscores.
struct SwitchCase {
    const char* button;
    const char* key;
    Switch which;
    const char* onPicture;
    const char* offPicture;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.key; }

class HomeLayerSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(HomeLayerSwitchTest, EachPressFlipsStoresAndShowsItSilently) {
    const SwitchCase& c = GetParam();
    HomeTestScene s;
    SceneObject& sw = *s.HomeRoot()->FindChild(c.button);
    ASSERT_TRUE(s.gm->PlayerProgress().IsOn(c.which));
    EXPECT_EQ(SwitchPicture(sw), c.onPicture);

    s.Press(sw);
    EXPECT_FALSE(s.gm->PlayerProgress().IsOn(c.which));
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(s.store.GetInt(c.key, -1), 0);
    EXPECT_EQ(SwitchPicture(sw), c.offPicture);

    s.Press(sw);
    EXPECT_TRUE(s.gm->PlayerProgress().IsOn(c.which));
    EXPECT_EQ(s.store.GetInt(c.key, -1), 1);
    EXPECT_EQ(SwitchPicture(sw), c.onPicture);

    // In the SoundBtn case the second press has just turned sound back on, so this silence does
    // not come from muting.
    EXPECT_EQ(s.Sounding("click"), 0);
}

// The two blocks keep the scenes apart in time: the first is destroyed before the second opens the
// same file, so the choice can reach the second only through the store.
TEST_P(HomeLayerSwitchTest, TheChoiceSurvivesARestart) {
    const SwitchCase& c = GetParam();
    const auto file = HomeTestScene::NewStoreFile();
    {
        HomeTestScene first({.storeFile = file});
        first.Press(*first.HomeRoot()->FindChild(c.button));
    }
    {
        HomeTestScene second({.storeFile = file});
        EXPECT_FALSE(second.gm->PlayerProgress().IsOn(c.which));
        EXPECT_EQ(SwitchPicture(*second.HomeRoot()->FindChild(c.button)), c.offPicture);
    }
    // The error_code overload does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

INSTANTIATE_TEST_SUITE_P(Switches, HomeLayerSwitchTest,
                         ::testing::Values(SwitchCase{"SoundBtn", "SoundOn", Switch::Sound, "btn_sound_on",
                                                      "btn_sound_off"},
                                           SwitchCase{"VibrationBtn", "VibrationOn", Switch::Vibration,
                                                      "btn_viberation_on", "btn_viberation_off"}),
                         [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.key); });

// The stored 2 is there because not every non-zero value means on.
TEST(HomeLayerSwitchStateTest, StoredOffStatesShowTheOffPictures) {
    HomeTestScene s({.saved = {{"SoundOn", 0}, {"VibrationOn", 2}}});
    EXPECT_EQ(SwitchPicture(*s.HomeRoot()->FindChild("SoundBtn")), "btn_sound_off");
    EXPECT_EQ(SwitchPicture(*s.HomeRoot()->FindChild("VibrationBtn")), "btn_viberation_off");
}

TEST(HomeLayerBackKeyTest, ClosesAnOpenShopFirstAndQuitsOnTheNextPress) {
    HomeTestScene s;
    s.Press("Home/ShopBtn");
    ASSERT_NE(s.ShopRoot(), nullptr);
    s.Frames(6);  // let the shop button's click end

    s.Back();
    EXPECT_EQ(s.Sounding("click"), 1);
    EXPECT_EQ(s.ShopRoot(), nullptr);
    EXPECT_FALSE(s.engine.QuitRequested());
    EXPECT_NE(s.HomeRoot(), nullptr);

    // Lets the first press's click end, so that the single click counted below belongs to the
    // second press.
    s.Frames(6);
    s.Back();
    EXPECT_EQ(s.Sounding("click"), 1);
    EXPECT_TRUE(s.engine.QuitRequested());
}

TEST(HomeLayerBackKeyTest, NothingHappensWithoutTheKey) {
    HomeTestScene s;
    s.Frames(30);
    EXPECT_FALSE(s.engine.QuitRequested());
    EXPECT_EQ(s.Sounding("click"), 0);
}

TEST(HomeLayerBackKeyTest, WithSoundOffTheKeyStillWorksInSilence) {
    HomeTestScene s({.saved = {{"SoundOn", 0}}});
    s.Press("Home/ShopBtn");
    ASSERT_NE(s.ShopRoot(), nullptr);
    s.Back();
    EXPECT_EQ(s.ShopRoot(), nullptr);
    // With sound off there is no click to wait out, so the second press can follow at once.
    s.Back();
    EXPECT_TRUE(s.engine.QuitRequested());
    EXPECT_EQ(s.Sounding("click"), 0);
}

TEST(HomeLayerExitTest, PlaySlidesTheControlsToTheirEndPositions) {
    HomeTestScene s({.screen = {1125, 2436}});  // notch: the bottom buttons start 80 higher
    SceneObject& home = *s.HomeRoot();
    // Reads the position afresh at each call; the constants below are copies taken before the
    // slide begins.
    auto at = [&](const char* name) { return home.FindChild(name)->localPosition; };
    const Vec3 title = at("MainTitle"), dice = at("MainTitleDice"), progress = at("Progress"), shop = at("ShopBtn"),
               rank = at("RankBtn"), soundSw = at("SoundBtn"), vibration = at("VibrationBtn");

    s.Press("Home/PlayBtn");
    EXPECT_FALSE(home.FindChild("PlayBtn")->ActiveSelf());
    s.Frames(14);  // a quarter of a second: still on the way
    // Together with the next check this shows a gradual move: a jump to the end would already be
    // at 1000.
    EXPECT_GT(at("MainTitle").y, title.y);
    EXPECT_LT(at("MainTitle").y, 1000.0f);

    // 14 + 30 frames is about 0.73 seconds at 60 a second, past the 0.5 second slide, so exact end
    // positions can be compared.
    s.Frames(30);
    EXPECT_EQ(at("MainTitle"), (Vec3{title.x, 1000, 0}));
    EXPECT_EQ(at("MainTitleDice"), (Vec3{dice.x, 1000, 0}));
    EXPECT_EQ(at("Progress"), (Vec3{progress.x, 1000, 0})) << "the floor reached leaves with the title";
    // The end height is absolute: the 80 units added for the notch do not carry over into -500.
    EXPECT_EQ(at("ShopBtn"), (Vec3{shop.x, -500, 0}));
    EXPECT_EQ(at("RankBtn"), (Vec3{rank.x, -500, 0}));
    // The side switches keep their own height, which here includes the notch shift. A slide aimed
    // at the template's height would end 80 too low.
    EXPECT_EQ(at("SoundBtn"), (Vec3{500, soundSw.y, 0}));
    EXPECT_EQ(at("VibrationBtn"), (Vec3{500, vibration.y, 0}));
    // One control for each direction: up, down and sideways.
    for (const char* name : {"MainTitle", "ShopBtn", "SoundBtn"}) {
        auto* tween = home.FindChild(name)->GetComponent<TweenPosition>();
        ASSERT_NE(tween, nullptr) << name;
        EXPECT_FLOAT_EQ(tween->duration, 0.5f) << name;
    }
}

/// What the home screen shows of the climb.
struct ProgressView {
    std::string floorText;
    float fill;
    float markerY;
    bool crown;
    // Read even while the crown is hidden, so it means something only when crown is true.
    std::string conquestText;
};

ProgressView ViewOf(SceneObject& home) {
    SceneObject& progress = *home.FindChild("Progress");
    SceneObject& crown = *home.FindChild("MainTitle/Crown");
    return {progress.FindChild("FloorLabel")->GetComponent<Label>()->text,
            progress.FindChild("Gauge/GaugeFill")->GetComponent<Sprite>()->EffectiveFill(),
            progress.FindChild("Gauge/Marker")->localPosition.y, crown.ActiveSelf(),
            crown.FindChild("ConquestLabel")->GetComponent<Label>()->text};
}

// Cleared is one less than floor, as the current floor is still to be beaten, until a conquest
// fills the tower: floor 70 gives 69 with no conquests and 70 with one.
struct ProgressCase {
    int floor;
    int conquests;
    const char* text;
    int cleared;  // floors of the 70 filled in the tower
    bool crown;
    const char* conquestText;
};

TEST(HomeLayerProgressTest, ShowsTheFloorOutOfSeventyWithTheTowerFilledToIt) {
    float lastMarker = -1000;
    // The cases must stay in climbing order for the marker check. The digits after the hex escapes
    // are separate literals because an escape swallows every hex digit that follows it.
    for (const ProgressCase& c : {ProgressCase{1, 0, "Floor 1 / 70", 0, false, ""},
                                  ProgressCase{12, 0, "Floor 12 / 70", 11, false, ""},
                                  ProgressCase{45, 0, "Floor 45 / 70", 44, false, ""},
                                  ProgressCase{70, 0, "Floor 70 / 70", 69, false, ""},
                                  ProgressCase{70, 1, "Floor 70 / 70", 70, true, "\xC3\x97" "1"},
                                  ProgressCase{70, 12, "Floor 70 / 70", 70, true, "\xC3\x97" "12"}}) {
        SCOPED_TRACE("floor " + std::to_string(c.floor) + ", conquests " + std::to_string(c.conquests));
        HomeTestScene s({.saved = {{"Floor", c.floor}, {"Conquests", c.conquests}}});
        const ProgressView v = ViewOf(*s.HomeRoot());
        EXPECT_EQ(v.floorText, c.text);
        EXPECT_FLOAT_EQ(v.fill, static_cast<float>(c.cleared) / 70.0f);
        EXPECT_EQ(v.crown, c.crown);
        if (c.crown) {
            EXPECT_EQ(v.conquestText, c.conquestText);
        }
        // The marker climbs the slot with the floor and stays on it.
        EXPECT_GE(v.markerY, lastMarker);
        EXPECT_GT(v.markerY, -58.0f);
        EXPECT_LT(v.markerY, 29.0f);
        lastMarker = v.markerY;
    }
}

TEST(HomeLayerProgressTest, TheFloorAndConquestsReadAtAGlanceOnAFullHdScreen) {
    HomeTestScene s({.screen = {1080, 1920}, .saved = {{"Floor", 70}, {"Conquests", 3}}});
    ASSERT_FLOAT_EQ(s.gm->CanvasHeight, 1920.0f) << "one canvas unit is one pixel";
    const std::string font = std::string(BV_ASSET_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    for (const char* name : {"Progress/FloorLabel", "MainTitle/Crown/ConquestLabel"}) {
        SCOPED_TRACE(name);
        const Label& l = *s.HomeRoot()->FindChild(name)->GetComponent<Label>();
        // Drawn over a dark outline thick enough to be the text's own background.
        EXPECT_EQ(l.effect, TextEffect::Outline);
        EXPECT_GE(l.effectDistance, 2.0f);
        EXPECT_GE(test::Contrast(l.color, l.effectColor), 4.5);
        // Every glyph but the slash stands at least 32 pixels tall.
        TTF_Font* f = FontCache::Get(font, l.fontSize);
        ASSERT_NE(f, nullptr);
        for (char ch : l.text) {
            // For "Floor 70 / 70" this leaves F, 7, 0, 7 and 0 to measure. Bytes from 0x80 up are
            // parts of a multi-byte character, not glyphs of their own. The cast is needed where
            // char is signed, and testing it before islower keeps negative values out of that
            // call.
            if (ch == ' ' || ch == '/' || static_cast<unsigned char>(ch) >= 0x80 || std::islower(ch)) continue;
            int minx, maxx, miny, maxy, advance;
            ASSERT_EQ(TTF_GlyphMetrics(f, static_cast<Uint16>(ch), &minx, &maxx, &miny, &maxy, &advance), 0);
            // This is the height of the drawn glyph itself, not the font's line height, which
            // would be larger.
            EXPECT_GE(maxy - miny, 32) << "'" << ch << "'";
        }
    }
}

TEST(HomeLayerConquestTest, ClearingTheTopFloorCountsOnceAndHomeWearsTheCrown) {
    int floor = 0, conquests = 0;
    {
        playtest::PlayTestScene scene({.saved = {{"Floor", 70}}});
        // Searches again at each call, so a home screen built after play is found instead of a
        // kept pointer to an earlier one.
        auto home = [&] { return scene.engine.Find("HomeLayer(Clone)"); };
        ASSERT_NE(home(), nullptr);
        EXPECT_FALSE(ViewOf(*home()).crown) << "not before the first conquest";

        // Plays one floor to its cleared popup. The layer exists only after StartRolling, so the
        // roll count and the monster's health are set then; 10 HP lets a single roll win. Waiting
        // for the popup matters, as the counts are read right after.
        auto conquer = [&] {
            GameLayer& layer = scene.StartRolling();
            layer.RemainRollCount = 1;
            scene.MonsterOf(layer).HP = 10;
            scene.StopAndWaitForRollEnd(layer);
            scene.WaitForPopup(layer.PopupNextFloor);
            return &layer;
        };
        GameLayer* layer = conquer();
        EXPECT_EQ(scene.gm->PlayerProgress().Conquests(), 1);
        EXPECT_EQ(scene.Stored("Conquests"), 1);
        layer->ShowPopupNextFloor();  // shown once more on the same screen
        EXPECT_EQ(scene.gm->PlayerProgress().Conquests(), 1) << "one conquest, one count";

        scene.Press(*layer->NextFloorHomeBtn);
        ASSERT_TRUE(scene.RunUntil([&] { return home() != nullptr; }, 3));
        scene.Seconds(1.1);
        const ProgressView v = ViewOf(*home());
        EXPECT_TRUE(v.crown);
        EXPECT_EQ(v.conquestText, "\xC3\x97" "1");
        EXPECT_EQ(v.floorText, "Floor 70 / 70");
        // The floor text is the same before and after the conquest, so the fill going from 69/70
        // to 1 is what tells them apart.
        EXPECT_FLOAT_EQ(v.fill, 1.0f);
        EXPECT_EQ(scene.gm->PlayerProgress().Conquests(), 1) << "coming home counts nothing";

        conquer();  // the top floor again: a second conquest
        EXPECT_EQ(scene.Stored("Conquests"), 2);
        // Only these two numbers leave the block. The restarted scene gets them as saved keys, so
        // its crown can come from nothing else.
        floor = scene.Stored("Floor");
        conquests = scene.Stored("Conquests");
    }
    // The next start reads both back and the crown counts two.
    HomeTestScene restarted({.saved = {{"Floor", floor}, {"Conquests", conquests}}});
    EXPECT_EQ(restarted.gm->PlayerProgress().Conquests(), 2);
    const ProgressView v = ViewOf(*restarted.HomeRoot());
    EXPECT_TRUE(v.crown);
    EXPECT_EQ(v.conquestText, "\xC3\x97" "2");
}

TEST(HomeLayerConquestTest, ClearingAFloorBelowTheTopCountsNoConquest) {
    playtest::PlayTestScene scene({.saved = {{"Floor", 69}}});
    GameLayer& layer = scene.StartRolling();
    layer.RemainRollCount = 1;
    scene.MonsterOf(layer).HP = 10;
    scene.StopAndWaitForRollEnd(layer);
    scene.WaitForPopup(layer.PopupNextFloor);
    // Shows that the clear itself was counted, so the missing conquest is not just a floor that
    // never ended.
    EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), 70);
    EXPECT_EQ(scene.gm->PlayerProgress().Conquests(), 0);
    EXPECT_EQ(scene.Stored("Conquests"), -999) << "nothing stored";
}

TEST(HomeLayerConquestTest, ACountAtTheTopOfItsRangeStaysThereRatherThanWrapping) {
    // 2147483647 is the largest 32-bit signed value, so one more conquest has no room to be added
    // and the count must hold.
    constexpr int kTop = std::numeric_limits<std::int32_t>::max();
    playtest::PlayTestScene scene({.saved = {{"Floor", 70}, {"Conquests", kTop}}});
    GameLayer& layer = scene.StartRolling();
    layer.RemainRollCount = 1;
    scene.MonsterOf(layer).HP = 10;
    scene.StopAndWaitForRollEnd(layer);
    scene.WaitForPopup(layer.PopupNextFloor);
    EXPECT_EQ(scene.gm->PlayerProgress().Conquests(), kTop);
}

}  // namespace
}  // namespace bv
