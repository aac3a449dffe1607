// The settings panel in the real main scene: opened from either screen, every row applies at
// once (the sound heard, the language spoken by the panel and the screen behind it, the
// presentation), the back key closes it first, and the play waits under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/locale/Translator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Transform2D.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/SettingsPopupLayer.h"
#include "game/services/SoundManager.h"
#include "game/state/Progress.h"
#include "game/state/Settings.h"
#include "platform/local/AdBanner.h"
#include "support/GameScene.h"
#include "tests/game/WidgetRect.h"

namespace bv {
namespace {

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Current() = Settings{};
        Settings::Current().SaveWith([this](const Settings&) { ++saves; });
        game.loader.LoadScene("Main", game.engine);
        game.Frames(90);  // the home screen's fade-in
        game.gm = GameManager::Instance();
        game.sound = SoundManager::Instance();
        ASSERT_NE(game.gm, nullptr);
    }
    void TearDown() override {
        Settings::Current() = Settings{};
        Translator::Speak(Language::English, Catalogue());
        Presentation::SetText(TextSize::Normal);
        Presentation::SetReducedMotion(false);
    }
    SceneObject& Named(const std::string& name) {
        SceneObject* o = game.engine.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : game.engine.SceneRoot();
    }
    void Tap(const std::string& name) { game.Press(Named(name)); }
    /// Opens the panel and waits for it to take presses.
    SettingsPopupLayer& Open() {
        Tap("SettingsBtn");
        game.Frames(30);
        SettingsPopupLayer* panel = SettingsPopupLayer::Instance();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    std::string Text(const std::string& name) {
        Label* l = Named(name).GetComponent<Label>();
        return l ? l->text : "(no label)";
    }
    /// A finger down at `from` along the slider's track (0 its left end, 1 its right), moved to
    /// `to` over a few frames, and lifted.
    void Drag(const std::string& slider, float from, float to) {
        SceneObject& o = Named(slider);
        const Transform2D world = Transform2D::Of(o);
        const RectF r = o.GetComponent<Sprite>()->LocalRect();
        auto at = [&](float t) { return world.Apply({r.x + r.w * t, r.y + r.h / 2}); };
        game.input.InjectPointerDown(at(from));
        game.Frames(2);
        for (int i = 1; i <= 4; ++i) {
            game.input.InjectPointerMove(at(from + (to - from) * static_cast<float>(i) / 4));
            game.Frames(1);
        }
        game.input.InjectPointerUp(at(to));
        game.Frames(2);
    }

    test::GameScene game{{}};
    int saves = 0;
};

TEST_F(SettingsPanelTest, TheStepsAndTheSliderSetTheVolumesHeardAtOnceAndADragIsSavedOnce) {
    Open();
    for (int i = 0; i < 3; ++i) Tap("MusicDownBtn");
    EXPECT_EQ(Settings::Current().MusicVolume(), 70);
    EXPECT_FLOAT_EQ(game.sound->BGM->volume, SoundManager::MusicVolume * 0.7f);
    EXPECT_EQ(saves, 3);

    Drag("MusicSlider", 0.1f, 0.5f);
    EXPECT_EQ(Settings::Current().MusicVolume(), 50);
    EXPECT_FLOAT_EQ(Named("MusicSlider").GetComponent<Slider>()->Value(), 0.5f);
    EXPECT_EQ(saves, 4) << "a drag through many values is written once";
    // A step from a dragged value lands on the next ten.
    Tap("MusicUpBtn");
    EXPECT_EQ(Settings::Current().MusicVolume(), 60);

    // Effects: new ones start at the player's volume, and one already sounding follows a change.
    Tap("EffectsDownBtn");
    Tap("EffectsDownBtn");
    game.sound->PlaySFX("dice_roll");
    game.Frames(1);
    auto rollVoice = [&]() -> AudioSource* {
        for (auto& v : game.sound->SFX)
            if (v && v->clip && v->clip->Name() == "dice_roll" && v->IsPlaying()) return v.Get();
        return nullptr;
    };
    ASSERT_NE(rollVoice(), nullptr);
    const float full = SoundManager::MixOf("dice_roll").volume;
    EXPECT_FLOAT_EQ(rollVoice()->volume, full * 0.8f);
    Tap("EffectsUpBtn");
    EXPECT_FLOAT_EQ(rollVoice()->volume, full * 0.9f);

    // The sound switch still silences everything, whatever the volumes.
    game.gm->PlayerProgress().Flip(Switch::Sound);
    game.Frames(1);
    EXPECT_EQ(game.sound->BGM->volume, 0.0f);
}

TEST_F(SettingsPanelTest, ALanguageChosenIsSpokenAtOnceByThePanelAndTheScreenBehindIt) {
    Open();
    EXPECT_EQ(Text("LanguageName"), "System");
    // System, English, Español, Português (Brasil), Deutsch.
    for (int i = 0; i < 4; ++i) Tap("LanguageForwardBtn");
    EXPECT_EQ(Translator::Current(), Language::German);
    EXPECT_EQ(Settings::Current().LanguageChoice(), Language::German);
    EXPECT_EQ(Text("LanguageName"), "Deutsch");
    EXPECT_EQ(Text("Title"), "OPTIONEN");
    EXPECT_EQ(Text("MusicCaption"), "Musik");
    EXPECT_EQ(Text("FloorLabel"), "Etage 1 / 70") << "the home screen behind the panel";
    EXPECT_EQ(Text("TextSizeValue"), "Normal");
    // Backwards past the start comes round to the last; a name in its own script is drawn in
    // that script's font, whatever is spoken.
    for (int i = 0; i < 5; ++i) Tap("LanguageBackBtn");
    EXPECT_EQ(Settings::Current().LanguageChoice(), Language::Korean);
    EXPECT_EQ(Text("LanguageName"), "한국어");
    EXPECT_EQ(Named("LanguageName").GetComponent<Label>()->writtenIn, Language::Korean);
    EXPECT_EQ(Text("MusicCaption"), "음악");
    Tap("LanguageForwardBtn");
    EXPECT_EQ(Settings::Current().LanguageChoice(), std::nullopt);
    EXPECT_EQ(Text("MusicCaption"), "Music") << "the test's system speaks English";
}

TEST_F(SettingsPanelTest, TheSwitchRowsApplyAtOnceAndVibrationStaysASavedKey) {
    Open();
    Tap("VibrationRow");
    EXPECT_FALSE(game.gm->PlayerProgress().VibrationOn());
    EXPECT_EQ(game.store.GetInt("VibrationOn", 1), 0);
    EXPECT_EQ(Named("VibrationSwitch").GetComponent<Sprite>()->spriteName, "switch_off");
    game.Frames(1);
    EXPECT_EQ(Named("VibrationBtn").GetComponent<Sprite>()->spriteName, "btn_viberation_off")
        << "the home screen's own switch follows";

    Tap("TextSizeRow");
    EXPECT_EQ(Presentation::Text(), TextSize::Large);
    EXPECT_EQ(Text("TextSizeValue"), "Large");
    ASSERT_EQ(Settings::Current().ReducedMotion(), std::nullopt) << "follows the system until chosen";
    Tap("MotionRow");
    EXPECT_TRUE(Presentation::ReducedMotion());
    EXPECT_EQ(Settings::Current().ReducedMotion(), true);
    EXPECT_EQ(Named("MotionSwitch").GetComponent<Sprite>()->spriteName, "switch_on");

    // Without a window there is no full screen to show, but the choice is kept for one.
    Tap("FullscreenRow");
    EXPECT_TRUE(Settings::Current().Fullscreen());
    EXPECT_EQ(Named("FullscreenSwitch").GetComponent<Sprite>()->spriteName, "switch_on");
    EXPECT_EQ(saves, 3) << "vibration is saved among the progress, not the settings";
}

TEST_F(SettingsPanelTest, TheTextSizeRowShowsTheSizeARunHoldsAndTurnsFromIt) {
    // As --text-size large does over a saved normal size.
    Presentation::SetText(TextSize::Large);
    Open();
    EXPECT_EQ(Text("TextSizeValue"), "Large");
    Tap("TextSizeRow");
    EXPECT_EQ(Presentation::Text(), TextSize::Normal);
    EXPECT_EQ(Settings::Current().Text(), TextSize::Normal);
    EXPECT_EQ(Text("TextSizeValue"), "Normal");
}

TEST_F(SettingsPanelTest, TheBackKeyClosesThePanelFirstAndThePlayWaitsUnderIt) {
    Open();
    game.Back();
    game.Frames(1);
    EXPECT_EQ(SettingsPopupLayer::Instance(), nullptr);
    EXPECT_FALSE(game.engine.QuitRequested()) << "the back key closed the panel only";

    Tap("PlayBtn");
    game.Frames(150);
    GameLayer* layer = GameLayer::Instance();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->PlayState, PlayStateType::ROLL);
    Open();
    EXPECT_EQ(game.engine.TimeScale(), 0.0f);
    game.Frames(120);
    EXPECT_EQ(layer->PlayState, PlayStateType::ROLL);
    Tap("SettingsCloseBtn");
    game.Frames(1);
    EXPECT_EQ(SettingsPopupLayer::Instance(), nullptr);
    EXPECT_EQ(game.engine.TimeScale(), 1.0f);
    // The panel opens again from the top bar, and the back key closes it without leaving.
    Open();
    game.Back();
    game.Frames(90);
    EXPECT_EQ(SettingsPopupLayer::Instance(), nullptr);
    EXPECT_EQ(GameLayer::Instance(), layer) << "still on the same floor";
    EXPECT_EQ(game.gm->GetGameState(), GameStateType::GAMEPLAY);
}

void Collect(SceneObject& o, std::vector<SceneObject*>& buttons, std::vector<Label*>& labels) {
    if (!o.ActiveSelf()) return;
    if (o.GetComponent<Button>()) buttons.push_back(&o);
    if (Label* l = o.GetComponent<Label>()) labels.push_back(l);
    for (auto& child : o.Children()) Collect(*child, buttons, labels);
}

bool Under(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

class SettingsLayoutTest : public ::testing::TestWithParam<PixelSize> {};

// A phone held upright, at each of the gallery's sizes: the panel fits over the banner, every
// control is a finger's size, and nothing covers anything else.
TEST_P(SettingsLayoutTest, EveryControlIsLargeAndInsideThePanelApartFromTheOthers) {
    Settings::Current() = Settings{};
    test::GameScene game{{.screen = GetParam()}};
    game.loader.LoadScene("Main", game.engine);
    game.Frames(90);
    ASSERT_TRUE(game.input.PressButton(*game.engine.Find("SettingsBtn")));
    game.Frames(30);
    SettingsPopupLayer* panel = SettingsPopupLayer::Instance();
    ASSERT_NE(panel, nullptr);

    const RectF plate = test::WorldRect(panel->Plate->Object());
    const GameManager& gm = *GameManager::Instance();
    const float halfW = gm.CanvasWidth / 2, halfH = gm.CanvasHeight / 2;
    const float floor = -halfH + AdBanner::EdgeGap + AdBanner::StripHeight;
    EXPECT_TRUE(test::Inside(plate, {-halfW, floor, 2 * halfW, halfH - floor}))
        << "panel from x " << plate.x << " y " << plate.y << " on a canvas " << gm.CanvasWidth << " wide";
    // The picture's frame and header band, in shares of its 900 x 1600.
    const float side = plate.w * 50.0f / 900.0f, bottom = plate.h * 46.0f / 1600.0f, header = plate.h * 166.0f / 1600.0f;
    const RectF inside{plate.x + side, plate.y + bottom, plate.w - 2 * side, plate.h - bottom - header};

    std::vector<SceneObject*> buttons;
    std::vector<Label*> labels;
    Collect(*panel->Panel, buttons, labels);
    ASSERT_EQ(buttons.size(), 13u);
    // A fingertip: 125 canvas units a side are some 8 mm on a 5.5-inch phone of 1080 x 1920.
    constexpr float kLeast = 125;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const RectF r = test::WorldRect(*buttons[i]);
        EXPECT_TRUE(test::Inside(r, inside)) << buttons[i]->name << " reaches over the frame";
        EXPECT_GE(std::min(r.w, r.h), kLeast) << buttons[i]->name << " is too small to tap";
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(test::Overlap(r, test::WorldRect(*buttons[j]))) << buttons[i]->name << " and " << buttons[j]->name;
    }
    for (Label* l : labels) {
        const RectF r = test::WorldRect(l->Object());
        if (l->Object().name == "Title") continue;  // on the header band
        EXPECT_TRUE(test::Inside(r, inside)) << l->Object().name << " reaches over the frame";
        for (SceneObject* b : buttons) {
            if (!Under(l->Object(), *b)) {
                EXPECT_FALSE(test::Overlap(r, test::WorldRect(*b))) << l->Object().name << " and " << b->name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsLayoutTest,
                         ::testing::Values(PixelSize{1080, 1920}, PixelSize{1125, 2436}, PixelSize{1440, 1920}, PixelSize{480, 800}),
                         [](const ::testing::TestParamInfo<PixelSize>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace
}  // namespace bv
