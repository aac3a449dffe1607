#pragma once
// What the home and play scene tests build alike: the real asset folder and component types,
// a user store in the temporary folder, the fake outside services installed, the log lines
// collected, and a finger on the buttons. The scenes themselves add their objects on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Uuid.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Input.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/services/SoundManager.h"
#include "platform/Platform.h"
#include "support/FakePlatform.h"
#include "support/GameRegistry.h"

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
        : renderer(setup.screen),
          assets(BV_ASSET_DIR),
          loader(assets, GameRegistry()),
          storeFile(setup.storeFile.empty() ? NewStoreFile(setup.storeTag) : setup.storeFile, setup.storeFile.empty()),
          db(storeFile.path),
          store(db),
          input(engine) {
        Platform::Install({&ads, &games, setup.withSocial ? &social : nullptr, nullptr, nullptr, &haptics});
        engine.services.assets = &assets;
        engine.services.renderer = &renderer;
        engine.services.store = &store;
        for (auto& [key, value] : setup.saved) store.SetInt(key, value);
        logId = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind) { log.push_back(m); });
    }
    ~GameScene() {
        Log::RemoveReceiver(logId);
        Platform::Install({});
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    static const ComponentRegistry& Registry() { return GameRegistry(); }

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

    NullRenderer renderer;
    AssetDatabase assets;
    TemplateLoader loader;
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
    Database db;
    KeyValueStore store;
    fake::FakeAds ads;
    fake::FakeGames games;
    fake::FakeSocial social;
    fake::FakeHaptics haptics;
    Engine engine;  // after the services it uses, so that it goes first
    Input input;
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
    std::vector<std::string> log;
    int logId = 0;
};

}  // namespace bv::test
