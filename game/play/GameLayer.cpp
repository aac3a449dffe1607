#include "game/play/GameLayer.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Input.h"
#include "engine/ui/UITexture.h"
#include "game/combat/DiceManager.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/play/RollPrompt.h"
#include "game/services/FadeController.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "platform/AdsService.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"

namespace bv {

Ref<GameLayer> GameLayer::_instance;

GameLayer* GameLayer::Instance() { return SceneInstance(_instance); }

namespace {

constexpr float kFadeSeconds = 1.0f;

AdsService* Ads() { return Platform::Get().ads; }

void ShiftY(const Ref<SceneObject>& o, float dy) {
    if (SceneObject* obj = o.Get()) obj->localPosition.y += dy;
}

void PlaceAt(const Ref<Sprite>& widget, Vec3 position) {
    if (Sprite* s = widget.Get()) s->Object().localPosition = position;
}

void ShowDigit(const Ref<Sprite>& widget, int digit) {
    if (Sprite* s = widget.Get()) s->spriteName = "f" + std::to_string(digit);
}

/// The popup first, then its descendants depth first; inactive branches are skipped.
SceneObject* FindActiveNameContaining(SceneObject& o, std::string_view part) {
    if (!o.ActiveInHierarchy() || o.PendingDestroy()) return nullptr;
    if (o.name.find(part) != std::string::npos) return &o;
    for (auto& child : o.Children())
        if (SceneObject* found = FindActiveNameContaining(*child, part)) return found;
    return nullptr;
}

/// Scales a popup in or out. The scale tween is reused between shows, so callbacks of an
/// earlier show are dropped first: hiding the game-over popup must not count as showing it.
TweenScale* ScalePopup(const Ref<SceneObject>& popup, float scale) {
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
    SceneObject* o = DiceManager.Get();
    return o ? o->GetComponent<bv::DiceManager>() : nullptr;
}

Monster* GameLayer::MonsterComponent() const {
    SceneObject* o = Monster.Get();
    return o ? o->GetComponent<bv::Monster>() : nullptr;
}

// ---- start-up ------------------------------------------------------------------------------

void GameLayer::Start() {
    _instance = *this;
    GameManager* gm = GameManager::Instance();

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
    if (StockRunOut() && gm) {
        gm->CurDiceType = static_cast<std::int32_t>(DiceType::NORMAL);
        SavedProgress::Save(*gm, SavedKey::CurDiceType);
    }
    PutDice(gm ? gm->CurDiceType : 0);

    PlayState = PlayStateType::IDLE;
}

void GameLayer::LayOut() {
    GameManager* gm = GameManager::Instance();
    // The background belongs to the game manager and outlives the screens: place it absolutely.
    Ref<SceneObject> bg = gm ? gm->BG : Ref<SceneObject>{};
    if (SceneObject* o = bg.Get()) o->localPosition = {0, BGHeightWithAds, 0};

    if (SceneObject* pan = DicePan.Get())
        if (auto* sprite = pan->GetComponent<Sprite>()) sprite->width = static_cast<int>(gm ? gm->CanvasWidth : 0.0f);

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
    GameManager* gm = GameManager::Instance();
    const std::int32_t floor = gm ? gm->CurFloor : 1;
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

std::string GameLayer::StockText(std::int32_t count) {
    // Padded so that the count's last digit stays in place up to 999.
    const char* prefix = count <= 9 ? " X  " : count <= 99 ? " X " : "X ";
    return prefix + std::to_string(count);
}

void GameLayer::SetRemainSilverDiceNumber() {
    GameManager* gm = GameManager::Instance();
    shownSilver_ = gm ? gm->DoubleDice : 0;
    if (Label* l = RemainSilverDiceLabel.Get()) l->text = StockText(shownSilver_);
}

void GameLayer::SetRemainGoldDiceNumber() {
    GameManager* gm = GameManager::Instance();
    shownGold_ = gm ? gm->TripleDice : 0;
    if (Label* l = RemainGoldDiceLabel.Get()) l->text = StockText(shownGold_);
}

void GameLayer::RefreshStockCounters() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->DoubleDice != shownSilver_) SetRemainSilverDiceNumber();
    if (gm->TripleDice != shownGold_) SetRemainGoldDiceNumber();
}

// ---- the roll cycle ------------------------------------------------------------------------

void GameLayer::SetPlayStateValue(int state) { SetPlayState(static_cast<PlayStateType>(state)); }

void GameLayer::SetPlayState(PlayStateType state) {
    PlayState = state;
    if (state != PlayStateType::ROLLEND) return;

    if (StockRunOut()) FallBackToNormal();

    bv::Monster* monster = MonsterComponent();
    const bool died = monster && monster->Died();
    // A dead monster wins over an empty roll count: the killing last roll clears the floor.
    if (died) {
        SetPlayState(PlayStateType::END);
        Invoke("ShowPopupNextFloor", PopupDelay);
    } else if (RemainRollCount > 0) {
        OnRoll();
    } else {
        SetPlayState(PlayStateType::END);
        Invoke("ShowPopupGameOver", PopupDelay);
    }
}

bool GameLayer::StockRunOut() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    return (gm->CurDiceType == 1 && gm->DoubleDice < 1) || (gm->CurDiceType == 2 && gm->TripleDice < 1);
}

void GameLayer::FallBackToNormal() {
    if (bv::DiceManager* dice = Dice()) {
        dice->DestroyDiceAll();
        dice->CreateDice(DiceType::NORMAL, 1);
    }
    if (GameManager* gm = GameManager::Instance()) {
        gm->CurDiceType = static_cast<std::int32_t>(DiceType::NORMAL);
        SavedProgress::Save(*gm, SavedKey::CurDiceType);
    }
}

void GameLayer::PutDice(std::int32_t type) {
    bv::DiceManager* dice = Dice();
    if (!dice) return;
    dice->DestroyDiceAll();
    if (type >= 0 && type <= 2) dice->CreateDice(static_cast<DiceType>(type), type + 1);
}

void GameLayer::OnRoll() {
    // The floor's first roll, as its fade-in ends: a boss floor opens with its sting.
    if (GameManager* gm = GameManager::Instance(); gm && PlayState == PlayStateType::IDLE && IsBossFloor(gm->CurFloor))
        SoundManager::PlayEffect("boss");
    SetPlayState(PlayStateType::ROLL);
    if (bv::DiceManager* dice = Dice()) dice->OnRoll();
}

void GameLayer::OnFinalRoll() {
    if (PlayState != PlayStateType::ROLL) return;
    PlayState = PlayStateType::FINALROLL;
    if (bv::DiceManager* dice = Dice()) dice->OnFinalRoll();

    // A special roll is paid when it is stopped, not when its kind is chosen.
    if (GameManager* gm = GameManager::Instance()) {
        if (gm->CurDiceType == 2) {
            gm->TripleDice -= 1;
            SavedProgress::Save(*gm, SavedKey::TripleDice);
            SetRemainGoldDiceNumber();
        } else if (gm->CurDiceType == 1) {
            gm->DoubleDice -= 1;
            SavedProgress::Save(*gm, SavedKey::DoubleDice);
            SetRemainSilverDiceNumber();
        }
        // New players are shown how to stop the dice; once they have, the count rests.
        if (gm->DiceStops < RollPrompt::LearnedAfterStops) {
            gm->DiceStops += 1;
            SavedProgress::Save(*gm, SavedKey::DiceStops);
        }
    }
    RemainRollCount -= 1;
    SetGameRemainRollCountNumber();
}

// ---- dice kinds ----------------------------------------------------------------------------

void GameLayer::ChooseDiceKind(DiceType type) {
    const auto kind = static_cast<std::int32_t>(type);
    PutDice(kind);
    if (bv::DiceManager* dice = Dice()) dice->OnRoll();
    if (GameManager* gm = GameManager::Instance()) {
        gm->CurDiceType = kind;
        SavedProgress::Save(*gm, SavedKey::CurDiceType);
    }
    SoundManager::PlayEffect("click");
}

void GameLayer::OnClickDefaultDice() {
    if (PlayState != PlayStateType::ROLL) return;
    ChooseDiceKind(DiceType::NORMAL);
}

void GameLayer::OnClickSilverDice() {
    GameManager* gm = GameManager::Instance();
    if (PlayState != PlayStateType::ROLL || !gm || gm->DoubleDice < 1) return;
    ChooseDiceKind(DiceType::SILVER);
}

void GameLayer::OnClickGoldDice() {
    GameManager* gm = GameManager::Instance();
    if (PlayState != PlayStateType::ROLL || !gm || gm->TripleDice < 1) return;
    ChooseDiceKind(DiceType::GOLD);
}

// ---- ways off the screen -------------------------------------------------------------------

void GameLayer::OnClickHome() {
    KeepABeatenMonstersClear();
    SoundManager::StopEffect("dice_roll");
    SoundManager::PlayEffect("click");
    GameManager* gm = GameManager::Instance();
    SceneObject* fader = gm ? gm->Fader.Get() : nullptr;
    auto* fade = fader ? fader->GetComponent<FadeController>() : nullptr;
    if (!fade) return;
    // A second press during the fade starts a second one; only a screen still there goes home.
    Ref<GameLayer> self = *this;
    fade->FadeOut(kFadeSeconds, [self] {
        if (GameLayer* layer = self.Get()) layer->FadeInHomeLayer();
    });
}

void GameLayer::FadeInHomeLayer() {
    // The monster may have fallen to dice still in flight while the screen faded out.
    KeepABeatenMonstersClear();
    if (GameManager* gm = GameManager::Instance()) gm->SetGameState(GameStateType::HOME);
}

void GameLayer::OnClickShop() {
    SoundManager::PlayEffect("click");
    if (GameManager* gm = GameManager::Instance()) gm->OnClickShop();
}

void GameLayer::OnClickRank() {
    if (GameManager* gm = GameManager::Instance()) gm->OnClickRank();
}

void GameLayer::Update(float) {
    RefreshStockCounters();
    if (!Input::BackKeyDown(Object())) return;
    SoundManager::PlayEffect("click");
    if (SceneObject* shop = GetEngine().Find("ShopPopupLayer(Clone)"))
        GetEngine().Destroy(*shop);
    else
        OnClickHome();
}

// ---- floor end -----------------------------------------------------------------------------

void GameLayer::RecordClear() {
    if (clearRecorded_) return;
    clearRecorded_ = true;
    GameManager* gm = GameManager::Instance();
    TowerConquered = gm && gm->CurFloor >= TopFloor;
    if (!gm) return;
    // An edited save at the top of the range stays there rather than wrapping round.
    if (TowerConquered && gm->Conquests < std::numeric_limits<std::int32_t>::max()) {
        ++gm->Conquests;
        SavedProgress::Save(*gm, SavedKey::Conquests);
    }
    if (gm->CurFloor < TopFloor) {
        gm->CurFloor += 1;
        SavedProgress::Save(*gm, SavedKey::Floor);
        if (SocialSdk* social = Platform::Get().social) social->LogLevelAchieved(static_cast<float>(gm->CurFloor));
    }
}

void GameLayer::KeepABeatenMonstersClear() {
    if (bv::Monster* monster = MonsterComponent(); monster && monster->Died()) RecordClear();
}

void GameLayer::ShowPopupNextFloor() {
    RecordClear();
    // The flow stays as on every floor; only the popup tells the conquest apart.
    if (SceneObject* o = NFRibbon.Get()) o->SetActive(!TowerConquered);
    if (SceneObject* o = NFConquest.Get()) o->SetActive(TowerConquered);

    if (SceneObject* popup = PopupNextFloor.Get()) {
        bv::Monster* monster = MonsterComponent();
        if (SceneObject* dead = FindActiveNameContaining(*popup, "DieMonster"); dead && monster)
            if (auto* picture = dead->GetComponent<UITexture>()) {
                picture->mainTexture = monster->IdleTexture;
                picture->MakePixelPerfect();
            }
    }
    ScalePopup(PopupNextFloor, 1.0f);
    SoundManager::PlayEffect("nextfloor");
}

void GameLayer::ShowPopupGameOver() {
    SoundManager::PlayEffect("gameover");
    if (TweenScale* tween = ScalePopup(PopupGameOver, 1.0f)) {
        Ref<GameLayer> self = *this;
        tween->finishedCallbacks.push_back([self] {
            if (GameLayer* layer = self.Get()) layer->CompleteShowPopupGameOver();
        });
    }
}

void GameLayer::CompleteShowPopupGameOver() { ShowInterstitialChance(); }

void GameLayer::InterstitialClosed() {}

void GameLayer::ShowInterstitialChance() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Game overs and next-floor presses share the count; it starts at 2, so the first chance
    // after every start shows an ad, then every third.
    gm->GamePlayCount += 1;
    AdsService* ads = Ads();
    if (gm->GamePlayCount % 3 != 0 || !ads || !ads->IsInterstitialAvailable()) return;
    Ref<GameLayer> self = *this;
    ads->ShowInterstitial([self] {
        if (GameLayer* layer = self.Get()) layer->InterstitialClosed();
    });
}

void GameLayer::OnClickNextFloor() {
    SoundManager::PlayEffect("click");
    ShowInterstitialChance();
    if (GameManager* gm = GameManager::Instance()) gm->NextFloor();
}

// ---- rewarded extras -----------------------------------------------------------------------

void GameLayer::RequestRewarded(void (GameLayer::*complete)(bool, const std::string&)) {
    SoundManager::PlayEffect("click");
    GameManager* gm = GameManager::Instance();
    if (gm) StartRoutine(gm->StartIndicator());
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
    if (gm) StartRoutine(gm->StopIndicator());
}

void GameLayer::OnClickContinue() { RequestRewarded(&GameLayer::ContinueCompleteMethod); }

void GameLayer::OnClickPlus3RollCount() {
    if (PlayState != PlayStateType::ROLL) return;
    RequestRewarded(&GameLayer::Plus3RollCountCompleteMethod);
}

void GameLayer::ContinueCompleteMethod(bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (!completed) return;
    RemainRollCount = ContinueRolls;
    SetGameRemainRollCountNumber();
    ScalePopup(PopupGameOver, 0.0f);
    OnRoll();
    // One continue per screen.
    if (SceneObject* button = ContinueAD.Get()) button->SetActive(false);
}

void GameLayer::Plus3RollCountCompleteMethod(bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (!completed) return;
    RemainRollCount += ExtraRolls;
    SetGameRemainRollCountNumber();
    if (SceneObject* button = WatchAD.Get()) button->SetActive(false);
}

}  // namespace bv
