#include "game/services/InitManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/ScreenManager.h"
#include "game/state/LevelTable.h"
#include "game/state/Progress.h"
#include "platform/AttributionSdk.h"
#include "platform/BuildSettings.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"

namespace bv {

void InitManager::Start() {
    const BuildSettings& settings = BuildSettings::Current();
    // Once per run: a wrong key only means that service won't know the game.
    static const bool checked = settings.Validate();
    (void)checked;

    Invoke<&InitManager::ChangeMainScene>(MainSceneDelaySeconds);
    StartRoutine(PrepareSavedFloor());

    SocialSdk& social = Platform::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init(&InitManager::InitCallback, &InitManager::OnHideGame, nullptr);
    }

    AttributionSdk& attribution = Platform::Attribution();
    attribution.SetDeveloperKey(settings.attributionDevKey);
    attribution.SetAppId(settings.appId);
    attribution.Start(settings.attributionDevKey, settings.attributionReceiver);

    AdNetworkSdk& ads = Platform::AdNetwork();
    ads.SetSdkKey(settings.adsSdkKey);
    ads.Initialize();
}

Routine InitManager::PrepareSavedFloor() {
    // Once the boot screen shows: its first frame waits for none of this.
    auto frame = NextFrame();
    co_await frame;
    AssetDatabase* assets = GetEngine().services.assets;
    if (!assets) co_return;
    // Only a hint for decoding: the saved value is read and mended for play at the start.
    KeyValueStore* store = GetEngine().services.store;
    const int saved = store ? store->GetInt(Progress::Name(SavedKey::Floor), 1) : 1;
    // The main scene and its first screen come next: their sprites decode while this one shows.
    TemplateLoader& loader = TemplateLoader::Current();
    std::vector<SpritePath> sprites = loader.SceneSprites(MainSceneName);
    std::vector<SpritePath> screen = loader.TemplateSprites(FirstScreen.name);
    sprites.insert(sprites.end(), screen.begin(), screen.end());
    assets->PrepareSprites(sprites);
    try {
        const LevelTable table = LevelTable::Read(*assets);
        if (table.Rows() == 0) co_return;
        assets->PrepareTextures(table.RowOfFloor(saved).Pictures(ScreenManager::MapView(), ScreenManager::MonsterView()));
    } catch (const std::exception&) {
        // The main scene reads the table again and says what is wrong with it.
    }
}

void InitManager::ChangeMainScene() { TemplateLoader::Current().LoadScene(MainSceneName); }

void InitManager::InitCallback() {
    SocialSdk* social = Platform::Get().social;
    if (social && social->IsInitialized()) {
        social->ActivateApp();
    } else {
        Log::Info("Failed to Initialize the Social SDK");
    }
}

void InitManager::OnHideGame(bool isGameShown) {
    // A hidden game gets time scale 0, which halts scaled time, and a shown one gets 1; without a
    // current engine the call does nothing.
    if (Engine* engine = Engine::TryCurrent()) engine->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace bv
