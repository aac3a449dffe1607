#pragma once
#include <optional>
#include <string>

#include "engine/locale/Language.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

namespace bv {

class Progress;

/// The settings dialog, over either screen: music and effects volumes (a slider and steps of
/// ten each), vibration, full screen (not in the browser), the language, the text size and
/// reduced motion. Each change applies at once and is kept: the vibration switch in the saved
/// progress as it always was, the rest in the player's Settings. The game is paused while it
/// is open.
class SettingsPopupLayer : public Behaviour<SettingsPopupLayer> {
public:
    static constexpr const char* TypeName = "SettingsPopupLayer";
    static void Describe(TypeBuilder<SettingsPopupLayer>& b) {
        b.SingleInstance()
            .Field("Panel", &SettingsPopupLayer::Panel)
            .Field("Plate", &SettingsPopupLayer::Plate)
            .Field("rowPitch", &SettingsPopupLayer::rowPitch, Range{0, 1000})
            .Field("MusicSlider", &SettingsPopupLayer::MusicSlider)
            .Field("EffectsSlider", &SettingsPopupLayer::EffectsSlider)
            .Field("VibrationSwitch", &SettingsPopupLayer::VibrationSwitch)
            .Field("FullscreenRow", &SettingsPopupLayer::FullscreenRow)
            .Field("FullscreenSwitch", &SettingsPopupLayer::FullscreenSwitch)
            .Field("LanguageName", &SettingsPopupLayer::LanguageName)
            .Field("TextSizeValue", &SettingsPopupLayer::TextSizeValue)
            .Field("MotionSwitch", &SettingsPopupLayer::MotionSwitch)
            .Field("BelowFullscreen", &SettingsPopupLayer::BelowFullscreen)
            .Handler("OnClickMusicDown", &SettingsPopupLayer::OnClickMusicDown)
            .Handler("OnClickMusicUp", &SettingsPopupLayer::OnClickMusicUp)
            .Handler("OnClickEffectsDown", &SettingsPopupLayer::OnClickEffectsDown)
            .Handler("OnClickEffectsUp", &SettingsPopupLayer::OnClickEffectsUp)
            .Handler("OnClickVibration", &SettingsPopupLayer::OnClickVibration)
            .Handler("OnClickFullscreen", &SettingsPopupLayer::OnClickFullscreen)
            .Handler("OnClickLanguageBack", &SettingsPopupLayer::OnClickLanguageBack)
            .Handler("OnClickLanguageForward", &SettingsPopupLayer::OnClickLanguageForward)
            .Handler("OnClickTextSize", &SettingsPopupLayer::OnClickTextSize)
            .Handler("OnClickReducedMotion", &SettingsPopupLayer::OnClickReducedMotion)
            .Handler("OnClickClose", &SettingsPopupLayer::OnClickClose);
    }

    static SettingsPopupLayer* Instance();

    /// Everything the panel shows, and the plate it stands on.
    Ref<SceneObject> Panel;
    Ref<Sprite> Plate;
    /// From one switch row to the next, canvas units.
    float rowPitch = 145;
    Ref<Slider> MusicSlider;
    Ref<Slider> EffectsSlider;
    Ref<Sprite> VibrationSwitch;
    Ref<SceneObject> FullscreenRow;
    Ref<Sprite> FullscreenSwitch;
    Ref<Label> LanguageName;
    Ref<Label> TextSizeValue;
    Ref<Sprite> MotionSwitch;
    /// What stands under the full-screen row; it moves up into the row's place where there
    /// is no full screen to switch.
    Ref<SceneObject> BelowFullscreen;

    /// The progress that holds the vibration switch; handed by whoever opens the panel, before
    /// it starts. Without one the vibration row does nothing.
    void Attach(Progress& progress) { progress_ = &progress; }

    void OnClickMusicDown();
    void OnClickMusicUp();
    void OnClickEffectsDown();
    void OnClickEffectsUp();
    void OnClickVibration();
    void OnClickFullscreen();
    void OnClickLanguageBack();
    void OnClickLanguageForward();
    void OnClickTextSize();
    void OnClickReducedMotion();
    void OnClickClose();

    /// The choices of the language row, in order: the system's, then every language.
    static std::optional<Language> LanguageChoiceAt(int index);
    static int LanguageChoiceCount();
    /// The row's name for a choice: "System" in the language spoken, a language by its own name.
    static std::string LanguageChoiceName(std::optional<Language> choice);

protected:
    void Awake() override;
    void Start() override;
    void Update(float) override;
    void OnDestroy() override;

private:
    static Ref<SettingsPopupLayer> _instance;
    /// Shows every row as the settings and the switches stand.
    void ShowAll();
    void LeaveOutFullscreen();
    void StepVolume(bool music, int by);
    void StepLanguage(int by);

    Progress* progress_ = nullptr;
    float pausedTimeScale_ = 1;
    bool paused_ = false;
};

}  // namespace bv
