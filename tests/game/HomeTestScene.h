#pragma once
// A main scene cut down to what the home screen and the shop touch: UI root, screen and sound
// managers, the game manager with its background, layer panel and busy indicator, and fake
// outside services that record what they were asked. The screens themselves come from the
// real templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Uuid.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/home/HomeLayer.h"
#include "game/home/ShopPopupLayer.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "platform/AdsService.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"

namespace bv {
// Readable failures for positions (internal linkage: other suites may print them too).
static inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace bv

namespace bv::testing_home {

class FakeAds : public AdsService {
public:
    bool bannerAvailable = true;
    bool rewardedAvailable = true;
    std::vector<std::pair<BannerSize, BannerPosition>> bannersShown;
    /// Completion handlers of the rewarded videos shown, in order; a test closes an ad by
    /// calling one.
    std::vector<RewardedCallback> rewardedShown;
    int rewardedAsked = 0;

    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool CanShowAds() const override { return true; }
    bool IsBannerAvailable() const override { return bannerAvailable; }
    void ShowBanner(BannerSize size, BannerPosition position) override { bannersShown.emplace_back(size, position); }
    void HideBanner() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void()>) override {}
    bool IsRewardedVideoAvailable() const override {
        ++const_cast<FakeAds*>(this)->rewardedAsked;
        return rewardedAvailable;
    }
    void ShowRewardedVideo(RewardedCallback onComplete) override { rewardedShown.push_back(std::move(onComplete)); }
};

class FakeGames : public GamesService {
public:
    int activated = 0;
    int authenticateCalls = 0;
    void Activate() override { ++activated; }
    void Authenticate(std::function<void(bool)>) override { ++authenticateCalls; }
    bool IsAuthenticated() const override { return false; }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
    void ShowLeaderboardUI() override {}
};

class FakeHaptics : public Haptics {
public:
    void Initialize() override {}
    void Release() override {}
    void Haptic(HapticKind) override {}
    void Vibrate() override {}
};

/// Saved keys written before the scene starts, and the screen it runs on.
struct SceneOptions {
    PixelSize screen{1080, 1920};
    bool bannerAvailable = true;
    std::vector<std::pair<std::string, int>> saved{};
    /// Reuse a store file (a restart); empty for a fresh one.
    std::filesystem::path storeFile{};
};

class HomeTestScene {
public:
    explicit HomeTestScene(SceneOptions options = {})
        : renderer(options.screen),
          assets(BV_ASSET_DIR),
          loader(assets, Registry()),
          storeFile(options.storeFile.empty() ? NewStoreFile() : options.storeFile, options.storeFile.empty()),
          db(storeFile.path),
          store(db),
          input(engine) {
        ads.bannerAvailable = options.bannerAvailable;
        Platform::Install({&ads, &games, nullptr, nullptr, nullptr, &haptics});
        engine.services.assets = &assets;
        engine.services.renderer = &renderer;
        engine.services.store = &store;
        for (auto& [key, value] : options.saved) store.SetInt(key, value);
        logId = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind) { log.push_back(m); });

        SceneObject& ui = engine.CreateObject("UI Root");
        auto& uiRoot = ui.AddComponent<UIRoot>();
        engine.CreateObject("ScreenManager", &ui).AddComponent<ScreenManager>();
        auto& soundManager = engine.CreateObject("SoundManager", &ui).AddComponent<SoundManager>();
        soundManager.SFXClips = {assets.Clip("click"), assets.Clip("dice_roll")};
        SceneObject& bg = engine.CreateObject("BG", &ui);
        bg.AddComponent<UITexture>();
        bg.localPosition = {12, -340, 0};  // where a play screen may have left it
        SceneObject& panel = engine.CreateObject("LayerPanel", &ui);
        SceneObject& indicator = engine.CreateObject("Indicator", &ui);
        indicator.SetActive(false);
        gm = &engine.CreateObject("GameManager", &ui).AddComponent<GameManager>();
        gm->BG = bg;
        gm->HomeLayer = TemplateRef{"HomeLayer"};
        gm->ShopPopupLayer = TemplateRef{"ShopPopupLayer"};
        gm->LayerPanel = panel;
        gm->Indicator = indicator;
        gm->uiRoot = uiRoot;
        sound = &soundManager;
        Frames(2);
    }

    ~HomeTestScene() {
        Log::RemoveReceiver(logId);
        Platform::Install({});
    }
    HomeTestScene(const HomeTestScene&) = delete;
    HomeTestScene& operator=(const HomeTestScene&) = delete;

    /// A store file name of its own in the temporary folder.
    static std::filesystem::path NewStoreFile() {
        return std::filesystem::temp_directory_path() / ("bv_home_" + Uuid::NewRandom().ToString() + ".db");
    }

    static const ComponentRegistry& Registry() {
        static const ComponentRegistry registry = [] {
            ComponentRegistry r;
            RegisterEngineTypes(r);
            RegisterGameTypes(r);
            return r;
        }();
        return registry;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    /// A finger press on the object's button: down, up a frame later, then one more frame.
    void Press(SceneObject& o) {
        ASSERT_TRUE(input.PressButton(o)) << o.Path() << " has no live button";
        Frames(3);
    }
    void Press(const std::string& path) {
        SceneObject* o = FindUnder(path);
        ASSERT_NE(o, nullptr) << path;
        Press(*o);
    }
    void Back() {
        input.InjectBack();
        Frames(1);
    }

    SceneObject* HomeRoot() { return engine.Find("HomeLayer(Clone)"); }
    SceneObject* ShopRoot() { return engine.Find("ShopPopupLayer(Clone)"); }
    HomeLayer& Home() { return *HomeRoot()->GetComponent<HomeLayer>(); }
    /// "Home/PlayBtn" or "Shop/Panel/ShopCloseBtn".
    SceneObject* FindUnder(const std::string& path) {
        auto slash = path.find('/');
        SceneObject* root = path.substr(0, slash) == "Home" ? HomeRoot() : ShopRoot();
        return root ? root->FindChild(path.substr(slash + 1)) : nullptr;
    }
    SceneObject& Indicator() { return *gm->Indicator; }

    /// Effects sounding right now with this clip.
    int Sounding(const std::string& clip) const {
        int n = 0;
        for (auto& v : sound->SFX)
            if (v && v->clip && v->clip->Name() == clip && v->IsPlaying()) ++n;
        return n;
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (auto& m : log) n += m == line;
        return n;
    }

    Engine engine;
    NullRenderer renderer;
    AssetDatabase assets;
    TemplateLoader loader;
    /// Removed when the scene goes, after the database has closed it, if the scene made it.
    struct StoreFile {
        StoreFile(std::filesystem::path p, bool own) : path(std::move(p)), owned(own) {}
        ~StoreFile() {
            if (!owned) return;
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                std::filesystem::remove(path.string() + suffix, ec);
        }
        std::filesystem::path path;
        bool owned;
    } storeFile;
    Database db;
    KeyValueStore store;
    Input input;
    FakeAds ads;
    FakeGames games;
    FakeHaptics haptics;
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
    std::vector<std::string> log;
    int logId = 0;
};

}  // namespace bv::testing_home
