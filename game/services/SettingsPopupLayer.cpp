#include "game/services/SettingsPopupLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadError.h"
#include "engine/locale/LanguageChoice.h"
#include "engine/locale/Translator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/ui/Presentation.h"
#include "game/services/SoundManager.h"
#include "game/state/Progress.h"
#include "game/state/Settings.h"

namespace bv {

Ref<SettingsPopupLayer> SettingsPopupLayer::_instance;

SettingsPopupLayer* SettingsPopupLayer::Instance() { return SceneInstance(_instance); }

namespace {

void ShowSwitch(const Ref<Sprite>& widget, bool on) {
    if (Sprite* s = widget.Get()) s->spriteName = on ? "switch_on" : "switch_off";
}

int VolumeOf(float sliderValue) { return static_cast<int>(std::lround(sliderValue * Settings::kMaxVolume)); }

}  // namespace

std::optional<Language> SettingsPopupLayer::LanguageChoiceAt(int index) {
    if (index <= 0 || index > static_cast<int>(kLanguages.size())) return std::nullopt;
    return kLanguages[static_cast<std::size_t>(index - 1)];
}

int SettingsPopupLayer::LanguageChoiceCount() { return static_cast<int>(kLanguages.size()) + 1; }

std::string SettingsPopupLayer::LanguageChoiceName(std::optional<Language> choice) {
    if (!choice) return Tr("System");
    // Each under its own name, so that a player lost in a language they cannot read still
    // finds theirs.
    switch (*choice) {
        case Language::English: return "English";
        case Language::Spanish: return "Español";
        case Language::BrazilianPortuguese: return "Português (Brasil)";
        case Language::German: return "Deutsch";
        case Language::French: return "Français";
        case Language::Japanese: return "日本語";
        case Language::SimplifiedChinese: return "简体中文";
        case Language::Korean: return "한국어";
    }
    return "English";
}

void SettingsPopupLayer::Awake() { _instance = *this; }

void SettingsPopupLayer::Start() {
    // Nothing goes on under the panel: a roll waits for the player to come back to it.
    Engine& engine = GetEngine();
    pausedTimeScale_ = engine.TimeScale();
    engine.SetTimeScale(0);
    paused_ = true;

    if (!Settings::FullscreenApplies()) LeaveOutFullscreen();

    auto follow = [](bool music) {
        return [music](float value) {
            Settings& settings = Settings::Current();
            if (music) {
                settings.SetMusicVolume(VolumeOf(value));
            } else {
                settings.SetEffectsVolume(VolumeOf(value));
            }
        };
    };
    if (Slider* s = MusicSlider.Get()) s->onDragged = follow(true);
    if (Slider* s = EffectsSlider.Get()) s->onDragged = follow(false);
    ShowAll();
}

void SettingsPopupLayer::LeaveOutFullscreen() {
    SceneObject* row = FullscreenRow.Get();
    if (!row) return;
    row->SetActive(false);
    // The rows below take its place, the plate ends a row sooner, and the panel stays centred.
    if (SceneObject* below = BelowFullscreen.Get()) below->localPosition.y += rowPitch;
    if (Sprite* plate = Plate.Get()) {
        plate->height -= static_cast<int>(rowPitch);
        plate->Object().localPosition.y += rowPitch / 2;
    }
    if (SceneObject* panel = Panel.Get()) panel->localPosition.y -= rowPitch / 2;
}

void SettingsPopupLayer::OnDestroy() {
    if (paused_) GetEngine().SetTimeScale(pausedTimeScale_);
    Settings::Current().HoldSaves(false);
}

void SettingsPopupLayer::Update(float) {
    // A drag is written once, when the finger lifts.
    const bool dragging = (MusicSlider && MusicSlider->Dragging()) || (EffectsSlider && EffectsSlider->Dragging());
    Settings::Current().HoldSaves(dragging);
    // F11 switches full screen under the open panel too.
    ShowSwitch(FullscreenSwitch, Settings::Current().Fullscreen());
}

void SettingsPopupLayer::ShowAll() {
    const Settings& settings = Settings::Current();
    if (Slider* s = MusicSlider.Get()) s->Show(Settings::Gain(settings.MusicVolume()));
    if (Slider* s = EffectsSlider.Get()) s->Show(Settings::Gain(settings.EffectsVolume()));
    ShowSwitch(VibrationSwitch, progress_ && progress_->VibrationOn());
    ShowSwitch(FullscreenSwitch, settings.Fullscreen());
    if (Label* l = LanguageName.Get()) {
        const std::optional<Language> choice = settings.LanguageChoice();
        l->text = LanguageChoiceName(choice);
        // A language's own name is drawn in its own script, whatever the game speaks.
        l->writtenIn = choice;
    }
    // What shows, as the motion switch does: --text-size may hold this run to another size.
    if (Label* l = TextSizeValue.Get()) l->text = Presentation::Text() == TextSize::Large ? Tr("Large") : Tr("Normal");
    ShowSwitch(MotionSwitch, Presentation::ReducedMotion());
}

void SettingsPopupLayer::StepVolume(bool music, int by) {
    SoundManager::PlayEffect(SoundEffect::Click);
    Settings& settings = Settings::Current();
    const int now = music ? settings.MusicVolume() : settings.EffectsVolume();
    // Steps land on the tens, from wherever a drag left the volume.
    const int next = by > 0 ? (now / Settings::kVolumeStep + 1) * Settings::kVolumeStep
                            : ((now + Settings::kVolumeStep - 1) / Settings::kVolumeStep - 1) * Settings::kVolumeStep;
    if (music) {
        settings.SetMusicVolume(next);
    } else {
        settings.SetEffectsVolume(next);
    }
    ShowAll();
}

void SettingsPopupLayer::OnClickMusicDown() { StepVolume(true, -1); }
void SettingsPopupLayer::OnClickMusicUp() { StepVolume(true, 1); }
void SettingsPopupLayer::OnClickEffectsDown() { StepVolume(false, -1); }
void SettingsPopupLayer::OnClickEffectsUp() { StepVolume(false, 1); }

void SettingsPopupLayer::OnClickVibration() {
    SoundManager::PlayEffect(SoundEffect::Click);
    if (progress_) progress_->Flip(Switch::Vibration);
    ShowAll();
}

void SettingsPopupLayer::OnClickFullscreen() {
    SoundManager::PlayEffect(SoundEffect::Click);
    Settings& settings = Settings::Current();
    const bool fullscreen = !settings.Fullscreen();
    settings.SetFullscreen(fullscreen);
    if (Renderer* renderer = GetEngine().services.renderer) renderer->SetFullscreen(fullscreen);
    ShowAll();
}

void SettingsPopupLayer::StepLanguage(int by) {
    SoundManager::PlayEffect(SoundEffect::Click);
    Settings& settings = Settings::Current();
    int at = 0;
    for (int i = 0; i < LanguageChoiceCount(); ++i)
        if (LanguageChoiceAt(i) == settings.LanguageChoice()) at = i;
    const int count = LanguageChoiceCount();
    const std::optional<Language> choice = LanguageChoiceAt(((at + by) % count + count) % count);
    settings.ChooseLanguage(choice);

    // Spoken at once, by everything already on screen too: the panel, the screen behind it.
    Engine& engine = GetEngine();
    const AssetDatabase* assets = engine.services.assets;
    Translator::Speak(ChooseLanguage(std::nullopt, choice, std::getenv), [assets](const std::string& file) {
        if (!assets) throw LoadError(file + ": no asset folder to read it from");
        return assets->ReadText(file);
    });
    SayAgainUnder(engine.SceneRoot());
    SayAgainUnder(engine.PersistentRoot());
    ShowAll();
}

void SettingsPopupLayer::OnClickLanguageBack() { StepLanguage(-1); }
void SettingsPopupLayer::OnClickLanguageForward() { StepLanguage(1); }

void SettingsPopupLayer::OnClickTextSize() {
    SoundManager::PlayEffect(SoundEffect::Click);
    Settings& settings = Settings::Current();
    settings.SetText(Presentation::Text() == TextSize::Large ? TextSize::Normal : TextSize::Large);
    Presentation::SetText(settings.Text());
    ShowAll();
}

void SettingsPopupLayer::OnClickReducedMotion() {
    SoundManager::PlayEffect(SoundEffect::Click);
    // Until now it followed the system; from here on it is the player's own choice.
    const bool reduced = !Presentation::ReducedMotion();
    Settings::Current().SetReducedMotion(reduced);
    Presentation::SetReducedMotion(reduced);
    ShowAll();
}

void SettingsPopupLayer::OnClickClose() {
    SoundManager::PlayEffect(SoundEffect::Click);
    GetEngine().Destroy(Object());
}

}  // namespace bv
