#include "app/GameSession.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "app/App.h"
#include "app/AssetFolder.h"
#include "app/DesktopDisplay.h"
#include "app/FrameLoop.h"
#include "app/HangUp.h"
#include "app/LocalPlatform.h"
#include "app/MotionPreference.h"
#include "app/SavingWatch.h"
#include "app/SettingsFile.h"
#include "app/UserFolders.h"
#include "app/WindowMemory.h"
#include "app/WindowSize.h"
#include "app/World.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PictureSweep.h"
#include "engine/assets/StateDump.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/locale/LanguageChoice.h"
#include "engine/locale/Translator.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/render/FontCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/FolderLock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiTree.h"
#include "game/state/Settings.h"
#include "platform/local/LocalSocialSdk.h"

namespace bv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBootScene = "Boot";
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;
// The game always advances in steps of 1/60 s, whatever loop drives it, so that a window plays
// exactly as headless runs, the tests and the balance tool do (the flying dice speed up per
// step). The wall time a shown game is owed counts in sixtieths of a microsecond, in which
// steps of 1/60 s add up without rounding.
constexpr std::int64_t kStepOwed = 1000000;
// A frame a little early still takes its step (the next one then a little late), so that a
// display's jitter around 60 Hz does not turn into frames of no step and frames of two.
constexpr std::int64_t kStepSlack = kStepOwed / 4;
// A stall longer than this many steps (100 ms: a window drag, a debugger) is not caught up.
constexpr std::int64_t kMaxStepsPerFrame = 6;
// Frames stepped with nothing due before the loop may rest: what follows another thing in its
// update (a button's picture, a volume) sees a change in the frame after it was made.
constexpr int kSettleFrames = 2;

fs::path WindowFile(const fs::path& dataFolder) { return dataFolder / "window.json"; }

/// The usable area of the display a new window opens on (zero when SDL cannot say).
PixelSize UsableDisplayArea() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
    return {r.w, r.h};
}

double MillisSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

/// When the first frame was presented, for a benchmark that took the time just before it
/// started the program: the wall clock (the one clock both sides of an exec share) and the
/// CPU time of every thread by then.
void PrintFirstFrame() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    std::printf("first frame at %lld.%06ld cpu %.6f\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, cpu);
    std::fflush(stdout);
}

}  // namespace

/// SDL for the run: video (the dummy driver when headless) and events.
struct GameSession::Sdl {
    explicit Sdl(bool headless) {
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
        // A window needs a display SDL reaches: it would otherwise fall back to a driver that
        // draws into memory, and the game would run unseen until killed.
        if (!headless) {
            const char* chosen = SDL_GetCurrentVideoDriver();
            if (const auto unreachable = UnreachableDisplay(chosen ? chosen : "", DisplayEnvironment::Current())) {
                SDL_Quit();
                throw std::runtime_error(*unreachable);
            }
        }
        // After SDL, which sets up its own handlers for the other ending signals.
        CatchHangUp();
    }
    ~Sdl() {
        FontCache::Clear();
        SDL_Quit();
    }
    Sdl(const Sdl&) = delete;
    Sdl& operator=(const Sdl&) = delete;
};

GameSession::GameSession(const Options& options, std::vector<ScriptCommand> script)
    : options_(options), started_(std::chrono::steady_clock::now()), runner_(std::move(script)) {
    sdl_ = std::make_unique<Sdl>(options.headless);

    const UserFolders folders = FindUserFolders(options.dataDir, FolderEnvironment::Current());
    const fs::path& user = folders.user;
    data_ = folders.data;
    std::error_code ec;
    fs::create_directories(data_, ec);
    if (ec) throw UserFolderError("cannot use " + user.string() + " as the user folder: " + ec.message());
    if (access(data_.c_str(), R_OK | X_OK) != 0) {
        throw UserFolderError("cannot use " + user.string() + " as the user folder: " + std::strerror(errno));
    }
    // Two copies on one folder would each play from their own idea of the progress and
    // save over each other's; the second one is turned away instead.
    inUse_ = std::make_unique<FolderLock>(data_);
    switch (inUse_->Result()) {
        case FolderLock::Outcome::Held: break;
        case FolderLock::Outcome::InUse:
            throw UserFolderError("another copy of brimvault is already using the user folder " + user.string());
        case FolderLock::Outcome::Unavailable:
            // Some network mounts take no locks; the game plays, but cannot turn a second copy away.
            Log::Warning("cannot lock the user folder " + user.string() + " (" + inUse_->Reason() +
                         "); a second copy of brimvault started on it would not be turned away");
            break;
    }
    Application::SetDataPath(data_);
    Application::SetLogPath(folders.logs);

    // The player's settings, before anything they shape is made: the sound, the window, the
    // language, the labels.
    Settings& settings = Settings::Current();
    settings = ReadSettings(SettingsFile(data_));
    settings.SaveWith([file = SettingsFile(data_)](const Settings& s) { WriteSettings(file, s); });
    Presentation::SetText(settings.Text());

    // The sound device opens once the first frame shows: the boot screen plays nothing.
    audio_ = std::make_unique<AudioSystem>(!options.headless, 32, AudioSystem::Opening::AfterFirstFrame);
    // Before the world, whose engine reads the saved keys and calls the stand-ins.
    platform_ = std::make_unique<LocalPlatform>(data_, options);
    saving_ = std::make_unique<SavingWatch>(*platform_);

    // Every picture is checked from what it declares (a bad one stops the run, named), but
    // after the first frame, beside the boot screen: not while SDL starts, as a start of
    // SDL's video beside another thread calling into SDL was seen to hang now and then on a
    // loaded machine, and not before the first frame, which shows only the boot screen's few.
    assets_ = std::make_unique<AssetDatabase>(AssetFolderOf(options_));
    WorldSetup setup;
    setup.assetDatabase = assets_.get();
    // Headless runs draw only for their screenshots (see below).
    setup.assetUse = options.headless ? WorldSetup::Assets::ShownNowAndThen : WorldSetup::Assets::Shown;
    setup.fontFile = BuiltFontFile();
    if (options.headless) {
        auto [w, h] = options.screen.value_or(std::make_pair(kHeadlessWidth, kHeadlessHeight));
        setup.output = WorldSetup::Output::Offscreen;
        setup.screen = {w, h};
    } else {
        setup.output = WorldSetup::Output::Window;
        setup.fullscreen = Settings::FullscreenApplies() && settings.Fullscreen();
        setup.screen = options.screen ? PixelSize{options.screen->first, options.screen->second}
                                      : FitWindowSize(RememberedWindowSize(WindowFile(data_)), UsableDisplayArea());
    }
    // Drawn by the loop, not by each step: a shown frame draws once what its steps came to,
    // and headless runs, judged by their screenshots, draw only for those (software drawing
    // of every step would cost most of the run).
    setup.draw = WorldSetup::Draw::OnDemand;
    setup.store = &platform_->Store();
    setup.services = platform_->Services();
    setup.audio = audio_.get();
    setup.input = true;
    setup.seed = options.seed;
    world_ = std::make_unique<World>(setup);
    engine_ = &world_->GetEngine();
    drawer_ = world_->Drawer();
    input_ = world_->GetInput();
    renderer_ = world_->Drawn();
    AssetDatabase& assets = world_->Assets();
    // A map would otherwise be held twice, decoded and uploaded, for as long as it shows.
    renderer_->ReleasePixelsOnUpload(true);
    Log::Info(std::string("video driver ") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
              ", renderer " + renderer_->DriverName() + (renderer_->Vsync() ? " (vsync)" : "") + ", assets " +
              assets.CanonicalRoot().string());

    // Before the first frame: the font (no fall back to the system's) and the boot scene with
    // all it names. Its pictures decode on the picture threads meanwhile.
    for (const SpritePath& s : world_->Loader().SceneSprites(kBootScene)) assets.HurrySprite(s.atlas, s.sprite);
    const fs::path font = assets.FontPath();
    if (!FontCache::Get(font.string(), 16)) throw LoadError(font.string() + ": not a font that can be opened");
    Log::Info("font " + font.string());
    // Before anything moves. The desktop's wish comes first (a headless run has none of its
    // own, and its pictures and tests must not depend on the machine's), the player's own
    // choice in the settings over it once made, and --reduced-motion over both.
    const bool desktopWish = !options.headless && DesktopPrefersReducedMotion(MotionEnvironment::Current());
#ifdef __EMSCRIPTEN__
    // The page hands over what the browser prefers as --reduced-motion, and the language it
    // reads in as --lang: there they are the system's, which the player's own choices come
    // before.
    const bool motionWish = settings.ReducedMotion().value_or(options.reducedMotion || desktopWish);
    const std::optional<std::string> asked = settings.LanguageChoice() ? std::nullopt : options.language;
#else
    const bool motionWish = options.reducedMotion || settings.ReducedMotion().value_or(desktopWish);
    const std::optional<std::string> asked = options.language;
#endif
    Presentation::SetReducedMotion(motionWish);
    if (Presentation::ReducedMotion()) Log::Info("reduced motion");
    const Language language = Translator::Speak(ChooseLanguage(asked, settings.LanguageChoice(), std::getenv),
                                                [&assets](const std::string& file) { return assets.ReadText(file); });
    if (language != Language::English) Log::Info("speaking " + std::string(CodeOf(language)));
    // --text-size over the settings' size, for this run only.
    if (options.textSize) Presentation::SetText(*options.textSize);
    world_->LoadScene(kBootScene);
    DecodeShownSprites(*engine_, assets);

    runner_.onSocialVisibility = [this](bool shown) {
        if (shown) {
            platform_->Social().ShowGame();
        } else {
            platform_->Social().HideGame();
        }
    };
    if (options.seconds) stopAt_ = static_cast<std::int64_t>(*options.seconds * 1e6 + 0.5);
}

GameSession::~GameSession() {
    // The world goes first (a panel still open saves what it held back), then the settings
    // stop writing into this run's user folder.
    world_.reset();
    Settings::Current().SaveWith({});
}

void GameSession::AfterFirstFrame() {
    sweep_ = assets_->SweepPictures();
    audio_->BeginOpening();
    // Drawn from its picture.
    if (!options_.headless) renderer_->SetWindowIcon(world_->Assets().Resolve("icons/brimvault.svg"));
}

void GameSession::SettleSweep(bool now) {
    if (!sweep_ || status_ || (!now && !sweep_->Done())) return;
    try {
        sweep_->Finish();
    } catch (const LoadError& e) {
        status_ = kExitBadData;
        ReportFailure(*status_, e.what());
    }
    sweep_.reset();
}

bool GameSession::Done() const { return status_.has_value() || engine_->QuitRequested() || HungUp(); }

bool GameSession::Still() const { return still_.Still(engine_->RealMicros()); }

std::int64_t GameSession::SessionDue() const {
    // The pictures' check runs on threads of its own, and its end is looked for frame by frame.
    if (sweep_) return kDueNow;
    std::int64_t due = std::min(runner_.NextAt(), saving_->NextDue());
    if (stopAt_) due = std::min(due, *stopAt_);
    return due;
}

std::int64_t GameSession::RestMicros() {
    if (settled_ < kSettleFrames || background_ || drawer_->FramesPresented() == 0 || Done()) return 0;
    const std::int64_t due = std::min(engine_->NextDue(), SessionDue());
    if (due == kDueNow) return 0;
    if (due == kDueNever) return kDueNever;
    // The clocks are behind the wall by what is owed, and a step is taken a little early.
    return std::max<std::int64_t>(0, due - engine_->RealMicros() - (owed_ + kStepSlack) / 60);
}

std::int64_t GameSession::FramesPresented() const { return drawer_->FramesPresented(); }

// After each step: data faults stop the game, the script runs, the clock may end the run.
void GameSession::AfterStep() {
    if (const auto& fault = world_->Loader().FatalError()) {
        status_ = kExitBadData;
        ReportFailure(*status_, *fault);
        return;
    }
    if (!firstFrameMillis_ && drawer_->FramesPresented() > 0) {
        firstFrameMillis_ = MillisSince(started_);
        char buf[96];
        std::snprintf(buf, sizeof buf, "first frame drawn %.1f ms after start", *firstFrameMillis_);
        Log::Info(buf);
        if (options_.quitAtFirstFrame) {
            PrintFirstFrame();
            engine_->Quit();
        }
        AfterFirstFrame();
    }
    // Before anything past the boot screen shows, its pictures among them.
    SettleSweep(world_->Loader().SceneName() != kBootScene);
    if (status_) return;
    // The effects, read and converted ahead of the main scene that plays them, once the
    // device they are converted for is open.
    if (firstFrameMillis_ && !clipsAhead_ && audio_->Opened()) {
        assets_->PrepareClips();
        clipsAhead_ = true;
    }
    if (runner_.ScreenshotDue(engine_->RealMicros())) {
        drawer_->ForceRedraw();
        drawer_->DrawFrame();
    }
    runner_.RunDue(*engine_, engine_->RealMicros());
    // Full screen is the player's wherever it is switched (F11, the settings): kept as it is.
    if (Settings::FullscreenApplies() && renderer_->HasWindow()) Settings::Current().SetFullscreen(renderer_->IsFullscreen());
    saving_->Update(*engine_);
    if (stopAt_ && engine_->RealMicros() >= *stopAt_) engine_->Quit();
}

// Whole frames, from reading input to presenting, without the wait before them.
void GameSession::EndFrame(std::chrono::steady_clock::time_point begin) {
    frames_.Add(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count());
}

void GameSession::Step() {
    engine_->StepFixed();
    AfterStep();
}

void GameSession::StepFixed() {
    const auto begin = std::chrono::steady_clock::now();
    input_->PumpEvents();
    Step();
    // Drawn only for screenshots: what the last one showed is not kept for the next.
    drawer_->ReleaseLastFrame();
    EndFrame(begin);
}

GameSession::Frame GameSession::StepShown(std::int64_t elapsedMicros) {
    const auto begin = std::chrono::steady_clock::now();
    // As it was while the loop waited: input that woke a still game is answered at once.
    const bool still = Still();
    // Settled, the loop may have slept through frames that had nothing to do.
    const bool rested = settled_ >= kSettleFrames;
    // The frame that takes in input counts as one that had something to do.
    bool worked = input_->PumpEvents();
    if (worked) {
        still_.Input(engine_->RealMicros());
        settled_ = 0;
    }
    if (SetBackground(input_->InBackground() || hiddenByHost_) && !background_) {
        owed_ = 0;
        return Frame::Resumed;
    }
    if (background_) {
        // Paused, but a window still in view (another one has the keys) is drawn again when
        // it is uncovered.
        drawer_->DrawFrame();
        return Frame::Background;
    }
    owed_ += std::max<std::int64_t>(elapsedMicros, 0) * 60;
    // Frames slept through go by unstepped: nothing was due in them, so stepping them would
    // have changed nothing but the clocks. Their time counts in full, and the game's timers
    // come on time, as in a run that stepped every frame.
    if (rested) owed_ -= engine_->SkipIdleFrames((owed_ + kStepSlack) / kStepOwed, SessionDue()) * kStepOwed;
    owed_ = std::min(owed_, kMaxStepsPerFrame * kStepOwed);
    // Nothing shown yet: the first frame takes its step at once, whatever time has passed.
    if (drawer_->FramesPresented() == 0) owed_ = std::max(owed_, kStepOwed);
    // A still game is woken before its next step is due only by input, which is answered at
    // once: that step is taken now and paid back by the frames that follow. One step at most
    // is owed back, so that a stream of input (a mouse moving) cannot run the game ahead.
    bool answer = still && owed_ >= -kStepSlack && owed_ < kStepOwed - kStepSlack;
    while ((answer || owed_ >= kStepOwed - kStepSlack) && !Done()) {
        settled_ = !worked && engine_->NextFrameIdle(SessionDue()) ? settled_ + 1 : 0;
        worked = false;
        Step();
        owed_ -= kStepOwed;
        answer = false;
    }
    drawer_->DrawFrame();
    EndFrame(begin);
    still_.Frame(engine_->RealMicros(), drawer_->FramesPresented() != shown_);
    shown_ = drawer_->FramesPresented();
    return Frame::Ran;
}

bool GameSession::SetBackground(bool away) {
    if (away == background_) return false;
    background_ = away;
    settled_ = 0;
    audio_->SetPaused(away);
    audio_->SetMuted(away);
    Log::Info(away ? "in the background: paused and muted" : "back in front: running");
    if (!away) renderer_->Invalidate();
    return true;
}

void GameSession::SetHiddenByHost(bool hidden) {
    hiddenByHost_ = hidden;
    // At once: a hidden page gets no more frames to notice it in, but its sound plays on.
    if (hidden) SetBackground(true);
}

void GameSession::PressBack() { input_->InjectBack(); }

Json GameSession::State() const {
    Json state = DumpState(*engine_, world_->Loader().SceneName());
    auto ms = [](double micros) { return std::round(micros) / 1000.0; };
    state["frames"] = Json{{"count", frames_.Count()},
                           {"median_ms", ms(frames_.Percentile(0.5))},
                           {"p99_ms", ms(frames_.Percentile(0.99))},
                           {"longest_ms", ms(static_cast<double>(frames_.Longest()))},
                           {"over_refresh", frames_.OverRefresh()}};
    // Where the keys and the pad would press, for scripts played by them.
    const Button* focused = input_ ? input_->GetFocus().Current() : nullptr;
    state["focus"] = Json{{"shown", input_ && input_->GetFocus().Shown()},
                          {"on", focused ? Json(focused->Object().name) : Json(nullptr)}};
    state["settings"] = Settings::Current().ToJson();
    return state;
}

std::optional<std::pair<float, float>> GameSession::Locate(const std::string& name) const {
    SceneObject* o = ScriptRunner::FindActive(*engine_, name);
    if (!o) return std::nullopt;
    const std::optional<Vec2> centre = Input::ButtonCentre(*o);
    // Only a button that a finger at its centre would press: not one under a popup, nor one
    // of a popup not shown yet.
    if (!centre || HitTest(*engine_, *centre).button != o->GetComponent<Button>()) return std::nullopt;
    const Vec2 pixel = UIRoot::Layout().CanvasToOutput(*centre);
    // Output pixels per window point (more than one on a high-density screen).
    const Vec2 scale = renderer_->WindowToOutput({1.0f, 1.0f});
    if (scale.x <= 0 || scale.y <= 0) return std::nullopt;
    return std::make_pair(pixel.x / scale.x, pixel.y / scale.y);
}

int GameSession::Finish() {
    // A run that ends before the check did still answers for its pictures.
    SettleSweep(true);
    Log::Info(frames_.Summary());
    if (!options_.headless && !status_) RememberWindowSize(WindowFile(data_), renderer_->WindowedSize());
    if (status_) return *status_;
    if (options_.dumpState) {
        std::ofstream out(*options_.dumpState, std::ios::trunc);
        // The state holds text from outside the game, such as the user folder's name, which
        // need not be UTF-8: such bytes are written as U+FFFD rather than failing the dump.
        if (out) out << State().dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        out.close();
        if (!out) {
            ReportFailure(kExitDumpFailed,
                          "--dump-state: cannot write " + options_.dumpState->string() + " (" + std::strerror(errno) + ")");
            return kExitDumpFailed;
        }
    }
    if (const auto lost = saving_->LostAtExit()) {
        ReportFailure(kExitUnsaved, "progress could not be saved: " + *lost);
        return kExitUnsaved;
    }
    return 0;
}

}  // namespace bv
