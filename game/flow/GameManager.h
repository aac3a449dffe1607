#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRoot.h"
#include "game/services/ScreenFlow.h"
#include "game/state/GameStateType.h"
#include "game/state/LevelInfo.h"
#include "game/state/LevelTable.h"
#include "game/state/Progress.h"

namespace bv {

class GameLayer;

// For the state dump only: the table and its rows are never set from a data file.
template <>
struct FieldTraits<LevelInfo> {
    static void Dump(const LevelInfo& v, Json& out);
};

/// The table shows its size only.
template <>
struct FieldTraits<GameDataInfo> {
    static void Dump(const GameDataInfo& v, Json& out);
};

/// The one long-lived controller of the main scene: it holds the saved progress and the level
/// table, and switches between the home and play screens behind the fader. It also opens the
/// shop, runs the busy indicator and the leaderboard.
///
/// The screens are built from templates and handed this as their ScreenFlow before they
/// start; that is all they know of it. The play screen's GameLayer and Monster get the floor's
/// rolls, hit points and pictures before it is shown; the home screen's HomeLayer is told
/// when the player leaves it.
class GameManager : public Behaviour<GameManager>, public ScreenFlow {
public:
    static constexpr const char* TypeName = "GameManager";
    static void Describe(TypeBuilder<GameManager>& b) {
        b.SingleInstance()
            .Field("BG", &GameManager::BG)
            .Field("HomeLayer", &GameManager::HomeLayerTemplate)
            .Field("GameLayer", &GameManager::GameLayerTemplate)
            .Field("ShopPopupLayer", &GameManager::ShopPopupLayerTemplate)
            .Field("SettingsPopupLayer", &GameManager::SettingsPopupLayerTemplate)
            .Field("Fader", &GameManager::Fader)
            .Field("Indicator", &GameManager::Indicator)
            .Field("uiRoot", &GameManager::uiRoot)
            .Field("LayerPanel", &GameManager::LayerPanel)
            .DumpOnly("CurLayer", [](const GameManager& g) { return g.CurLayer; })
            .Field("GameState", &GameManager::GameState)
            // The progress shows under the game manager's name, as it always has.
            .DumpOnly("SoundOn", [](const GameManager& g) { return g.progress_->SoundOn(); })
            .DumpOnly("VibrationOn", [](const GameManager& g) { return g.progress_->VibrationOn(); })
            .DumpOnly("CurFloor", [](const GameManager& g) { return g.progress_->CurFloor(); })
            .DumpOnly("DoubleDice", [](const GameManager& g) { return g.progress_->DoubleDice(); })
            .DumpOnly("TripleDice", [](const GameManager& g) { return g.progress_->TripleDice(); })
            .DumpOnly("RemainDoubleDiceAdWatch", [](const GameManager& g) { return g.progress_->RemainDoubleDiceAdWatch(); })
            .DumpOnly("RemainTripleDiceAdWatch", [](const GameManager& g) { return g.progress_->RemainTripleDiceAdWatch(); })
            .DumpOnly("CurDiceType",
                      [](const GameManager& g) { return static_cast<std::int32_t>(g.progress_->CurDiceType()); })
            .DumpOnly("DiceStops", [](const GameManager& g) { return g.progress_->DiceStops(); })
            .DumpOnly("Conquests", [](const GameManager& g) { return g.progress_->Conquests(); })
            .DumpOnly("GameData", [](const GameManager& g) { return g.table_.Data(); })
            .DumpOnly("CurLevelInfo", [](const GameManager& g) { return g.CurLevelInfo; })
            .Field("GamePlayCount", &GameManager::GamePlayCount)
            .Field("CanvasWidth", &GameManager::CanvasWidth)
            .Field("CanvasHeight", &GameManager::CanvasHeight);
    }

    static GameManager* Instance();

    /// How long the busy indicator stays after StopIndicator starts, in game seconds.
    static constexpr float IndicatorHoldSeconds = 1.0f;

    Ref<SceneObject> BG;
    // The templates of the screens; in data files they go by the screens' names ("HomeLayer").
    TemplateRef HomeLayerTemplate;
    TemplateRef GameLayerTemplate;
    TemplateRef ShopPopupLayerTemplate;
    TemplateRef SettingsPopupLayerTemplate;
    Ref<SceneObject> Fader;
    Ref<SceneObject> Indicator;
    Ref<UIRoot> uiRoot;
    Ref<SceneObject> LayerPanel;
    Ref<SceneObject> CurLayer;
    GameStateType GameState = GameStateType::NONE;
    /// The row of the floor about to be played.
    LevelInfo CurLevelInfo;
    /// Interstitial cadence; not saved, so the first chance after every start shows one.
    std::int32_t GamePlayCount = 2;
    float CanvasWidth = 0;
    float CanvasHeight = 0;

    /// Destroys the current screen and builds the one for `state` behind a fade-in.
    void SetGameState(GameStateType state);
    GameStateType GetGameState() const { return GameState; }
    /// Home screen's play button: controls away, background up, fade out, then the play screen.
    void OnClickGameplay();
    void FadeInGameLayer();
    void OnClickShop();
    void OnClickRank();
    void AuthenticateHandler(bool isSuccess);
    void ReportScoreHandler(bool isSuccess);

    /// Reads and checks the level table as the main scene loads, so a broken table stops the
    /// game before it starts (a load error) rather than leaving it without floors.
    void CheckLoaded(LoadContext& ctx) const;

    const LevelTable& Table() const { return table_; }

    // ---- ScreenFlow ----
    void GoHome() override { SetGameState(GameStateType::HOME); }
    void HomeComing() override { SwitchComing(GameStateType::HOME); }
    /// The row of the player's floor, then a fresh play screen (fade-in only).
    void NextFloor() override;
    void StartPlay() override { OnClickGameplay(); }
    void OpenShop() override { OnClickShop(); }
    bool CloseShop() override;
    void ShowLeaderboard() override { OnClickRank(); }
    void OpenSettings() override;
    bool CloseSettings() override;
    Routine StartIndicator() override;
    /// Hides the indicator IndicatorHoldSeconds after it is started, through a call owned by
    /// the game manager: should the caller's object go first, the indicator is hidden still.
    Routine StopIndicator() override;
    bool IndicatorShown() const override;
    bool CountAdChance() override;
    FadeController* ScreenFader() override;
    SceneObject* SharedBackground() override { return BG.Get(); }
    float SharedCanvasWidth() const override { return CanvasWidth; }
    Progress& PlayerProgress() override { return *progress_; }
    const Progress& PlayerProgress() const override { return *progress_; }
    std::weak_ptr<Progress> PlayerProgressLater() override { return progress_; }

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    /// Counts down to a new screen's pictures; otherwise follows the window and the state.
    std::int64_t UpdateDue() const override { return screenPicturesDue_ > 0 ? kDueNow : kDueNever; }
    void OnDisable() override;

private:
    static Ref<GameManager> _instance;

    void ShowMap();
    /// Keeps decoded what the scene shows and may show next (see AssetDatabase::PrepareSprites):
    /// its objects' sprites, the screen's own, the screen a fade leads to, and the shop while
    /// its button is held or it is open.
    void PrepareScreenPictures();
    /// A fade towards that screen has begun.
    void SwitchComing(GameStateType next);
    const TemplateRef* ScreenTemplate(GameStateType state) const;
    /// A button that opens the shop is held down.
    bool ShopButtonHeld() const;
    /// Has the pictures of the floor that can come next decoded ahead (and keeps them), each
    /// time that floor changes: the player's floor from the home screen, the one above it
    /// while a floor is being played.
    void PrepareNextFloor();
    void ConfigurePlayScreen(SceneObject& screen, GameLayer* layer);

    /// Shared so that the sound manager and the haptics follow its switches for as long as
    /// it lives, and no longer.
    std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
    LevelTable table_;
    std::int32_t preparedFloor_ = 0;
    PictureView shownMapView_;
    // Frames until the screen just made has made its own pieces and its pictures are prepared.
    int screenPicturesDue_ = 0;
    GameStateType coming_ = GameStateType::NONE;
    bool shopSoon_ = false;
    Ref<SceneObject> shopPopup_;
};

}  // namespace bv
