#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRoot.h"
#include "game/state/GameDataInfo.h"
#include "game/state/GameStateType.h"
#include "game/state/LevelInfo.h"

namespace bv {

class GameLayer;

// For the state dump only: the table and its rows are never set from a data file.
template <>
struct FieldTraits<LevelInfo> {
    static Json Dump(const LevelInfo& v) {
        return Json{{"Floor", v.Floor}, {"Map", v.Map}, {"Monster", v.Monster}, {"HP", v.HP}, {"RollCount", v.RollCount}};
    }
};

/// The table shows its size only.
template <>
struct FieldTraits<GameDataInfo> {
    static Json Dump(const GameDataInfo& v) { return Json{{"LevelInfos", v.LevelInfos.size()}}; }
};

/// The one long-lived controller of the main scene: saved progress, the level table, the row
/// of the floor about to be played, and the switches between the home and play screens
/// behind the fader. It also opens the shop, runs the busy indicator and the leaderboard.
///
/// The screens are built from templates and reached through their own classes: the play
/// screen's GameLayer and Monster get the floor's rolls, hit points and pictures before it is
/// shown; the home screen's HomeLayer is told when the player leaves it.
class GameManager : public Behaviour<GameManager> {
public:
    static constexpr const char* TypeName = "GameManager";
    static void Describe(TypeBuilder<GameManager>& b) {
        b.SingleInstance()
            .Field("BG", &GameManager::BG)
            .Field("HomeLayer", &GameManager::HomeLayerTemplate)
            .Field("GameLayer", &GameManager::GameLayerTemplate)
            .Field("ShopPopupLayer", &GameManager::ShopPopupLayerTemplate)
            .Field("Fader", &GameManager::Fader)
            .Field("Indicator", &GameManager::Indicator)
            .Field("uiRoot", &GameManager::uiRoot)
            .Field("LayerPanel", &GameManager::LayerPanel)
            .DumpOnly("CurLayer", [](const GameManager& g) { return g.CurLayer; })
            .Field("GameState", &GameManager::GameState)
            .Field("SoundOn", &GameManager::SoundOn)
            .Field("VibrationOn", &GameManager::VibrationOn)
            .Field("CurFloor", &GameManager::CurFloor)
            .Field("DoubleDice", &GameManager::DoubleDice)
            .Field("TripleDice", &GameManager::TripleDice)
            .Field("RemainDoubleDiceAdWatch", &GameManager::RemainDoubleDiceAdWatch)
            .Field("RemainTripleDiceAdWatch", &GameManager::RemainTripleDiceAdWatch)
            .Field("CurDiceType", &GameManager::CurDiceType)
            .Field("DiceStops", &GameManager::DiceStops)
            .Field("Conquests", &GameManager::Conquests)
            .DumpOnly("GameData", [](const GameManager& g) { return g.GameData; })
            .DumpOnly("CurLevelInfo", [](const GameManager& g) { return g.CurLevelInfo; })
            .Field("GamePlayCount", &GameManager::GamePlayCount)
            .Field("CanvasWidth", &GameManager::CanvasWidth)
            .Field("CanvasHeight", &GameManager::CanvasHeight)
            .Handler("OnClickGameplay", &GameManager::OnClickGameplay)
            .Handler("FadeInGameLayer", &GameManager::FadeInGameLayer)
            .Handler("OnClickShop", &GameManager::OnClickShop)
            .Handler("OnClickRank", &GameManager::OnClickRank)
            .Handler("NextFloor", &GameManager::NextFloor);
    }

    static GameManager* Instance();

    /// The level table's file name inside the asset folder.
    static constexpr const char* LevelTableFile = "Brimvault.json";
    /// How long the busy indicator stays after StopIndicator starts, in game seconds.
    static constexpr float IndicatorHoldSeconds = 1.0f;

    Ref<SceneObject> BG;
    // The templates of the screens; in data files they go by the screens' names ("HomeLayer").
    TemplateRef HomeLayerTemplate;
    TemplateRef GameLayerTemplate;
    TemplateRef ShopPopupLayerTemplate;
    Ref<SceneObject> Fader;
    Ref<SceneObject> Indicator;
    Ref<UIRoot> uiRoot;
    Ref<SceneObject> LayerPanel;
    Ref<SceneObject> CurLayer;
    GameStateType GameState = GameStateType::NONE;
    bool SoundOn = true;
    bool VibrationOn = true;
    std::int32_t CurFloor = 1;
    std::int32_t DoubleDice = 0;
    std::int32_t TripleDice = 0;
    std::int32_t RemainDoubleDiceAdWatch = 0;
    std::int32_t RemainTripleDiceAdWatch = 0;
    std::int32_t CurDiceType = 0;
    /// How many times the player has stopped the dice, counted up to the end of the hint.
    std::int32_t DiceStops = 0;
    /// How many times the tower's top floor has been cleared.
    std::int32_t Conquests = 0;
    GameDataInfo GameData;
    LevelInfo CurLevelInfo;
    /// Interstitial cadence; not saved, so the first chance after every start shows one.
    std::int32_t GamePlayCount = 2;
    float CanvasWidth = 0;
    float CanvasHeight = 0;

    /// Destroys the current screen and builds the one for `state` behind a fade-in.
    void SetGameState(GameStateType state);
    GameStateType GetGameState() const { return GameState; }
    /// Has the saved floor's pictures decoded while the boot screen shows, so that the home
    /// screen, the first to show a map, finds it ready. Static: the boot scene has no game
    /// manager yet.
    static void PrepareSavedFloor(Engine& engine);
    /// The row of CurFloor, then a fresh play screen (fade-in only).
    void NextFloor();
    /// Home screen's play button: controls away, background up, fade out, then the play screen.
    void OnClickGameplay();
    void FadeInGameLayer();
    void OnClickShop();
    void OnClickRank();
    void AuthenticateHandler(bool isSuccess);
    void ReportScoreHandler(bool isSuccess);

    /// Shows the indicator one frame after it is started. The caller starts it on its own component.
    Routine StartIndicator();
    /// Hides the indicator IndicatorHoldSeconds after it is started, through a call owned by
    /// the game manager: should the caller's object go first, the indicator is hidden still.
    Routine StopIndicator();

    /// The whole text of a file (a path in the asset folder); throws LevelTableError.
    std::string ReadAssetText(const std::string& filePath) const;
    /// The table row of a floor (1-based); floors past either end take the nearest row.
    LevelInfo RowOfFloor(std::int32_t floor) const;

    /// Reads and checks the level table as the main scene loads, so a broken table stops the
    /// game before it starts (a load error) rather than leaving it without floors.
    void CheckLoaded(LoadContext& ctx) const;

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    static Ref<GameManager> _instance;

    void LoadLevelTable();
    void ShowMap();
    /// Has the pictures of the floor that can come next decoded ahead (and keeps them), each
    /// time that floor changes: the player's floor from the home screen, the one above it
    /// while a floor is being played.
    void PrepareNextFloor();
    void ConfigurePlayScreen(SceneObject& screen, GameLayer* layer);

    mutable std::optional<GameDataInfo> checkedTable_;
    std::int32_t preparedFloor_ = 0;
};

}  // namespace bv
