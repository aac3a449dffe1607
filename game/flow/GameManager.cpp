#include "game/flow/GameManager.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiTree.h"
#include "game/combat/Monster.h"
#include "game/home/HomeLayer.h"
#include "game/home/ShopPopupLayer.h"
#include "game/play/GameLayer.h"
#include "game/services/FadeController.h"
#include "game/services/HapticGate.h"
#include "game/services/ScreenManager.h"
#include "game/services/SettingsPopupLayer.h"
#include "game/services/SoundManager.h"
#include "platform/AdsService.h"
#include "platform/BuildSettings.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"

namespace bv {

void FieldTraits<LevelInfo>::Dump(const LevelInfo& v, Json& out) {
    out = Json{{"Floor", v.Floor}, {"Map", v.Map}, {"Monster", v.Monster}, {"HP", v.HP}, {"RollCount", v.RollCount}};
}

void FieldTraits<GameDataInfo>::Dump(const GameDataInfo& v, Json& out) { out = Json{{"LevelInfos", v.LevelInfos.size()}}; }

Ref<GameManager> GameManager::_instance;

GameManager* GameManager::Instance() { return SceneInstance(_instance); }

namespace {

constexpr float kSwitchSeconds = 1.0f;

TexturePtr LoadTexture(const std::string& path, const PictureView& view = {}) {
    AssetDatabase* assets = Engine::Current().services.assets;
    if (!assets || path.empty()) return nullptr;
    try {
        return assets->LoadTexture(path, view);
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

    // Haptics follow this game manager's vibration switch from now on, even if it never starts.
    HapticGate::FollowSwitch(progress_);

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

void GameManager::CheckLoaded(LoadContext& ctx) const { LevelTable::Read(ctx.Assets()); }

void GameManager::Start() {
    CanvasHeight = static_cast<float>(uiRoot ? uiRoot->manualHeight : CanvasLayout::kDefaultHeight);
    CanvasWidth = CanvasHeight / static_cast<float>(UIRoot::ScreenHeight()) * static_cast<float>(UIRoot::ScreenWidth());

    // Read again rather than kept from the load check: a scene's check runs on a const object.
    table_ = LevelTable::Load(GetEngine().services.assets);
    progress_->Load(GetEngine().services.store);
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->FollowSwitch(progress_);
    CurLevelInfo = table_.RowOfFloor(progress_->CurFloor());
    PrepareScreenPictures();
    SetGameState(GameStateType::HOME);
    if (sound) sound->PlayBGM();
}

// ---- screens -------------------------------------------------------------------------------

void GameManager::PrepareScreenPictures() {
    AssetDatabase* assets = GetEngine().services.assets;
    // A world never drawn (the balance tool) or drawn now and then takes no hint: collecting
    // one every screen change would be most of its start-up work.
    if (!assets || !assets->PreparesAhead()) return;
    // What the scene holds, shown or not yet (the confetti a play screen made for a cleared
    // floor), and the screen's own pictures with their numbered siblings. A screen behind a
    // fade is prepared when the fade begins, the shop (which opens at once) when its button
    // goes down; what only the ad and leaderboard overlays show, when they open.
    std::vector<SpritePath> sprites = SpritesUnder(GetEngine().SceneRoot());
    const auto add = [&](const TemplateRef* screen) {
        if (!screen) return;
        std::vector<SpritePath> more = TemplateLoader::Current().TemplateSprites(screen->name);
        sprites.insert(sprites.end(), more.begin(), more.end());
    };
    add(ScreenTemplate(GameState));
    add(ScreenTemplate(coming_));
    if (shopSoon_) add(&ShopPopupLayerTemplate);
    assets->PrepareSprites(sprites);
}

const TemplateRef* GameManager::ScreenTemplate(GameStateType state) const {
    switch (state) {
        case GameStateType::HOME: return &HomeLayerTemplate;
        case GameStateType::GAMEPLAY: return &GameLayerTemplate;
        case GameStateType::NONE: break;
    }
    return nullptr;
}

void GameManager::SwitchComing(GameStateType next) {
    coming_ = next;
    PrepareScreenPictures();
}

bool GameManager::ShopButtonHeld() const {
    const Input* input = GetEngine().services.input;
    const Button* held = input ? input->PressedButton() : nullptr;
    const SceneObject* screen = CurLayer.Get();
    if (!held || !screen) return false;
    const SceneObject* object = &held->Object();
    if (const auto* home = screen->GetComponentInChildren<HomeLayer>(true)) return object == home->ShopBtn.Get();
    if (const auto* play = screen->GetComponentInChildren<GameLayer>(true))
        return object == play->NextFloorShopBtn.Get() || object == play->GameOverShopBtn.Get();
    return false;
}

void GameManager::ShowMap() {
    if (!BG) return;
    auto* texture = BG->GetComponent<UITexture>();
    if (!texture) return;
    // Only the part that shows, at the pixels it covers; the background takes that part's size
    // and place.
    const PictureView view = ScreenManager::MapView();
    // Another map, or the same shown otherwise, lets the last one go before it is decoded:
    // held both at once, two maps were the peak of a run that decodes in place.
    if (texture->mainTexture && (texture->mainTexture->Name() != CurLevelInfo.Map || view != shownMapView_))
        texture->mainTexture = nullptr;
    shownMapView_ = view;
    texture->mainTexture = LoadTexture(CurLevelInfo.Map, shownMapView_);
    if (!texture->mainTexture) return;
    texture->MakePixelPerfect();
    texture->pivot = {0.5f - shownMapView_.partX / shownMapView_.partWidth,
                      0.5f - shownMapView_.partY / shownMapView_.partHeight};
}

void GameManager::SetGameState(GameStateType state) {
    if (SceneObject* current = CurLayer.Get()) GetEngine().Destroy(*current);
    CurLayer = nullptr;
    GameState = state;
    coming_ = GameStateType::NONE;
    screenPicturesDue_ = 2;

    if (state == GameStateType::GAMEPLAY) {
        ShowMap();
        SceneObject& screen = GameLayerTemplate.Instantiate(*LayerPanel);
        CurLayer = screen;
        // Configured before it is activated, so the search takes inactive objects too.
        auto* layer = screen.GetComponentInChildren<GameLayer>(true);
        if (layer) layer->Attach(*this);
        ConfigurePlayScreen(screen, layer);
        screen.SetActive(true);
        if (BG) TweenScale::Begin(*BG, kSwitchSeconds, Vec3::One());
        if (FadeController* fader = ScreenFader()) {
            Ref<GameLayer> next = layer;
            fader->StartRoutine(fader->CoFadeIn(kSwitchSeconds, [next] {
                if (GameLayer* l = next.Get()) l->OnRoll();
            }));
        }
    } else if (state == GameStateType::HOME) {
        ShowMap();
        SceneObject& screen = HomeLayerTemplate.Instantiate(*LayerPanel);
        CurLayer = screen;
        if (auto* home = screen.GetComponentInChildren<HomeLayer>(true)) home->Attach(*this);
        screen.SetActive(true);
        if (FadeController* fader = ScreenFader()) fader->StartRoutine(fader->CoFadeIn(kSwitchSeconds, nullptr));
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
    const std::string idlePath = CurLevelInfo.MonsterPicture("idle");
    const std::string struckPath = CurLevelInfo.MonsterPicture("struck");
    const PictureView view = ScreenManager::MonsterView();
    TexturePtr idle = LoadTexture(idlePath, view);
    if (idle) monster->IdleTexture = idle;
    if (TexturePtr struck = LoadTexture(struckPath, view)) monster->StruckTexture = std::move(struck);

    if (auto* widget = monster->Object().GetComponent<UITexture>()) {
        if (idle) {
            widget->width = idle->Width();
            widget->height = idle->Height();
        } else {
            Log::Warning("Floor " + std::to_string(progress_->CurFloor()) + ": no monster picture \"" + idlePath +
                         "\"; the monster keeps its size of " + std::to_string(widget->width) + " x " +
                         std::to_string(widget->height));
        }
    }
}

void GameManager::NextFloor() {
    CurLevelInfo = table_.RowOfFloor(progress_->CurFloor());
    SetGameState(GameStateType::GAMEPLAY);
}

void GameManager::OnClickGameplay() {
    SwitchComing(GameStateType::GAMEPLAY);
    if (SceneObject* screen = CurLayer.Get())
        if (auto* home = screen->GetComponentInChildren<HomeLayer>(true)) home->ExitHome();
    // The map zooms in as the floor comes, unless the player asked for reduced motion: then the
    // fade alone carries the switch.
    const float zoom = Presentation::ReducedMotion() ? 1.0f : ScreenManager::BackgroundZoom;
    if (BG) TweenScale::Begin(*BG, kSwitchSeconds, Vec3::One() * zoom);
    if (FadeController* fader = ScreenFader()) {
        Ref<GameManager> self = *this;
        fader->FadeOut(kSwitchSeconds, [self] {
            if (GameManager* gm = self.Get()) gm->FadeInGameLayer();
        });
    }
    SoundManager::PlayEffect(SoundEffect::Click);
}

void GameManager::FadeInGameLayer() {
    CurLevelInfo = table_.RowOfFloor(progress_->CurFloor());
    SetGameState(GameStateType::GAMEPLAY);
}

void GameManager::OnClickShop() {
    SoundManager::PlayEffect(SoundEffect::Click);
    SceneObject& popup = ShopPopupLayerTemplate.Instantiate(*LayerPanel);
    shopPopup_ = popup;
    if (auto* shop = popup.GetComponentInChildren<ShopPopupLayer>(true)) shop->Attach(*this);
    popup.SetActive(true);
}

bool GameManager::CloseShop() {
    ShopPopupLayer* shop = GetEngine().FindComponent<ShopPopupLayer>();
    if (!shop) return false;
    GetEngine().Destroy(shop->Object());
    return true;
}

void GameManager::OpenSettings() {
    SoundManager::PlayEffect(SoundEffect::Click);
    // One panel at a time: a second press (a key, a quick double tap) finds it open.
    if (SettingsPopupLayer::Instance()) return;
    SceneObject& popup = SettingsPopupLayerTemplate.Instantiate(*LayerPanel);
    if (auto* settings = popup.GetComponentInChildren<SettingsPopupLayer>(true)) settings->Attach(*progress_);
    popup.SetActive(true);
}

bool GameManager::CloseSettings() {
    SettingsPopupLayer* settings = SettingsPopupLayer::Instance();
    if (!settings) return false;
    GetEngine().Destroy(settings->Object());
    return true;
}

// ---- leaderboard -------------------------------------------------------------------------

void GameManager::OnClickRank() {
    SoundManager::PlayEffect(SoundEffect::Click);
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
    const std::int32_t floor = progress_->CurFloor();
    Log::Info("Rank Report : " + std::to_string(floor));
    Ref<GameManager> self = *this;
    Platform::Games().ReportScore(static_cast<std::int64_t>(floor), BuildSettings::Current().leaderboardId,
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

bool GameManager::IndicatorShown() const {
    const SceneObject* indicator = Indicator.Get();
    return indicator && indicator->ActiveInHierarchy();
}

bool GameManager::CountAdChance() {
    // Game overs and next-floor presses share the count; it starts at 2, so the first chance
    // after every start shows an ad, then every third.
    GamePlayCount += 1;
    return GamePlayCount % 3 == 0;
}

FadeController* GameManager::ScreenFader() { return Fader ? Fader->GetComponent<FadeController>() : nullptr; }

void GameManager::Update(float) {
    // A window made larger or of another shape shows another part of the map.
    if (GameState != GameStateType::NONE && ScreenManager::MapView() != shownMapView_) ShowMap();
    PrepareNextFloor();
    // A screen makes its own pieces as it starts, in the frame after it is made.
    if (screenPicturesDue_ > 0 && --screenPicturesDue_ == 0) PrepareScreenPictures();
    if (const bool shopSoon = shopPopup_ || ShopButtonHeld(); shopSoon != shopSoon_) {
        shopSoon_ = shopSoon;
        PrepareScreenPictures();
    }
}

void GameManager::PrepareNextFloor() {
    const std::int32_t floor = progress_->CurFloor();
    const bool playing = GameState == GameStateType::GAMEPLAY && floor == CurLevelInfo.Floor;
    const std::int32_t next = std::clamp(playing ? floor + 1 : floor, 1, GameDataInfo::FloorCount);
    if (next == preparedFloor_) return;
    preparedFloor_ = next;
    AssetDatabase* assets = GetEngine().services.assets;
    if (!assets) return;
    assets->PrepareTextures(table_.RowOfFloor(next).Pictures(ScreenManager::MapView(), ScreenManager::MonsterView()));
}

}  // namespace bv
