#include "game/home/HomeLayer.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Sprite.h"
#include "game/home/TowerProgress.h"
#include "game/services/ScreenFlow.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "game/state/Progress.h"
#include "platform/AdsService.h"
#include "platform/Platform.h"

namespace bv {

namespace {

void ShowSwitch(SceneObject* button, bool on, const char* onName, const char* offName) {
    if (!button) return;
    const std::string name = on ? onName : offName;
    if (auto* sprite = button->GetComponent<Sprite>()) sprite->spriteName = name;
    // Every state shows the same picture, so a press does not flash the other one.
    if (auto* b = button->GetComponent<Button>()) b->SetSprites(name);
}

void SlideTo(SceneObject* o, Vec3 target) {
    if (o) TweenPosition::Begin(*o, HomeLayer::ExitSeconds, target);
}

}  // namespace

void HomeLayer::Attach(ScreenFlow& flow) {
    flow_ = &flow;
    if (auto* tower = Object().GetComponentInChildren<TowerProgress>(true)) tower->Watch(flow.PlayerProgress());
}

void HomeLayer::Start() {
    // Without an ads service (a build without ads) the screen simply has no banner.
    if (AdsService* ads = Platform::Get().ads; ads && ads->IsBannerAvailable())
        ads->ShowBanner(BannerSize::Standard, BannerPosition::Bottom);

    if (SceneObject* bg = flow_ ? flow_->SharedBackground() : nullptr) bg->localPosition = Vec3{0, ScreenManager::BackgroundHeightHome, 0};

    SetSpriteSoundVibrationOnOff();

    if (ScreenManager* screen = ScreenManager::Instance(); screen && screen->IsNotchScreen()) {
        for (SceneObject* o : {ShopBtn.Get(), RankBtn.Get(), SoundBtn.Get(), VibrationBtn.Get(), SettingsBtn.Get()})
            if (o) o->localPosition.y += static_cast<float>(ScreenManager::NotchBottomSize);
    }

    // A roll may still be sounding from the play screen we came from.
    SoundManager::StopEffect(SoundEffect::DiceRoll);
}

void HomeLayer::Update(float /*deltaTime*/) {
    if (flow_ && (flow_->PlayerProgress().SoundOn() != shownSound_ || flow_->PlayerProgress().VibrationOn() != shownVibration_))
        SetSpriteSoundVibrationOnOff();
    if (!Input::BackKeyDown(Object())) return;

    SoundManager::PlayEffect(SoundEffect::Click);
    if (flow_ && (flow_->CloseSettings() || flow_->CloseShop())) return;
    GetEngine().Quit();
}

void HomeLayer::OnClickGameplay() {
    if (flow_) flow_->StartPlay();
}

void HomeLayer::OnClickShop() {
    if (flow_) flow_->OpenShop();
}

void HomeLayer::OnClickRank() {
    if (flow_) flow_->ShowLeaderboard();
}

void HomeLayer::OnClickSettings() {
    if (flow_) flow_->OpenSettings();
}

void HomeLayer::SetSpriteSoundVibrationOnOff() {
    if (!flow_) return;
    const bv::Progress& progress = flow_->PlayerProgress();
    shownSound_ = progress.SoundOn();
    shownVibration_ = progress.VibrationOn();
    ShowSwitch(SoundBtn.Get(), progress.SoundOn(), "btn_sound_on", "btn_sound_off");
    ShowSwitch(VibrationBtn.Get(), progress.VibrationOn(), "btn_viberation_on", "btn_viberation_off");
}

// The switches are silent on purpose: a click right after turning sound off would be odd.
void HomeLayer::OnClickSoundOnOff() {
    if (!flow_) return;
    flow_->PlayerProgress().Flip(Switch::Sound);
    SetSpriteSoundVibrationOnOff();
}

void HomeLayer::OnClickVibrationOnOff() {
    if (!flow_) return;
    flow_->PlayerProgress().Flip(Switch::Vibration);
    SetSpriteSoundVibrationOnOff();
}

void HomeLayer::ExitHome() {
    if (PlayBtn) PlayBtn->SetActive(false);
    // Under reduced motion the controls stay where they are: the fade-out takes them with the
    // rest of the screen, where a slide cut short would leave them scattered.
    if (Presentation::ReducedMotion()) return;
    for (SceneObject* o : {MainTitle.Get(), MainTitleDice.Get(), Progress.Get()})
        if (o) SlideTo(o, Vec3{o->localPosition.x, 1000, 0});
    for (SceneObject* o : {ShopBtn.Get(), RankBtn.Get()})
        if (o) SlideTo(o, Vec3{o->localPosition.x, -500, 0});
    for (SceneObject* o : {SoundBtn.Get(), VibrationBtn.Get(), SettingsBtn.Get()})
        if (o) SlideTo(o, Vec3{500, o->localPosition.y, 0});
}

}  // namespace bv
