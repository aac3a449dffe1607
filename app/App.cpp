#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/AssetFolder.h"
#include "app/LocalPlatform.h"
#include "app/WindowSize.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonData.h"
#include "engine/assets/StateDump.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Application.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/render/FontCache.h"
#include "engine/render/FramePacer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/FolderLock.h"
#include "engine/types/EngineTypes.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiTree.h"
#include "game/GameTypes.h"
#include "platform/local/LocalSocialSdk.h"

#ifndef BV_INSTALLED_ASSETS
#define BV_INSTALLED_ASSETS "../share/brimvault/assets"
#endif

namespace bv {

namespace fs = std::filesystem;

namespace {

constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;
// A stall longer than this (a window drag, a debugger) is not passed on to the clocks.
constexpr std::int64_t kMaxFrameMicros = 100000;
// A window that has shown nothing new for this long is still, and is stepped slowly until
// something changes or input arrives.
constexpr std::int64_t kStillAfterMicros = 500000;

/// SDL for the run: video (the dummy driver when headless) and events.
class SdlSession {
public:
    explicit SdlSession(bool headless) {
        // Hints, so that an explicit SDL_VIDEODRIVER in the environment still wins.
        if (headless) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        // The window's class (X11) and app id (Wayland) name the desktop entry, so that the
        // desktop shows the window with the installed icon and name; SDL reads these from the
        // environment only, and one set there already wins.
        setenv("SDL_VIDEO_X11_WMCLASS", BV_APP_ID, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", BV_APP_ID, 0);
        SDL_SetHint(SDL_HINT_APP_NAME, "Brimvault");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
    ~SdlSession() {
        FontCache::Clear();
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

fs::path UserFolder(const Options& o) {
    if (o.dataDir) return *o.dataDir;
    char* pref = SDL_GetPrefPath("", "brimvault");
    if (!pref) throw std::runtime_error(std::string("cannot find a user folder: ") + SDL_GetError());
    fs::path p = pref;
    SDL_free(pref);
    return p;
}

fs::path WindowFile(const fs::path& dataFolder) { return dataFolder / "window.json"; }

/// The size the window had when the game last closed. The file is the player's, not the
/// game's data: one that cannot be used is named in the log and the default size is taken.
std::optional<PixelSize> RememberedWindowSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    Json j;
    try {
        j = ParseJsonData(text.str(), file.string());
    } catch (const LoadError& e) {
        Log::Warning(std::string(e.what()) + "; the window opens at its default size");
        return std::nullopt;
    }
    auto whole = [&](const char* key) { return j.is_object() && j.contains(key) && j[key].is_number_integer(); };
    if (!whole("width") || !whole("height")) {
        Log::Warning(file.string() + ": expected {\"width\": W, \"height\": H}; the window opens at its default size");
        return std::nullopt;
    }
    const auto w = j["width"].get<std::int64_t>(), h = j["height"].get<std::int64_t>();
    if (w < 100 || h < 100 || w > 16384 || h > 16384) {
        Log::Warning(file.string() + ": a window of " + std::to_string(w) + " x " + std::to_string(h) +
                     " is outside 100 to 16384 a side; the window opens at its default size");
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

/// The usable area of the display a new window opens on (zero when SDL cannot say).
PixelSize UsableDisplayArea() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
    return {r.w, r.h};
}

void RememberWindowSize(const fs::path& file, PixelSize size) {
    if (size.w <= 0 || size.h <= 0) return;
    std::ofstream out(file, std::ios::trunc);
    out << Json{{"width", size.w}, {"height", size.h}}.dump() << "\n";
    if (!out) Log::Warning("cannot remember the window size in " + file.string());
}

/// False (with the reason on stderr) when the dump could not be written.
bool WriteStateDump(const fs::path& file, Engine& engine, const std::string& sceneName, const FrameStats& frames) {
    Json state = DumpState(engine, sceneName);
    auto ms = [](double micros) { return std::round(micros) / 1000.0; };
    state["frames"] = Json{{"count", frames.Count()},
                           {"median_ms", ms(frames.Percentile(0.5))},
                           {"p99_ms", ms(frames.Percentile(0.99))},
                           {"longest_ms", ms(static_cast<double>(frames.Longest()))}};
    std::ofstream out(file, std::ios::trunc);
    if (out) out << state.dump(2) << "\n";
    out.close();
    if (out) return true;
    std::fprintf(stderr, "brimvault: --dump-state: cannot write %s (%s)\n", file.c_str(), std::strerror(errno));
    return false;
}

double MillisSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

fs::path AssetFolderOf(const Options& options) {
    return FindAssetFolder(options.assetsDir, ExecutableFolder(), BV_INSTALLED_ASSETS);
}

int RunGame(const Options& options, std::vector<ScriptCommand> script) {
    const auto started = std::chrono::steady_clock::now();
    SdlSession sdl(options.headless);
    if (options.seed) Random::Seed(*options.seed);

    const fs::path user = UserFolder(options);
    const fs::path data = user / "data";
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) throw UserFolderError("cannot use " + user.string() + " as the user folder: " + ec.message());
    if (access(data.c_str(), R_OK | X_OK) != 0) {
        throw UserFolderError("cannot use " + user.string() + " as the user folder: " + std::strerror(errno));
    }
    // Two copies on one folder would each play from their own idea of the progress and
    // save over each other's; the second one is turned away instead.
    const FolderLock inUse(data);
    if (!inUse.Held()) throw UserFolderError("another copy of brimvault is already using the user folder " + user.string());
    Application::SetDataPath(data);

    const fs::path assetDir = AssetFolderOf(options);

    AudioSystem audio(!options.headless);
    AssetDatabase assets(assetDir);
    assets.AttachAudio(&audio);
    // Every picture is checked from what it declares (cheap, no decoding) before any decodes:
    // a bad one stops the game here, not when first drawn.
    assets.CheckPictures();
    // The screens' pictures decode on the picture thread while the boot screen shows.
    assets.PrepareAtlases();
    assets.PrepareClips();
    ComponentRegistry registry;
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);

    std::unique_ptr<SdlRenderer> renderer;
    if (options.headless) {
        auto [w, h] = options.screen.value_or(std::make_pair(kHeadlessWidth, kHeadlessHeight));
        renderer = CreateOffscreenRenderer(w, h);
    } else {
        const PixelSize size = options.screen ? PixelSize{options.screen->first, options.screen->second}
                                              : FitWindowSize(RememberedWindowSize(WindowFile(data)), UsableDisplayArea());
        renderer = CreateWindowRenderer("Brimvault", size.w, size.h);
        // A map would otherwise be held twice, decoded and uploaded, for as long as it shows.
        renderer->ReleasePixelsOnUpload(true);
        renderer->SetWindowIcon(assets.Resolve("icons/brimvault.svg"));
    }

    // Before the engine, so the services outlive every component that uses them.
    LocalPlatform platform(data, options);
    Engine engine;
    engine.services.assets = &assets;
    platform.Attach(engine);
    audio.Attach(engine);
    UiDrawer drawer(engine, *renderer);
    // Headless runs are judged by their screenshots; software drawing of every frame would
    // cost most of the run.
    drawer.SetOnDemand(options.headless);
    Input input(engine);
    TemplateLoader loader(assets, registry);
    Log::Info(std::string("video driver ") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
              ", renderer " + renderer->DriverName() + (renderer->Vsync() ? " (vsync)" : "") + ", audio " +
              audio.KindName() + ", assets " + assets.CanonicalRoot().string());

    // Before the first frame: the font (no fall back to the system's) and the boot scene with
    // all it names.
    const fs::path font = assets.FontPath();
    if (!FontCache::Get(font.string(), 16))
        throw LoadError(std::string(AssetDatabase::kFontFile) + ": not a font that can be opened");
    loader.LoadScene("Boot", engine);
    DecodeShownSprites(engine, assets);

    ScriptRunner runner(std::move(script));
    runner.onSocialVisibility = [&platform](bool shown) {
        if (shown) {
            platform.Social().ShowGame();
        } else {
            platform.Social().HideGame();
        }
    };
    const std::optional<std::int64_t> stopAt =
        options.seconds ? std::optional<std::int64_t>(static_cast<std::int64_t>(*options.seconds * 1e6 + 0.5)) : std::nullopt;
    bool firstFrameLogged = false;

    // After each frame: data faults stop the game, the script runs, the clock may end the run.
    auto afterFrame = [&]() -> std::optional<int> {
        if (const auto& fault = loader.FatalError()) {
            std::fprintf(stderr, "brimvault: %s\n", fault->c_str());
            return kExitBadData;
        }
        if (!firstFrameLogged && drawer.FramesPresented() > 0) {
            firstFrameLogged = true;
            char buf[96];
            std::snprintf(buf, sizeof buf, "first frame drawn %.1f ms after start", MillisSince(started));
            Log::Info(buf);
        }
        if (options.headless && runner.ScreenshotDue(engine.RealMicros())) {
            drawer.ForceRedraw();
            drawer.DrawFrame();
        }
        runner.RunDue(engine, engine.RealMicros());
        if (stopAt && engine.RealMicros() >= *stopAt) engine.Quit();
        return std::nullopt;
    };

    // Whole frames, from reading input to presenting, without the wait before them.
    FrameStats frames;
    using Clock = std::chrono::steady_clock;
    auto frameEnds = [&frames](Clock::time_point begin) {
        frames.Add(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count());
    };

    std::optional<int> status;
    if (options.headless) {
        while (!status && !engine.QuitRequested()) {
            const auto begin = Clock::now();
            input.PumpEvents();
            engine.StepFixed();
            status = afterFrame();
            frameEnds(begin);
        }
    } else {
        FramePacer pacer(60);
        bool background = false;
        std::int64_t shown = drawer.FramesPresented(), shownAt = 0;
        while (!status && !engine.QuitRequested()) {
            // Waiting first, so that what arrives meanwhile is answered in the frame that follows.
            const std::int64_t elapsed = background ? 0 : pacer.Wait();
            const auto begin = Clock::now();
            input.PumpEvents();
            if (input.InBackground() != background) {
                background = !background;
                audio.SetPaused(background);
                audio.SetMuted(background);
                Log::Info(background ? "in the background: paused and muted" : "back in front: running");
                if (!background) {
                    // Start timing afresh, so the time away never reaches the clocks.
                    pacer = FramePacer(60);
                    renderer->Invalidate();
                    continue;
                }
            }
            if (background) {
                // Paused, but a window still in view (another one has the keys) is drawn
                // again when it is uncovered.
                drawer.DrawFrame();
                SDL_WaitEventTimeout(nullptr, 250);
                continue;
            }
            engine.Step(std::min(elapsed, kMaxFrameMicros));
            status = afterFrame();
            frameEnds(begin);
            if (drawer.FramesPresented() != shown) {
                shown = drawer.FramesPresented();
                shownAt = engine.RealMicros();
            }
            pacer.SetStill(engine.RealMicros() - shownAt > kStillAfterMicros);
        }
        if (!status) RememberWindowSize(WindowFile(data), renderer->WindowedSize());
    }
    Log::Info(frames.Summary());
    if (status) return *status;
    if (options.dumpState && !WriteStateDump(*options.dumpState, engine, loader.SceneName(), frames))
        return kExitDumpFailed;
    return 0;
}

}  // namespace bv
