#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace bv {

class ScreenFlow;

/// The screen the game opens on: title, play, shop and leaderboard buttons, and the sound and
/// vibration switches. A fresh one is built on every return home, so nothing here is undone.
class HomeLayer : public Behaviour<HomeLayer> {
public:
    static constexpr const char* TypeName = "HomeLayer";
    static void Describe(TypeBuilder<HomeLayer>& b) {
        b.Field("MainTitle", &HomeLayer::MainTitle)
            .Field("MainTitleDice", &HomeLayer::MainTitleDice)
            .Field("PlayBtn", &HomeLayer::PlayBtn)
            .Field("ShopBtn", &HomeLayer::ShopBtn)
            .Field("RankBtn", &HomeLayer::RankBtn)
            .Field("SoundBtn", &HomeLayer::SoundBtn)
            .Field("VibrationBtn", &HomeLayer::VibrationBtn)
            .Field("SettingsBtn", &HomeLayer::SettingsBtn)
            .Field("Progress", &HomeLayer::Progress)
            .Handler("OnClickGameplay", &HomeLayer::OnClickGameplay)
            .Handler("OnClickShop", &HomeLayer::OnClickShop)
            .Handler("OnClickRank", &HomeLayer::OnClickRank)
            .Handler("OnClickSettings", &HomeLayer::OnClickSettings)
            .Handler("OnClickSoundOnOff", &HomeLayer::OnClickSoundOnOff)
            .Handler("OnClickVibrationOnOff", &HomeLayer::OnClickVibrationOnOff);
    }

    /// Length of every slide of the exit animation, in seconds of real time.
    static constexpr float ExitSeconds = 0.5f;

    Ref<SceneObject> MainTitle;
    Ref<SceneObject> MainTitleDice;
    Ref<SceneObject> PlayBtn;
    Ref<SceneObject> ShopBtn;
    Ref<SceneObject> RankBtn;
    Ref<SceneObject> SoundBtn;
    Ref<SceneObject> VibrationBtn;
    Ref<SceneObject> SettingsBtn;
    /// The floor reached (TowerProgress); it leaves with the title.
    Ref<SceneObject> Progress;

    /// The way to the other screens and the progress shown here; handed by whoever makes the
    /// screen, before it starts. Without one the buttons do nothing.
    void Attach(ScreenFlow& flow);

    void OnClickGameplay();
    void OnClickShop();
    void OnClickRank();
    void OnClickSettings();
    /// Shows the stored state of both switches in every button state.
    void SetSpriteSoundVibrationOnOff();
    void OnClickSoundOnOff();
    void OnClickVibrationOnOff();
    /// Slides the controls away before the play screen fades in (under reduced motion they stay
    /// for the fade to take).
    void ExitHome();

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Waits for the back key.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    ScreenFlow* flow_ = nullptr;
    // The switches as last shown: the settings may turn vibration over while this shows.
    bool shownSound_ = false;
    bool shownVibration_ = false;
};

}  // namespace bv
