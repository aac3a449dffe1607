#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/services/ScreenManager.h"
#include "game/state/DiceType.h"
#include "game/state/PlayStateType.h"

namespace bv {

class DiceManager;
class Monster;
class ScreenFlow;

/// The controller of one floor's play screen: the roll cycle, the dice kinds with their
/// stocks, the counters and the floor number, the two floor-end popups and the extras paid by
/// rewarded ads. A fresh screen is built for every floor, so nothing here outlives a floor.
class GameLayer : public Behaviour<GameLayer> {
public:
    static constexpr const char* TypeName = "GameLayer";
    static void Describe(TypeBuilder<GameLayer>& b) {
        b.SingleInstance()
            .Field("DiceManager", &GameLayer::DiceManager)
            .Field("FloorPan", &GameLayer::FloorPan)
            .Field("ExitGame", &GameLayer::ExitGame)
            .Field("SettingsBtn", &GameLayer::SettingsBtn)
            .Field("Monster", &GameLayer::Monster)
            .Field("HpBar", &GameLayer::HpBar)
            .Field("DicePan", &GameLayer::DicePan)
            .Field("PopupNextFloor", &GameLayer::PopupNextFloor)
            .Field("PopupGameOver", &GameLayer::PopupGameOver)
            .Field("NextFloorShopBtn", &GameLayer::NextFloorShopBtn)
            .Field("NextFloorHomeBtn", &GameLayer::NextFloorHomeBtn)
            .Field("NextFloorRankBtn", &GameLayer::NextFloorRankBtn)
            .Field("GameOverShopBtn", &GameLayer::GameOverShopBtn)
            .Field("GameOverHomeBtn", &GameLayer::GameOverHomeBtn)
            .Field("GameOverRankBtn", &GameLayer::GameOverRankBtn)
            .Field("FNumber10", &GameLayer::FNumber10)
            .Field("FNumber1", &GameLayer::FNumber1)
            .Field("FF", &GameLayer::FF)
            .Field("NFNumber10", &GameLayer::NFNumber10)
            .Field("NFNumber1", &GameLayer::NFNumber1)
            .Field("NFF", &GameLayer::NFF)
            .Field("GOFNumber10", &GameLayer::GOFNumber10)
            .Field("GOFNumber1", &GameLayer::GOFNumber1)
            .Field("GOFF", &GameLayer::GOFF)
            .Field("RemainRollCountLabel", &GameLayer::RemainRollCountLabel)
            .Field("RemainSilverDiceLabel", &GameLayer::RemainSilverDiceLabel)
            .Field("RemainGoldDiceLabel", &GameLayer::RemainGoldDiceLabel)
            .Field("DefaultDice", &GameLayer::DefaultDice)
            .Field("SilverDice", &GameLayer::SilverDice)
            .Field("GoldDice", &GameLayer::GoldDice)
            .Field("RemainRollCountPan", &GameLayer::RemainRollCountPan)
            .Field("WatchAD", &GameLayer::WatchAD)
            .Field("ContinueAD", &GameLayer::ContinueAD)
            .Field("NFRibbon", &GameLayer::NFRibbon)
            .Field("NFConquest", &GameLayer::NFConquest)
            .Field("BossTag", &GameLayer::BossTag)
            .Field("PlayState", &GameLayer::PlayState)
            .Field("RollCountMax", &GameLayer::RollCountMax)
            .Field("RemainRollCount", &GameLayer::RemainRollCount)
            .DumpOnly("TowerConquered", [](const GameLayer& l) { return l.TowerConquered; })
            .Handler("OnFinalRoll", &GameLayer::OnFinalRoll)
            .Handler("OnClickDefaultDice", &GameLayer::OnClickDefaultDice)
            .Handler("OnClickSilverDice", &GameLayer::OnClickSilverDice)
            .Handler("OnClickGoldDice", &GameLayer::OnClickGoldDice)
            .Handler("OnClickHome", &GameLayer::OnClickHome)
            .Handler("OnClickShop", &GameLayer::OnClickShop)
            .Handler("OnClickRank", &GameLayer::OnClickRank)
            .Handler("OnClickSettings", &GameLayer::OnClickSettings)
            .Handler("OnClickNextFloor", &GameLayer::OnClickNextFloor)
            .Handler("OnClickContinue", &GameLayer::OnClickContinue)
            .Handler("OnClickPlus3RollCount", &GameLayer::OnClickPlus3RollCount);
    }

    /// The live play screen, or null between screens.
    static GameLayer* Instance();

    /// From the end of a floor to its popup, game seconds.
    static constexpr float PopupDelay = 0.5f;
    /// A popup's scale-in and scale-out, real seconds.
    static constexpr float PopupScaleSeconds = 0.2f;
    /// Background height on the play screen, with ads and without them.
    static constexpr float BGHeightWithAds = ScreenManager::BackgroundHeightPlay;
    static constexpr float BGHeightWithoutAds = ScreenManager::BackgroundHeightPlayWithoutAds;
    /// The banner band at the bottom that the board leaves free while ads are on.
    static constexpr float BannerBand = 180.0f;
    /// Rolls that a watched continue gives, and that the extra-rolls ad adds.
    static constexpr std::int32_t ContinueRolls = 3;
    static constexpr std::int32_t ExtraRolls = 3;
    /// Every tenth floor holds a boss.
    static constexpr bool IsBossFloor(std::int32_t floor) { return floor % 10 == 0; }

    Ref<SceneObject> DiceManager;
    Ref<SceneObject> FloorPan;
    Ref<SceneObject> ExitGame;
    /// The top bar's gear, across from the exit.
    Ref<SceneObject> SettingsBtn;
    Ref<SceneObject> Monster;
    Ref<SceneObject> HpBar;
    Ref<SceneObject> DicePan;
    Ref<SceneObject> PopupNextFloor;
    Ref<SceneObject> PopupGameOver;
    Ref<SceneObject> NextFloorShopBtn;
    Ref<SceneObject> NextFloorHomeBtn;
    Ref<SceneObject> NextFloorRankBtn;
    Ref<SceneObject> GameOverShopBtn;
    Ref<SceneObject> GameOverHomeBtn;
    Ref<SceneObject> GameOverRankBtn;
    Ref<Sprite> FNumber10;
    Ref<Sprite> FNumber1;
    Ref<Sprite> FF;
    Ref<Sprite> NFNumber10;
    Ref<Sprite> NFNumber1;
    Ref<Sprite> NFF;
    Ref<Sprite> GOFNumber10;
    Ref<Sprite> GOFNumber1;
    Ref<Sprite> GOFF;
    Ref<Label> RemainRollCountLabel;
    Ref<Label> RemainSilverDiceLabel;
    Ref<Label> RemainGoldDiceLabel;
    Ref<SceneObject> DefaultDice;
    Ref<SceneObject> SilverDice;
    Ref<SceneObject> GoldDice;
    Ref<SceneObject> RemainRollCountPan;
    Ref<SceneObject> WatchAD;
    Ref<SceneObject> ContinueAD;
    /// The floor-cleared popup's ribbon, and what takes its place when the top floor falls:
    /// the conquest's own ribbon, title and celebration.
    Ref<SceneObject> NFRibbon;
    Ref<SceneObject> NFConquest;
    /// The top bar's mark of a boss floor, beside the floor number.
    Ref<SceneObject> BossTag;
    PlayStateType PlayState = PlayStateType::NONE;
    std::int32_t RollCountMax = 0;
    std::int32_t RemainRollCount = 0;
    /// Set when the floor just cleared was the top one: the tower is conquered. The popup's
    /// own celebration reads it, and so may anything that joins in.
    bool TowerConquered = false;

    /// The way to the other screens and the progress played with; handed by whoever makes the
    /// screen, before it starts. Without one (a screen built on its own in a test) the floor
    /// is the first, the stocks are empty and nothing leads off the screen.
    void Attach(ScreenFlow& flow);

    // ---- the roll cycle ----
    /// The transition operation; ROLLEND (the monster's report) decides what follows a roll.
    void SetPlayState(PlayStateType state);
    PlayStateType GetPlayState() const { return PlayState; }
    /// Starts a roll: the dice tumble until the player stops them.
    void OnRoll();
    /// Stops the dice (only while they tumble) and counts the roll and its stock off.
    void OnFinalRoll();

    // ---- dice kinds (only while the dice tumble; silent when the stock is empty) ----
    void OnClickDefaultDice();
    void OnClickSilverDice();
    void OnClickGoldDice();

    // ---- ways off the screen ----
    void OnClickHome();
    void OnClickShop();
    void OnClickRank();
    void OnClickSettings();
    void FadeInHomeLayer();

    // ---- counters ----
    void SetGameFloorNumber();
    void SetGameRemainRollCountNumber();
    void SetRemainSilverDiceNumber();
    void SetRemainGoldDiceNumber();
    /// A stock as the dice buttons show it: "X" and the count, five characters up to 999.
    static std::string StockText(std::int32_t count);

    // ---- floor end and ad extras ----
    void ShowPopupNextFloor();
    void ShowPopupGameOver();
    void CompleteShowPopupGameOver();
    void InterstitialClosed();
    void OnClickNextFloor();
    void OnClickContinue();
    void OnClickPlus3RollCount();
    void ContinueCompleteMethod(bool completed, const std::string& advertiser);
    void Plus3RollCountCompleteMethod(bool completed, const std::string& advertiser);

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Follows the stocks and waits for the back key.
    std::int64_t UpdateDue() const override { return kDueNever; }
    /// A window closed between the monster's death and the popup keeps the clear too.
    void OnDestroy() override;

private:
    static Ref<GameLayer> _instance;
    ScreenFlow* flow_ = nullptr;

    // ---- the monster's reports ----
    void OnMonsterDied() { monsterBeaten_ = true; }
    void OnRollEnded();
    bool monsterBeaten_ = false;

    bv::DiceManager* Dice() const;
    bv::Monster* MonsterComponent() const;
    /// Replaces the dice on the pan by `type`'s (type + 1 of them).
    void PutDice(DiceType type);
    /// Dice-kind press: replaces the dice, sets them tumbling, remembers the kind.
    void ChooseDiceKind(DiceType type);

    void LayOut();
    /// Shows the stocks again where they changed outside this screen (the shop's ads pay out
    /// over it); the counts last shown are kept so that a quiet frame builds no text.
    void RefreshStockCounters();
    std::int32_t shownSilver_ = -1;
    std::int32_t shownGold_ = -1;
    void ShowInterstitialChance();
    /// Stores the floor that this screen's beaten monster cleared: the next floor, the
    /// level event and, on the top floor, a conquest. Once per screen, whether the popup
    /// shows it or the player leaves before the popup could.
    void RecordClear();
    /// Leaving between the monster's death and the popup keeps the clear all the same.
    void KeepABeatenMonstersClear();
    bool clearRecorded_ = false;
    /// The shared part of both rewarded-ad buttons: indicator, the ad if one is ready.
    void RequestRewarded(void (GameLayer::*complete)(bool, const std::string&));
};

}  // namespace bv
