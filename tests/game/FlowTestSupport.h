#pragma once
// A small world for the game-flow tests: a copy of the real asset folder with stand-in
// screens (tests/game/data/templates), a fresh user database, scriptable outside services
// that record their calls, and stand-in screen components that carry what the flow touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "engine/types/EngineTypes.h"
#include "engine/ui/TextureField.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/services/FadeController.h"
#include "game/services/InitManager.h"
#include "game/services/LogManager.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "platform/AdsService.h"
#include "platform/AttributionSdk.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"
#include "platform/local/HapticsCounter.h"
#include "support/TempFolder.h"

namespace bv::test {

namespace fs = std::filesystem;

// ---- outside services that record what they are asked ------------------------------------

struct Calls {
    std::vector<std::string> list;
    void Add(std::string c) { list.push_back(std::move(c)); }
    bool Has(const std::string& c) const { return std::find(list.begin(), list.end(), c) != list.end(); }
    int Count(const std::string& c) const { return static_cast<int>(std::count(list.begin(), list.end(), c)); }
};

struct FakeAds : AdsService {
    Calls& calls;
    explicit FakeAds(Calls& c) : calls(c) {}
    void SetUserConsent(bool personalised) override { calls.Add(std::string("ads.SetUserConsent ") + (personalised ? "true" : "false")); }
    void Initialize() override { calls.Add("ads.Initialize"); }
    bool CanShowAds() const override { return true; }
    bool IsBannerAvailable() const override { return false; }
    void ShowBanner(BannerSize, BannerPosition) override { calls.Add("ads.ShowBanner"); }
    void HideBanner() override { calls.Add("ads.HideBanner"); }
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void()>) override { calls.Add("ads.ShowInterstitial"); }
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(RewardedCallback) override { calls.Add("ads.ShowRewardedVideo"); }
};

/// Sign-in and report answers are held until the test delivers them.
struct FakeGames : GamesService {
    Calls& calls;
    std::function<void(bool)> pendingAuth, pendingReport;
    std::int64_t reportedScore = -1;
    std::string reportedBoard;
    explicit FakeGames(Calls& c) : calls(c) {}
    void Activate() override { calls.Add("games.Activate"); }
    void Authenticate(std::function<void(bool)> onDone) override {
        calls.Add("games.Authenticate");
        pendingAuth = std::move(onDone);
    }
    bool IsAuthenticated() const override { return false; }
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> onDone) override {
        calls.Add("games.ReportScore");
        reportedScore = score;
        reportedBoard = id;
        pendingReport = std::move(onDone);
    }
    void ShowLeaderboardUI() override { calls.Add("games.ShowLeaderboardUI"); }
    static void Answer(std::function<void(bool)>& pending, bool ok) {
        auto cb = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(cb) << "no request is waiting for an answer";
        cb(ok);
    }
};

struct FakeSocial : SocialSdk {
    Calls& calls;
    bool initialized = false;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
    explicit FakeSocial(Calls& c) : calls(c) {}
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { calls.Add("social.ActivateApp"); }
    void Init(std::function<void()> done, std::function<void(bool)> hide, const std::string* auth) override {
        calls.Add(std::string("social.Init ") + (auth ? "auth" : "no-auth"));
        onInit = std::move(done);
        onHide = std::move(hide);
    }
    void LogLevelAchieved(float v) override { calls.Add("social.LogLevelAchieved " + std::to_string(static_cast<int>(v))); }
};

struct FakeAttribution : AttributionSdk {
    Calls& calls;
    explicit FakeAttribution(Calls& c) : calls(c) {}
    void SetDeveloperKey(const std::string& k) override { calls.Add("attribution.SetDeveloperKey " + k); }
    void SetAppId(const std::string& id) override { calls.Add("attribution.SetAppId " + id); }
    void Start(const std::string& k, const std::string& r) override { calls.Add("attribution.Start " + k + " " + r); }
};

struct FakeAdNetwork : AdNetworkSdk {
    Calls& calls;
    explicit FakeAdNetwork(Calls& c) : calls(c) {}
    void SetSdkKey(const std::string& k) override { calls.Add("adnetwork.SetSdkKey " + k); }
    void Initialize() override { calls.Add("adnetwork.Initialize"); }
};

struct FakeHaptics : Haptics {
    Calls& calls;
    explicit FakeHaptics(Calls& c) : calls(c) {}
    void Initialize() override { calls.Add("haptics.Initialize"); }
    void Release() override { calls.Add("haptics.Release"); }
    void Haptic(HapticKind k) override { calls.Add(k == HapticKind::Selection ? "haptics.Selection" : "haptics.HeavyImpact"); }
    void Vibrate() override { calls.Add("haptics.Vibrate"); }
};

struct FakePlatform {
    Calls calls;
    FakeAds ads{calls};
    FakeGames games{calls};
    FakeSocial social{calls};
    FakeAttribution attribution{calls};
    FakeAdNetwork adNetwork{calls};
    FakeHaptics haptics{calls};
    FakePlatform() { Platform::Install({&ads, &games, &social, &attribution, &adNetwork, &haptics}); }
    ~FakePlatform() { Platform::Install({}); }
};

// ---- the asset folder ------------------------------------------------------------------

/// The real assets plus the small screen templates of tests/game/data: the real screens'
/// components on trees that hold only what the flow reaches.
inline void CopyGameAssets(const fs::path& to) {
    const fs::path real = BV_ASSET_DIR;
    fs::create_directories(to);
    for (const char* item : {"Brimvault.json", "scenes", "Resources", "atlases", "sounds", "music", "fonts"})
        fs::copy(real / item, to / item, fs::copy_options::recursive);
    fs::copy(real.parent_path() / "tests" / "game" / "data" / "templates", to / "templates", fs::copy_options::recursive);
}

/// Collects log lines of every kind while it lives.
struct LogCapture {
    struct Line {
        LogKind kind;
        std::string text;
    };
    std::vector<Line> lines;
    int id;
    LogCapture() {
        Log::SetEchoToStderr(false);
        id = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind k) { lines.push_back({k, m}); });
    }
    ~LogCapture() {
        Log::RemoveReceiver(id);
        Log::SetEchoToStderr(true);
    }
    bool Has(LogKind kind, const std::string& part) const {
        for (auto& l : lines)
            if (l.kind == kind && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Texts(LogKind kind) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.kind == kind) out.push_back(l.text);
        return out;
    }
};

/// Everything a main scene needs, built fresh per test. Members are torn down in reverse, so
/// the engine (and with it every component) goes first.
struct FlowWorld {
    LogCapture log;
    FakePlatform platform;
    TempFolder folder{"flow"};
    fs::path root = folder.Root();
    fs::path assetsDir = root / "assets";
    std::unique_ptr<Database> db;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AssetDatabase> assets;
    ComponentRegistry registry;
    std::unique_ptr<TemplateLoader> loader;
    NullRenderer renderer{{1080, 1920}};
    std::unique_ptr<Engine> engine;

    FlowWorld() {
        CopyGameAssets(assetsDir);
        fs::create_directories(root / "data");
        Application::SetDataPath(root / "data");
        db = std::make_unique<Database>(root / "data" / "brimvault.db");
        store = std::make_unique<KeyValueStore>(*db);
        assets = std::make_unique<AssetDatabase>(assetsDir);
        RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        registry.Register<HapticsCounter>();
        loader = std::make_unique<TemplateLoader>(*assets, registry);
    }
    ~FlowWorld() {
        engine.reset();
        loader.reset();
        assets.reset();
        store.reset();
        db.reset();
    }

    /// A table of the asset copy replaced before anything reads it.
    void WriteTable(const std::string& text) const { WriteWholeFile(assetsDir / "Brimvault.json", text); }

    Engine& MakeEngine() {
        engine.reset();  // one engine at a time: the old one must be gone before the next is current
        engine = std::make_unique<Engine>();
        engine->services.assets = assets.get();
        engine->services.renderer = &renderer;
        engine->services.store = store.get();
        return *engine;
    }

    /// Loads the real main scene and runs its first frame (every Start).
    GameManager& StartMain() {
        Engine& e = MakeEngine();
        loader->LoadScene("Main", e);
        e.StepFixed();
        GameManager* gm = GameManager::Instance();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->StepFixed();
    }

    SceneObject& Panel() { return *engine->Find("LayerPanel"); }
    /// The screens and popups under the layer panel that are not on their way out.
    std::vector<std::string> PanelChildren() {
        std::vector<std::string> out;
        for (auto& c : Panel().Children())
            if (!c->PendingDestroy()) out.push_back(c->name);
        return out;
    }
};

}  // namespace bv::test
