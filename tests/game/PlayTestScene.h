#pragma once
// The real main scene with the real play-screen, home and shop templates, on a chosen screen
// size, with outside services that record what they are asked. Rewarded videos and
// interstitials stay open until the test closes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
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
#include "engine/tween/Tweener.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/GameTypes.h"
#include "game/combat/DiceManager.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/Util.h"
#include "platform/AdsService.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"

namespace bv {
// Readable failures for positions (internal linkage: other suites may print them too).
static inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace bv

namespace bv::playtest {

class FakeAds : public AdsService {
public:
    bool canShowAds = true;
    bool bannerAvailable = true;
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    std::vector<std::pair<BannerSize, BannerPosition>> banners;
    int interstitials = 0;
    /// Completion handlers of the rewarded videos shown, oldest first; calling one closes it.
    std::vector<RewardedCallback> rewarded;

    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool CanShowAds() const override { return canShowAds; }
    bool IsBannerAvailable() const override { return bannerAvailable; }
    void ShowBanner(BannerSize size, BannerPosition position) override { banners.emplace_back(size, position); }
    void HideBanner() override {}
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    void ShowInterstitial(std::function<void()>) override { ++interstitials; }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(RewardedCallback onComplete) override { rewarded.push_back(std::move(onComplete)); }
};

class FakeGames : public GamesService {
public:
    int authenticateCalls = 0;
    void Activate() override {}
    void Authenticate(std::function<void(bool)>) override { ++authenticateCalls; }
    bool IsAuthenticated() const override { return false; }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
    void ShowLeaderboardUI() override {}
};

class FakeSocial : public SocialSdk {
public:
    std::vector<float> levels;
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}
    void Init(std::function<void()>, std::function<void(bool)>, const std::string*) override {}
    void LogLevelAchieved(float valueToSum) override { levels.push_back(valueToSum); }
};

class FakeHaptics : public Haptics {
public:
    void Initialize() override {}
    void Release() override {}
    void Haptic(HapticKind) override {}
    void Vibrate() override {}
};

struct PlayOptions {
    PixelSize screen{1080, 1920};
    bool canShowAds = true;
    /// Saved keys written before the main scene starts.
    std::vector<std::pair<std::string, int>> saved{};
    unsigned seed = 7;
};

class PlayTestScene {
public:
    explicit PlayTestScene(PlayOptions options = {})
        : renderer(options.screen),
          assets(BV_ASSET_DIR),
          loader(assets, Registry()),
          storeFile(std::filesystem::temp_directory_path() / ("bv_play_" + Uuid::NewRandom().ToString() + ".db")),
          db(storeFile.path),
          store(db),
          input(engine) {
        ads.canShowAds = options.canShowAds;
        Platform::Install({&ads, &games, &social, nullptr, nullptr, &haptics});
        engine.services.assets = &assets;
        engine.services.renderer = &renderer;
        engine.services.store = &store;
        for (auto& [key, value] : options.saved) store.SetInt(key, value);
        Util::SetRandSeed(static_cast<int>(options.seed));
        Log::SetEchoToStderr(false);
        logId = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind) { log.push_back(m); });
        loader.LoadScene("Main", engine);
        Frames(2);
        gm = GameManager::Instance();
        sound = SoundManager::Instance();
    }

    ~PlayTestScene() {
        Log::RemoveReceiver(logId);
        Log::SetEchoToStderr(true);
        Platform::Install({});
    }
    PlayTestScene(const PlayTestScene&) = delete;
    PlayTestScene& operator=(const PlayTestScene&) = delete;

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
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    /// Steps frames until `done` holds; false when it did not within `maxSeconds`.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            engine.StepFixed();
        }
        return done();
    }

    /// A play screen for the game manager's current floor, as the next-floor button builds
    /// it (fade-in only), after its first frame: the screen has laid itself out and is IDLE.
    GameLayer& StartPlay() {
        gm->NextFloor();
        Frames(1);
        return *Layer();
    }
    /// The same, and on to the first roll: the fade-in has ended and the dice tumble.
    GameLayer& StartRolling() {
        GameLayer& layer = StartPlay();
        EXPECT_TRUE(RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }, 2));
        return layer;
    }

    GameLayer* Layer() { return GameLayer::Instance(); }
    Monster& MonsterOf(GameLayer& layer) { return *layer.Monster->GetComponent<Monster>(); }
    DiceManager& DiceOf(GameLayer& layer) { return *layer.DiceManager->GetComponent<DiceManager>(); }
    /// The template's own tree, untouched by any start-up, to compare layouts against.
    SceneObject& Pristine() {
        if (!pristine) {
            pristine = &loader.Instantiate("GameLayer", engine.CreateObject("Pristine"));
        }
        return *pristine;
    }

    /// Stops the roll and waits for what follows it: the next roll, or a popup due.
    void StopAndWaitForRollEnd(GameLayer& layer) {
        layer.OnFinalRoll();
        ASSERT_EQ(layer.PlayState, PlayStateType::FINALROLL);
        ASSERT_TRUE(RunUntil([&] { return layer.PlayState == PlayStateType::ROLL || layer.PlayState == PlayStateType::END; }))
            << "the roll never ended";
    }
    /// Plays out the floor's rolls against a monster that cannot be beaten, to the game-over
    /// popup fully shown.
    void PlayToGameOver(GameLayer& layer) {
        MonsterOf(layer).HP = MonsterOf(layer).HpMax = 100000;
        while (layer.PlayState != PlayStateType::END) StopAndWaitForRollEnd(layer);
        ASSERT_TRUE(RunUntil([&] { return layer.PopupGameOver->localScale.x == 1.0f; }, 2));
        Frames(1);
    }

    /// Presses an object's button the way a finger does.
    void Press(SceneObject& o) {
        ASSERT_TRUE(input.PressButton(o)) << o.Path() << " has no live button";
        Frames(3);
    }
    void Back() {
        input.InjectBack();
        Frames(1);
    }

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
    int Stored(const char* key) { return store.GetInt(key, -999); }

    NullRenderer renderer;
    AssetDatabase assets;
    TemplateLoader loader;
    struct StoreFile {
        explicit StoreFile(std::filesystem::path p) : path(std::move(p)) {}
        ~StoreFile() {
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix, ec);
        }
        std::filesystem::path path;
    } storeFile;
    Database db;
    KeyValueStore store;
    FakeAds ads;
    FakeGames games;
    FakeSocial social;
    FakeHaptics haptics;
    Engine engine;  // after the services it uses, so that it goes first
    Input input;
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
    SceneObject* pristine = nullptr;
    std::vector<std::string> log;
    int logId = 0;
};

}  // namespace bv::playtest
