#include "game/home/HomeLayer.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/EventDelegate.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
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

void BindToGameManager(SceneObject* button, GameManager& gm, const char* handler) {
    if (!button) return;
    if (auto* b = button->GetComponent<Button>()) b->onClick.push_back(EventDelegate{Ref<Component>(&gm), handler});
}

// Turns one of the game manager's switches over and saves it; false without a game manager.
bool FlipSwitch(bool GameManager::*field, SavedKey key) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    gm->*field = !(gm->*field);
    SavedProgress::Save(*gm, key);
    return true;
}

void SlideTo(SceneObject* o, Vec3 target) {
    if (o) TweenPosition::Begin(*o, HomeLayer::ExitSeconds, target);
}

}  // namespace

void HomeLayer::Start() {
    // Without an ads service (a build without ads) the screen simply has no banner.
    if (AdsService* ads = Platform::Get().ads; ads && ads->IsBannerAvailable())
        ads->ShowBanner(BannerSize::Standard, BannerPosition::Bottom);

    GameManager* gm = GameManager::Instance();
    if (gm && gm->BG) gm->BG->localPosition = Vec3{0, 0, 0};

    SetSpriteSoundVibrationOnOff();

    if (gm) {
        BindToGameManager(PlayBtn.Get(), *gm, "OnClickGameplay");
        BindToGameManager(ShopBtn.Get(), *gm, "OnClickShop");
        BindToGameManager(RankBtn.Get(), *gm, "OnClickRank");
    }

    if (ScreenManager* screen = ScreenManager::Instance(); screen && screen->IsNotchScreen()) {
        for (SceneObject* o : {ShopBtn.Get(), RankBtn.Get(), SoundBtn.Get(), VibrationBtn.Get()})
            if (o) o->localPosition.y += static_cast<float>(ScreenManager::NotchBottomSize);
    }

    // A roll may still be sounding from the play screen we came from.
    SoundManager::StopEffect("dice_roll");
}

void HomeLayer::Update(float /*deltaTime*/) {
    if (!Input::BackKeyDown(Object())) return;

    SoundManager::PlayEffect("click");
    if (SceneObject* shop = GetEngine().Find("ShopPopupLayer(Clone)")) {
        GetEngine().Destroy(*shop);
        return;
    }
    GetEngine().Quit();
}

void HomeLayer::SetSpriteSoundVibrationOnOff() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    ShowSwitch(SoundBtn.Get(), gm->SoundOn, "btn_sound_on", "btn_sound_off");
    ShowSwitch(VibrationBtn.Get(), gm->VibrationOn, "btn_viberation_on", "btn_viberation_off");
}

// The switches are silent on purpose: a click right after turning sound off would be odd.
void HomeLayer::OnClickSoundOnOff() {
    if (FlipSwitch(&GameManager::SoundOn, SavedKey::SoundOn)) SetSpriteSoundVibrationOnOff();
}

void HomeLayer::OnClickVibrationOnOff() {
    if (FlipSwitch(&GameManager::VibrationOn, SavedKey::VibrationOn)) SetSpriteSoundVibrationOnOff();
}

void HomeLayer::ExitHome() {
    if (PlayBtn) PlayBtn->SetActive(false);
    for (SceneObject* o : {MainTitle.Get(), MainTitleDice.Get(), Progress.Get()})
        if (o) SlideTo(o, Vec3{o->localPosition.x, 1000, 0});
    for (SceneObject* o : {ShopBtn.Get(), RankBtn.Get()})
        if (o) SlideTo(o, Vec3{o->localPosition.x, -500, 0});
    for (SceneObject* o : {SoundBtn.Get(), VibrationBtn.Get()})
        if (o) SlideTo(o, Vec3{500, o->localPosition.y, 0});
}

}  // namespace bv
