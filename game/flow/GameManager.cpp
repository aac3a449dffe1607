#include "game/flow/GameManager.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UITexture.h"
#include "game/combat/Monster.h"
#include "game/flow/SavedProgress.h"
#include "game/home/HomeLayer.h"
#include "game/play/GameLayer.h"
#include "game/services/FadeController.h"
#include "game/services/SoundManager.h"
#include "platform/AdsService.h"
#include "platform/BuildSettings.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"

namespace bv {

Ref<GameManager> GameManager::_instance;

GameManager* GameManager::Instance() { return SceneInstance(_instance); }

namespace {

constexpr float kSwitchSeconds = 1.0f;

/// A monster picture of a row ("idle" or "struck"); empty for a row without a monster.
std::string MonsterPicture(const LevelInfo& row, const char* look) {
    return row.Monster.empty() ? std::string() : row.Monster + "/" + look;
}

/// What a floor shows: its map and its monster's two looks.
std::vector<std::string> FloorPictures(const LevelInfo& row) {
    return {row.Map, MonsterPicture(row, "idle"), MonsterPicture(row, "struck")};
}

TexturePtr LoadTexture(const std::string& path) {
    AssetDatabase* assets = Engine::Current().services.assets;
    if (!assets || path.empty()) return nullptr;
    try {
        return assets->LoadTexture(path);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

// ---- creation and start-up ---------------------------------------------------------------

void GameManager::Awake() {
    // Phones keep the screen lit while the game runs. On the desktop the screensaver is left
    // alone (the player may walk away from an idle window), so there is nothing to switch.

    // The frame rate target is 60: the front end's pacer runs every frame loop at that rate.

    const PlatformServices& services = Platform::Get();
    if (services.haptics) services.haptics->Initialize();
    if (services.ads) {
        services.ads->SetUserConsent(false);
        services.ads->Initialize();
    }
}

void GameManager::OnDisable() {
    if (Haptics* haptics = Platform::Get().haptics) haptics->Release();
}

void GameManager::CheckLoaded(LoadContext& ctx) const {
    const std::string file = ctx.Assets().Root().string() + "/" + LevelTableFile;
    checkedTable_ = GameDataInfo::Parse(ReadAssetText(file), file);
}

void GameManager::Start() {
    CanvasHeight = static_cast<float>(uiRoot ? uiRoot->manualHeight : CanvasLayout::kDefaultHeight);
    CanvasWidth = CanvasHeight / static_cast<float>(UIRoot::ScreenHeight()) * static_cast<float>(UIRoot::ScreenWidth());

    LoadLevelTable();
    SavedProgress::Load(*this);
    CurLevelInfo = RowOfFloor(CurFloor);
    SetGameState(GameStateType::HOME);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM();
}

void GameManager::LoadLevelTable() {
    AssetDatabase* assets = GetEngine().services.assets;
    if (checkedTable_) {
        GameData = std::move(*checkedTable_);
        checkedTable_.reset();
    } else {
        // Built in code rather than from the scene file: nothing has read the table yet.
        const std::string root = assets ? assets->Root().string() : std::string(".");
        const std::string file = root + "/" + LevelTableFile;
        try {
            GameData = GameDataInfo::Parse(ReadAssetText(file), file);
        } catch (const LevelTableError& e) {
            Log::Error(e.what());
            GameData = {};
        }
    }
    if (assets)
        for (const std::string& w : GameData.Warnings(*assets, LevelTableFile)) Log::Warning(w);
}

std::string GameManager::ReadAssetText(const std::string& filePath) const {
    // The whole file at once, on the main thread: start-up waits for it. Through the asset
    // folder's own path check, like every other file the game reads from there.
    AssetDatabase* assets = GetEngine().services.assets;
    const std::string root = assets ? assets->Root().string() + "/" : std::string();
    if (!assets || filePath.rfind(root, 0) != 0)
        throw LevelTableError(filePath + ": not a file in the asset folder");
    try {
        return assets->ReadText(filePath.substr(root.size()));
    } catch (const LoadError& e) {
        throw LevelTableError(e.what());
    }
}

LevelInfo GameManager::RowOfFloor(std::int32_t floor) const {
    if (GameData.LevelInfos.empty()) return {};
    const auto count = static_cast<std::int32_t>(GameData.LevelInfos.size());
    return GameData.LevelInfos[static_cast<size_t>(std::clamp(floor, 1, count) - 1)];
}

// ---- screens -------------------------------------------------------------------------------

void GameManager::ShowMap() {
    if (!BG) return;
    if (auto* texture = BG->GetComponent<UITexture>()) texture->mainTexture = LoadTexture(CurLevelInfo.Map);
}

void GameManager::SetGameState(GameStateType state) {
    if (SceneObject* current = CurLayer.Get()) GetEngine().Destroy(*current);
    CurLayer = nullptr;
    GameState = state;

    if (state == GameStateType::GAMEPLAY) {
        ShowMap();
        SceneObject& screen = GameLayerTemplate.Instantiate(*LayerPanel);
        CurLayer = screen;
        // Configured before it is activated, so the search takes inactive objects too.
        auto* layer = screen.GetComponentInChildren<GameLayer>(true);
        ConfigurePlayScreen(screen, layer);
        screen.SetActive(true);
        if (BG) TweenScale::Begin(*BG, kSwitchSeconds, Vec3::One());
        if (auto* fader = Fader ? Fader->GetComponent<FadeController>() : nullptr) {
            Ref<GameLayer> next = layer;
            fader->StartRoutine(fader->CoFadeIn(kSwitchSeconds, [next] {
                if (GameLayer* l = next.Get()) l->OnRoll();
            }));
        }
    } else if (state == GameStateType::HOME) {
        ShowMap();
        SceneObject& screen = HomeLayerTemplate.Instantiate(*LayerPanel);
        CurLayer = screen;
        screen.SetActive(true);
        if (auto* fader = Fader ? Fader->GetComponent<FadeController>() : nullptr)
            fader->StartRoutine(fader->CoFadeIn(kSwitchSeconds, nullptr));
    }
}

void GameManager::ConfigurePlayScreen(SceneObject& screen, GameLayer* layer) {
    if (layer) {
        layer->RollCountMax = CurLevelInfo.RollCount;
        layer->RemainRollCount = CurLevelInfo.RollCount;
    } else {
        Log::Error("The play screen has no GameLayer component");
    }

    auto* monster = screen.GetComponentInChildren<Monster>(true);
    if (!monster) {
        Log::Error("The play screen has no Monster component");
        return;
    }
    monster->HpMax = CurLevelInfo.HP;
    monster->HP = CurLevelInfo.HP;
    // A picture that is not there leaves its field empty; play goes on without it.
    const std::string idlePath = MonsterPicture(CurLevelInfo, "idle");
    const std::string struckPath = MonsterPicture(CurLevelInfo, "struck");
    TexturePtr idle = LoadTexture(idlePath);
    if (idle) monster->IdleTexture = idle;
    if (TexturePtr struck = LoadTexture(struckPath)) monster->StruckTexture = std::move(struck);

    if (auto* widget = monster->Object().GetComponent<UITexture>()) {
        if (idle) {
            widget->width = idle->Width();
            widget->height = idle->Height();
        } else {
            Log::Warning("Floor " + std::to_string(CurFloor) + ": no monster picture \"" + idlePath +
                         "\"; the monster keeps its size of " + std::to_string(widget->width) + " x " +
                         std::to_string(widget->height));
        }
    }
}

void GameManager::NextFloor() {
    CurLevelInfo = RowOfFloor(CurFloor);
    SetGameState(GameStateType::GAMEPLAY);
}

void GameManager::OnClickGameplay() {
    if (SceneObject* screen = CurLayer.Get())
        if (auto* home = screen->GetComponentInChildren<HomeLayer>(true)) home->ExitHome();
    if (BG) TweenScale::Begin(*BG, kSwitchSeconds, Vec3{3, 3, 3});
    if (auto* fader = Fader ? Fader->GetComponent<FadeController>() : nullptr) {
        Ref<GameManager> self = *this;
        fader->FadeOut(kSwitchSeconds, [self] {
            if (GameManager* gm = self.Get()) gm->FadeInGameLayer();
        });
    }
    SoundManager::PlayEffect("click");
}

void GameManager::FadeInGameLayer() {
    CurLevelInfo = RowOfFloor(CurFloor);
    SetGameState(GameStateType::GAMEPLAY);
}

void GameManager::OnClickShop() {
    SoundManager::PlayEffect("click");
    SceneObject& popup = ShopPopupLayerTemplate.Instantiate(*LayerPanel);
    popup.SetActive(true);
}

// ---- leaderboard -------------------------------------------------------------------------

void GameManager::OnClickRank() {
    SoundManager::PlayEffect("click");
    StartRoutine(StartIndicator());
    GamesService& games = Platform::Games();
    games.Activate();
    Ref<GameManager> self = *this;
    games.Authenticate([self](bool success) {
        if (GameManager* gm = self.Get()) gm->AuthenticateHandler(success);
    });
}

void GameManager::AuthenticateHandler(bool isSuccess) {
    if (!isSuccess) {
        Log::Info("Rank Authenticate Failed");
        StartRoutine(StopIndicator());
        return;
    }
    Log::Info("Rank Authenticate Success");
    Log::Info("Rank Report : " + std::to_string(CurFloor));
    Ref<GameManager> self = *this;
    Platform::Games().ReportScore(static_cast<std::int64_t>(CurFloor), BuildSettings::Current().leaderboardId,
                                  [self](bool success) {
                                      if (GameManager* gm = self.Get()) gm->ReportScoreHandler(success);
                                  });
}

void GameManager::ReportScoreHandler(bool isSuccess) {
    Log::Info(isSuccess ? "Rank Report Success" : "Rank Report Failed");
    Platform::Games().ShowLeaderboardUI();
    StartRoutine(StopIndicator());
}

// ---- busy indicator ------------------------------------------------------------------------

Routine GameManager::StartIndicator() {
    Ref<SceneObject> indicator = Indicator;
    auto frame = NextFrame();
    co_await frame;
    if (SceneObject* o = indicator.Get()) o->SetActive(true);
}

Routine GameManager::StopIndicator() {
    // The routine runs on its caller's object, which may go before the second is up (a popup
    // closed at once). So the hide is a call of the game manager's own, made when the caller
    // starts the routine.
    Ref<SceneObject> indicator = Indicator;
    Invoke([indicator] {
        if (SceneObject* o = indicator.Get()) o->SetActive(false);
    }, IndicatorHoldSeconds);
    co_return;
}

void GameManager::Update(float) { PrepareNextFloor(); }

void GameManager::PrepareNextFloor() {
    const bool playing = GameState == GameStateType::GAMEPLAY && CurFloor == CurLevelInfo.Floor;
    const std::int32_t next = std::clamp(playing ? CurFloor + 1 : CurFloor, 1, GameDataInfo::FloorCount);
    if (next == preparedFloor_) return;
    preparedFloor_ = next;
    AssetDatabase* assets = GetEngine().services.assets;
    if (!assets) return;
    assets->PrepareTextures(FloorPictures(RowOfFloor(next)));
}

void GameManager::PrepareSavedFloor(Engine& engine) {
    AssetDatabase* assets = engine.services.assets;
    if (!assets) return;
    // Only a hint for decoding: the saved value is read and mended for play at the start.
    KeyValueStore* store = engine.services.store;
    const int saved = store ? store->GetInt(SavedProgress::Name(SavedKey::Floor), 1) : 1;
    try {
        const GameDataInfo table = GameDataInfo::Parse(assets->ReadText(LevelTableFile), LevelTableFile);
        if (table.LevelInfos.empty()) return;
        const int count = static_cast<int>(table.LevelInfos.size());
        assets->PrepareTextures(FloorPictures(table.LevelInfos[static_cast<std::size_t>(std::clamp(saved, 1, count) - 1)]));
    } catch (const std::exception&) {
        // The main scene reads the table again and says what is wrong with it.
    }
}

}  // namespace bv
