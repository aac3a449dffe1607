#pragma once
// A small world for the game-flow tests: a copy of the real asset folder with stand-in
// screens (tests/game/data/templates), a fresh user database, the fake outside services, and
// stand-in screen components that carry what the flow touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/World.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/TextureField.h"
#include "game/flow/GameManager.h"
#include "game/services/FadeController.h"
#include "game/services/InitManager.h"
#include "game/services/LogManager.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "platform/local/HapticsCounter.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"

namespace bv::test {

namespace fs = std::filesystem;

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
        // The receiver captures this, so the capture must stay at its address while it lives and
        // the destructor must remove the receiver by its id.
        id = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind k) { lines.push_back({k, m}); });
    }
    ~LogCapture() {
        Log::RemoveReceiver(id);
        Log::SetEchoToStderr(true);
    }
    // Matches any part of the line, unlike Calls::Has, so a test can name just the start of a
    // message. Short numbers can match longer ones: "Saved Floor 7" is also found in "Saved Floor
    // 71".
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

/// Everything a main scene needs, built fresh per test: the world on a copy of the assets, its
/// store in the user folder, and fakes whose outside world has nothing to show (no ads, the
/// social SDK not up until a test says so). The engine goes first, the fakes last.
struct FlowWorld {
    LogCapture log;
    fake::FakePlatform platform;
    TempFolder folder{"flow"};
    fs::path root = folder.Root();
    fs::path assetsDir = root / "assets";
    World world{Setup(root, assetsDir, platform)};
    Engine* engine = &world.GetEngine();
    KeyValueStore* store = world.Store();
    AssetDatabase* assets = &world.Assets();
    TemplateLoader* loader = &world.Loader();

    /// A table of the asset copy replaced before anything reads it.
    void WriteTable(const std::string& text) const { WriteWholeFile(assetsDir / "Brimvault.json", text); }

    Engine& MakeEngine() {
        engine = &world.NewEngine();
        return *engine;
    }
    /// Ends the engine and every object in it.
    void EndEngine() {
        world.EndEngine();
        engine = nullptr;
    }

    /// Loads the real main scene and runs its first frame (every Start).
    GameManager& StartMain() {
        // Replaces the engine, so references and pointers taken from an earlier StartMain are dead
        // after this call. Store and log keep their content.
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

private:
    static WorldSetup Setup(const fs::path& root, const fs::path& assetsDir, fake::FakePlatform& fakes) {
        CopyGameAssets(assetsDir);
        fs::create_directories(root / "data");
        Application::SetDataPath(root / "data");
        Application::SetLogPath(root / "logs");
        fakes.ads.bannerAvailable = fakes.ads.interstitialAvailable = fakes.ads.rewardedAvailable = false;
        fakes.social.initialized = false;
        WorldSetup setup;
        setup.assets = assetsDir;
        setup.storeFile = root / "data" / "brimvault.db";
        setup.services = fakes.Services();
        return setup;
    }
};

}  // namespace bv::test
