#include "game/play/GameLayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Expected.h"
#include "engine/scene/SceneInstance.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Input.h"
#include "engine/ui/UITexture.h"
#include "game/combat/DiceManager.h"
#include "game/combat/DieMonster.h"
#include "game/combat/Monster.h"
#include "game/play/DiceKindButtons.h"
#include "game/play/RollPrompt.h"
#include "game/services/FadeController.h"
#include "game/services/ScreenFlow.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "game/state/Progress.h"
#include "platform/AdsService.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"

namespace bv {

Ref<GameLayer> GameLayer::_instance;

GameLayer* GameLayer::Instance() { return SceneInstance(_instance); }

namespace {

constexpr float kFadeSeconds = 1.0f;

AdsService* Ads() { return Platform::Get().ads; }

// The shift is relative, so a second call moves the object again. LayOut must therefore run only
// once per screen.
void ShiftY(const Ref<SceneObject>& o, float dy) {
    if (SceneObject* obj = o.Get()) obj->localPosition.y += dy;
}

void PlaceAt(const Ref<Sprite>& widget, Vec3 position) {
    if (Sprite* s = widget.Get()) s->Object().localPosition = position;
}

// The digit has to be 0 to 9, because it is pasted into the sprite name: 7 becomes "f7".
void ShowDigit(const Ref<Sprite>& widget, int digit) {
    if (Sprite* s = widget.Get()) s->spriteName = "f" + std::to_string(digit);
}

/// Scales a popup in or out. The scale tween is reused between shows, so callbacks of an
/// earlier show are dropped first: hiding the game-over popup must not count as showing it.
TweenScale* ScalePopup(const Ref<SceneObject>& popup, float scale) {
    // Returns null when the popup is missing. Callers add their own callbacks to the returned
    // tween, after the old ones have been cleared here.
    SceneObject* o = popup.Get();
    if (!o) return nullptr;
    TweenScale& tween = TweenScale::Begin(*o, GameLayer::PopupScaleSeconds, Vec3{scale, scale, scale});
    tween.onFinished.clear();
    tween.finishedCallbacks.clear();
    return &tween;
}

void LogRewardedClosed(bool completed, const std::string& advertiser) {
    Log::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}

}  // namespace

// ---- references ----------------------------------------------------------------------------

DiceManager* GameLayer::Dice() const {
    // Inside the class this name means the field, not the type, hence the bv:: on the component
    // below. The result is null when the field is empty or the object lacks the component, so
    // callers check it.
    SceneObject* o = DiceManager.Get();
    return o ? o->GetComponent<bv::DiceManager>() : nullptr;
}

Monster* GameLayer::MonsterComponent() const {
    SceneObject* o = Monster.Get();
    return o ? o->GetComponent<bv::Monster>() : nullptr;
}

// ---- start-up ------------------------------------------------------------------------------

void GameLayer::Attach(ScreenFlow& flow) {
    flow_ = &flow;
    const Progress& progress = flow.PlayerProgress();
    if (auto* buttons = Object().GetComponentInChildren<DiceKindButtons>(true)) buttons->Watch(progress);
    if (auto* prompt = Object().GetComponentInChildren<RollPrompt>(true)) prompt->Watch(progress);
}

void GameLayer::Start() {
    _instance = *this;

    // Every play screen has its monster, even the smallest test screen.
    if (bv::Monster* monster = Expected(MonsterComponent(), "GameLayer.Monster")) {
        monster->onDied.Connect<&GameLayer::OnMonsterDied>(*this);
        monster->onRollEnded.Connect<&GameLayer::OnRollEnded>(*this);
    }

    if (AdsService* ads = Ads(); ads && ads->IsBannerAvailable())
        ads->ShowBanner(BannerSize::Standard, BannerPosition::Bottom);

    LayOut();

    SetGameFloorNumber();
    SetGameRemainRollCountNumber();
    SetRemainSilverDiceNumber();
    SetRemainGoldDiceNumber();

    // A special roll stopped just before the player left the last screen never reached its
    // roll end, so its fallback did not run: a kind without stock would be thrown here and
    // drive the stock below zero.
    if (flow_) flow_->PlayerProgress().FallBackWhenSpent();
    PutDice(flow_ ? flow_->PlayerProgress().CurDiceType() : DiceType::NORMAL);

    PlayState = PlayStateType::IDLE;
}

void GameLayer::LayOut() {
    // The background is shared by the screens and outlives them: place it absolutely.
    Ref<SceneObject> bg = flow_ ? flow_->SharedBackground() : nullptr;
    if (SceneObject* o = bg.Get()) o->localPosition = {0, BGHeightWithAds, 0};

    if (SceneObject* pan = DicePan.Get())
        if (auto* sprite = pan->GetComponent<Sprite>())
            sprite->width = static_cast<int>(flow_ ? flow_->SharedCanvasWidth() : 0.0f);

    // Without ads the banner band is free: the board moves down into it.
    if (AdsService* ads = Ads(); ads && !ads->CanShowAds()) {
        if (SceneObject* o = bg.Get()) o->localPosition = {0, BGHeightWithoutAds, 0};
        ShiftY(Monster, -BannerBand);
        if (SceneObject* m = Monster.Get())
            if (auto* shake = m->GetComponent<TweenPosition>()) {
                shake->from.y -= BannerBand;
                shake->to.y -= BannerBand;
            }
        for (const Ref<SceneObject>* o : {&HpBar, &DicePan, &DefaultDice, &SilverDice, &GoldDice, &RemainRollCountPan, &WatchAD})
            ShiftY(*o, -BannerBand);
    }

    ScreenManager* screen = ScreenManager::Instance();
    if (screen && screen->IsNotchScreen()) {
        const auto top = static_cast<float>(ScreenManager::NotchTopSize);
        const auto bottom = static_cast<float>(ScreenManager::NotchBottomSize);
        ShiftY(FloorPan, -top);
        ShiftY(ExitGame, -top);
        ShiftY(SettingsBtn, -top);
        // The monster's shake takes its height from the monster when it starts, so only the
        // position moves here.
        for (const Ref<SceneObject>* o : {&Monster, &HpBar, &DicePan, &DefaultDice, &SilverDice, &GoldDice,
                                          &RemainRollCountPan, &WatchAD, &bg, &NextFloorShopBtn, &NextFloorHomeBtn,
                                          &NextFloorRankBtn, &GameOverShopBtn, &GameOverHomeBtn, &GameOverRankBtn})
            ShiftY(*o, bottom);
    }
}

// ---- counters ------------------------------------------------------------------------------

void GameLayer::SetGameFloorNumber() {
    const std::int32_t floor = flow_ ? flow_->PlayerProgress().CurFloor() : 1;
    const bool twoDigits = floor > 9;
    for (const Ref<Sprite>* tens : {&FNumber10, &NFNumber10, &GOFNumber10})
        if (Sprite* s = tens->Get()) s->SetEnabled(twoDigits);
    if (!twoDigits) {
        // The template holds the two-digit layout; one digit sits where the pair would centre.
        PlaceAt(FNumber1, {114, -130, 0});
        PlaceAt(FF, {190, -140, 0});
        PlaceAt(NFNumber1, {-20, -320, 0});
        PlaceAt(NFF, {50, -330, 0});
        PlaceAt(GOFNumber1, {-40, -1100, 0});
        PlaceAt(GOFF, {90, -1100, 0});
    }
    ShowDigit(FNumber10, floor / 10);
    ShowDigit(FNumber1, floor % 10);
    ShowDigit(NFNumber10, floor / 10);
    ShowDigit(NFNumber1, floor % 10);
    ShowDigit(GOFNumber10, floor / 10);
    ShowDigit(GOFNumber1, floor % 10);
    if (SceneObject* tag = BossTag.Get()) tag->SetActive(IsBossFloor(floor));
}

void GameLayer::SetGameRemainRollCountNumber() {
    if (Label* l = RemainRollCountLabel.Get()) l->text = std::to_string(RemainRollCount);
}

// 7 gives " X  7", 42 gives " X 42" and 128 gives "X 128", five characters each; 1000 takes six.
std::string GameLayer::StockText(std::int32_t count) {
    // Padded so that the count's last digit stays in place up to 999.
    const char* prefix = count <= 9 ? " X  " : count <= 99 ? " X " : "X ";
    return prefix + std::to_string(count);
}

void GameLayer::SetRemainSilverDiceNumber() {
    shownSilver_ = flow_ ? flow_->PlayerProgress().DoubleDice() : 0;
    if (Label* l = RemainSilverDiceLabel.Get()) l->text = StockText(shownSilver_);
}

void GameLayer::SetRemainGoldDiceNumber() {
    shownGold_ = flow_ ? flow_->PlayerProgress().TripleDice() : 0;
    if (Label* l = RemainGoldDiceLabel.Get()) l->text = StockText(shownGold_);
}

void GameLayer::RefreshStockCounters() {
    if (!flow_) return;
    const Progress& progress = flow_->PlayerProgress();
    if (progress.DoubleDice() != shownSilver_) SetRemainSilverDiceNumber();
    if (progress.TripleDice() != shownGold_) SetRemainGoldDiceNumber();
}

// ---- the roll cycle ------------------------------------------------------------------------

void GameLayer::OnRollEnded() { SetPlayState(PlayStateType::ROLLEND); }

void GameLayer::SetPlayState(PlayStateType state) {
    PlayState = state;
    if (state != PlayStateType::ROLLEND) return;

    // A stopped special roll may have used the last of its stock: on with one plain die.
    if (flow_ && flow_->PlayerProgress().FallBackWhenSpent()) PutDice(DiceType::NORMAL);

    // A dead monster wins over an empty roll count: the killing last roll clears the floor.
    if (monsterBeaten_) {
        SetPlayState(PlayStateType::END);
        Invoke<&GameLayer::ShowPopupNextFloor>(PopupDelay);
    } else if (RemainRollCount > 0) {
        OnRoll();
    } else {
        SetPlayState(PlayStateType::END);
        Invoke<&GameLayer::ShowPopupGameOver>(PopupDelay);
    }
}

void GameLayer::PutDice(DiceType type) {
    bv::DiceManager* dice = Dice();
    if (!dice) return;
    dice->DestroyDiceAll();
    dice->CreateDice(type, static_cast<int>(type) + 1);
}

void GameLayer::OnRoll() {
    // The floor's first roll, as its fade-in ends: a boss floor opens with its sting.
    if (flow_ && PlayState == PlayStateType::IDLE && IsBossFloor(flow_->PlayerProgress().CurFloor()))
        SoundManager::PlayEffect(SoundEffect::Boss);
    SetPlayState(PlayStateType::ROLL);
    if (bv::DiceManager* dice = Dice()) dice->OnRoll();
}

void GameLayer::OnFinalRoll() {
    if (PlayState != PlayStateType::ROLL) return;
    PlayState = PlayStateType::FINALROLL;
    if (bv::DiceManager* dice = Dice()) dice->OnFinalRoll();

    // A special roll is paid when it is stopped, not when its kind is chosen.
    if (flow_) {
        Progress& progress = flow_->PlayerProgress();
        progress.SpendStock();
        if (progress.CurDiceType() == DiceType::GOLD) SetRemainGoldDiceNumber();
        if (progress.CurDiceType() == DiceType::SILVER) SetRemainSilverDiceNumber();
        // New players are shown how to stop the dice; once they have, the count rests.
        progress.CountStop();
    }
    RemainRollCount -= 1;
    SetGameRemainRollCountNumber();
}

// ---- dice kinds ----------------------------------------------------------------------------

void GameLayer::ChooseDiceKind(DiceType type) {
    PutDice(type);
    if (bv::DiceManager* dice = Dice()) dice->OnRoll();
    if (flow_) flow_->PlayerProgress().ChooseKind(type);
    SoundManager::PlayEffect(SoundEffect::Click);
}

void GameLayer::OnClickDefaultDice() {
    if (PlayState != PlayStateType::ROLL) return;
    ChooseDiceKind(DiceType::NORMAL);
}

void GameLayer::OnClickSilverDice() {
    if (PlayState != PlayStateType::ROLL || !flow_ || !flow_->PlayerProgress().HasStock(DiceType::SILVER)) return;
    ChooseDiceKind(DiceType::SILVER);
}

void GameLayer::OnClickGoldDice() {
    if (PlayState != PlayStateType::ROLL || !flow_ || !flow_->PlayerProgress().HasStock(DiceType::GOLD)) return;
    ChooseDiceKind(DiceType::GOLD);
}

// ---- ways off the screen -------------------------------------------------------------------

void GameLayer::OnClickHome() {
    KeepABeatenMonstersClear();
    SoundManager::StopEffect(SoundEffect::DiceRoll);
    SoundManager::PlayEffect(SoundEffect::Click);
    FadeController* fade = flow_ ? flow_->ScreenFader() : nullptr;
    if (!fade) return;
    flow_->HomeComing();
    // A second press during the fade starts a second one; only a screen still there goes home.
    Ref<GameLayer> self = *this;
    fade->FadeOut(kFadeSeconds, [self] {
        if (GameLayer* layer = self.Get()) layer->FadeInHomeLayer();
    });
}

void GameLayer::FadeInHomeLayer() {
    // The monster may have fallen to dice still in flight while the screen faded out.
    KeepABeatenMonstersClear();
    if (flow_) flow_->GoHome();
}

void GameLayer::OnClickShop() {
    SoundManager::PlayEffect(SoundEffect::Click);
    if (flow_) flow_->OpenShop();
}

void GameLayer::OnClickRank() {
    if (flow_) flow_->ShowLeaderboard();
}

void GameLayer::OnClickSettings() {
    if (flow_) flow_->OpenSettings();
}

void GameLayer::Update(float) {
    RefreshStockCounters();
    if (!Input::BackKeyDown(Object())) return;
    SoundManager::PlayEffect(SoundEffect::Click);
    if (!flow_ || !(flow_->CloseSettings() || flow_->CloseShop())) OnClickHome();
}

// ---- floor end -----------------------------------------------------------------------------

void GameLayer::RecordClear() {
    if (clearRecorded_) return;
    clearRecorded_ = true;
    if (!flow_) return;
    Progress& progress = flow_->PlayerProgress();
    TowerConquered = progress.ClearFloor();
    if (!TowerConquered)
        if (SocialSdk* social = Platform::Get().social) social->LogLevelAchieved(static_cast<float>(progress.CurFloor()));
}

void GameLayer::KeepABeatenMonstersClear() {
    if (monsterBeaten_) RecordClear();
}

void GameLayer::OnDestroy() {
    // Every way off the screen has kept the clear already, but for the end of the run: the
    // game torn down while the monster fades or before its popup could show.
    KeepABeatenMonstersClear();
}

void GameLayer::ShowPopupNextFloor() {
    RecordClear();
    // The flow stays as on every floor; only the popup tells the conquest apart.
    if (SceneObject* o = NFRibbon.Get()) o->SetActive(!TowerConquered);
    if (SceneObject* o = NFConquest.Get()) o->SetActive(TowerConquered);

    if (SceneObject* popup = PopupNextFloor.Get(); popup && popup->ActiveInHierarchy()) {
        bv::Monster* monster = MonsterComponent();
        if (auto* dead = popup->GetComponentInChildren<DieMonster>(); dead && monster)
            if (auto* picture = dead->Object().GetComponent<UITexture>()) {
                picture->mainTexture = monster->IdleTexture;
                picture->MakePixelPerfect();
            }
    }
    ScalePopup(PopupNextFloor, 1.0f);
    SoundManager::PlayEffect(SoundEffect::NextFloor);
}

void GameLayer::ShowPopupGameOver() {
    SoundManager::PlayEffect(SoundEffect::GameOver);
    if (TweenScale* tween = ScalePopup(PopupGameOver, 1.0f))
        tween->onFinished.push_back(EventDelegate::To<&GameLayer::CompleteShowPopupGameOver>(*this));
}

void GameLayer::CompleteShowPopupGameOver() { ShowInterstitialChance(); }

void GameLayer::InterstitialClosed() {}

void GameLayer::ShowInterstitialChance() {
    if (!flow_ || !flow_->CountAdChance()) return;
    AdsService* ads = Ads();
    if (!ads || !ads->IsInterstitialAvailable()) return;
    Ref<GameLayer> self = *this;
    ads->ShowInterstitial([self] {
        if (GameLayer* layer = self.Get()) layer->InterstitialClosed();
    });
}

void GameLayer::OnClickNextFloor() {
    SoundManager::PlayEffect(SoundEffect::Click);
    ShowInterstitialChance();
    if (flow_) flow_->NextFloor();
}

// ---- rewarded extras -----------------------------------------------------------------------

void GameLayer::RequestRewarded(void (GameLayer::*complete)(bool, const std::string&)) {
    SoundManager::PlayEffect(SoundEffect::Click);
    if (flow_) StartRoutine(flow_->StartIndicator());
    if (AdsService* ads = Ads(); ads && ads->IsRewardedVideoAvailable()) {
        // The video may close after this screen has gone (home, next floor): the line is still
        // logged, but there is no screen left to grant to.
        Ref<GameLayer> self = *this;
        ads->ShowRewardedVideo([self, complete](bool completed, std::string advertiser) {
            if (GameLayer* layer = self.Get())
                (layer->*complete)(completed, advertiser);
            else
                LogRewardedClosed(completed, advertiser);
        });
    }
    if (flow_) StartRoutine(flow_->StopIndicator());
}

void GameLayer::OnClickContinue() { RequestRewarded(&GameLayer::ContinueCompleteMethod); }

void GameLayer::OnClickPlus3RollCount() {
    // Outside ROLL the press is silent, so no video is requested once the floor has ended.
    if (PlayState != PlayStateType::ROLL) return;
    RequestRewarded(&GameLayer::Plus3RollCountCompleteMethod);
}

void GameLayer::ContinueCompleteMethod(bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (!completed) return;
    // Set rather than added: game over comes with no rolls left, so the player goes on with
    // exactly three.
    RemainRollCount = ContinueRolls;
    SetGameRemainRollCountNumber();
    ScalePopup(PopupGameOver, 0.0f);
    // Moves END back to ROLL without another press. The dice are ready for it, as ROLLEND replaced
    // an emptied kind before the game-over popup.
    OnRoll();
    // One continue per screen.
    if (SceneObject* button = ContinueAD.Get()) button->SetActive(false);
}

void GameLayer::Plus3RollCountCompleteMethod(bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (!completed) return;
    // Added to what is left, so 5 becomes 8. Hiding the button below limits this to one reward per
    // screen.
    RemainRollCount += ExtraRolls;
    SetGameRemainRollCountNumber();
    if (SceneObject* button = WatchAD.Get()) button->SetActive(false);
}

}  // namespace bv
