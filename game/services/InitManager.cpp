#include "game/services/InitManager.h"

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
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

    Invoke("ChangeMainScene", MainSceneDelaySeconds);
    GameManager::PrepareSavedFloor(GetEngine());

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
    if (Engine* engine = Engine::TryCurrent()) engine->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace bv
