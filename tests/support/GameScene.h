#pragma once
// What the home and play scene tests build alike: a world of the real asset folder and
// component types, a user store in the temporary folder and the fake outside services, the
// log lines collected, and a finger on the buttons. The scenes themselves add their objects on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/World.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Uuid.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Input.h"
#include "game/flow/GameManager.h"
#include "game/services/SoundManager.h"
#include "support/FakePlatform.h"

namespace bv {
// Readable failures for positions (internal linkage: other suites may print them too).
static inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace bv

namespace bv::test {

/// A store file name of its own in the temporary folder.
inline std::filesystem::path NewStoreFile(const std::string& tag) {
    return std::filesystem::temp_directory_path() / ("bv_" + tag + "_" + Uuid::NewRandom().ToString() + ".db");
}

struct GameSceneSetup {
    PixelSize screen{1080, 1920};
    /// Saved keys written before the scene starts.
    std::vector<std::pair<std::string, int>> saved{};
    /// Reuse a store file (a restart); empty for a fresh one of the scene's own.
    std::filesystem::path storeFile{};
    /// Names the fresh store file.
    std::string storeTag = "scene";
    bool withSocial = true;
};

class GameScene {
public:
    explicit GameScene(const GameSceneSetup& setup)
        : storeFile(setup.storeFile.empty() ? NewStoreFile(setup.storeTag) : setup.storeFile, setup.storeFile.empty()),
          world(Setup(setup, storeFile.path, platform)),
          renderer(world.Output()),
          assets(world.Assets()),
          loader(world.Loader()),
          store(*world.Store()),
          engine(world.GetEngine()),
          input(*world.GetInput()) {
        for (auto& [key, value] : setup.saved) store.SetInt(key, value);
        logId = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind) { log.push_back(m); });
    }
    ~GameScene() { Log::RemoveReceiver(logId); }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    /// A finger press on the object's button: down, up a frame later, then one more frame.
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

    /// Removed when the scene goes, after the database has closed it, if the scene made it.
    struct StoreFile {
        StoreFile(std::filesystem::path p, bool own) : path(std::move(p)), owned(own) {}
        ~StoreFile() {
            if (!owned) return;
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix, ec);
        }
        std::filesystem::path path;
        bool owned;
    } storeFile;
    fake::FakePlatform platform;
    World world;
    Renderer& renderer;
    AssetDatabase& assets;
    TemplateLoader& loader;
    KeyValueStore& store;
    fake::FakeAds& ads = platform.ads;
    fake::FakeGames& games = platform.games;
    fake::FakeSocial& social = platform.social;
    fake::FakeHaptics& haptics = platform.haptics;
    Engine& engine;
    Input& input;
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
    std::vector<std::string> log;
    int logId = 0;

private:
    /// The real assets, the store file, the fakes but the attribution and ad network SDKs,
    /// nothing drawn.
    static WorldSetup Setup(const GameSceneSetup& setup, const std::filesystem::path& file, fake::FakePlatform& fakes) {
        WorldSetup world;
        world.assets = BV_ASSET_DIR;
        world.screen = setup.screen;
        world.storeFile = file;
        world.services = {&fakes.ads, &fakes.games, setup.withSocial ? &fakes.social : nullptr, nullptr, nullptr, &fakes.haptics};
        world.input = true;
        return world;
    }
};

}  // namespace bv::test
