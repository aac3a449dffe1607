#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/core/FrameStats.h"
#include "engine/core/JsonFwd.h"
#include "engine/render/StillWatch.h"

namespace bv {

class AssetDatabase;
class AudioSystem;
class Engine;
class FolderLock;
class Input;
class LocalPlatform;
class PictureSweep;
class SavingWatch;
class SdlRenderer;
class UiDrawer;
class World;

/// One run of the game, from the boot scene to its exit status, stepped a frame at a time by
/// whichever loop drives it: the desktop window's paced loop, the headless loop's fixed steps,
/// or the browser's animation frames. It holds what the host gives a run (SDL, the user folder,
/// the sound, the local stand-ins, the asset folder) and the world built on them, made in that
/// order and gone in the reverse.
class GameSession {
public:
    /// What a shown frame did.
    enum class Frame {
        /// The game stepped and drew.
        Ran,
        /// In the background (minimised, covered, a hidden page): paused and muted.
        Background,
        /// Back in front: the loop restarts its timing, so the time away never reaches the clocks.
        Resumed,
    };

    /// Starts SDL, opens the user folder and the assets, and loads the boot scene. Throws
    /// UserFolderError, LoadError or a runtime_error for what stops a run before its first frame.
    GameSession(const Options& options, std::vector<ScriptCommand> script);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One headless frame: one step of 1/60 s for both clocks.
    void StepFixed();
    /// One frame of a shown game, `elapsedMicros` of wall time after the last: as many steps of
    /// 1/60 s as the wall time has come to (none, one, or a few after a slow frame), then the
    /// frame is drawn.
    Frame StepShown(std::int64_t elapsedMicros);
    /// The page that shows the game was hidden or shown again; counts as the window going
    /// into the background, whatever the window's own state.
    void SetHiddenByHost(bool hidden);

    /// The game asked to quit, a data fault stopped it, its time ran out or a hang-up came.
    bool Done() const;
    /// Little or nothing new is being presented and no input comes: a loop may step it slowly
    /// (input still wakes it at once).
    bool Still() const;
    /// How long a loop may sleep before the next frame unless input or the window wakes it, in
    /// microseconds: 0 while the next frame has something to do (or one of the few frames after
    /// one that did, in which what follows others catches up), kDueNever while nothing will
    /// happen until input comes. The frames slept through go by unstepped, their time counted.
    std::int64_t RestMicros();
    std::int64_t FramesPresented() const;
    /// Ends the run: remembers the window's size and writes the state dump when asked.
    /// Returns the exit status.
    int Finish();

    /// The state dump: every live single-instance component's fields, the scene tree and the
    /// frame figures.
    Json State() const;
    /// The centre of the first active object called `name` with a button, in window
    /// coordinates (points, as the window's size counts them), when a press there would
    /// reach that button.
    std::optional<std::pair<float, float>> Locate(const std::string& name) const;
    /// The back key, pressed by the host (a phone's back button in the browser).
    void PressBack();
    /// Counts frame times afresh from here (a benchmark measures one stretch of play).
    void RestartFrameFigures() { frames_ = FrameStats{}; }
    /// How long after the session began its first frame was presented (ms), once it has been.
    std::optional<double> FirstFrameMillis() const { return firstFrameMillis_; }

private:
    struct Sdl;
    /// One step of the game, the same in every loop: the engine's 1/60 s, then AfterStep.
    void Step();
    void AfterStep();
    /// What the first frame need not wait for, begun once it shows.
    void AfterFirstFrame();
    /// The picture check's outcome: taken when it is there, waited for when `now`; a bad
    /// picture ends the run.
    void SettleSweep(bool now);
    /// Pauses and mutes, or resumes; true when that changed anything.
    bool SetBackground(bool away);
    void EndFrame(std::chrono::steady_clock::time_point begin);
    /// When the session itself next has something to do, on the engine's real clock: the
    /// pictures' check to finish, the next script command, the end of the run's time, the
    /// saving notice going.
    std::int64_t SessionDue() const;

    Options options_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<Sdl> sdl_;
    std::filesystem::path data_;
    std::unique_ptr<FolderLock> inUse_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<LocalPlatform> platform_;
    std::unique_ptr<SavingWatch> saving_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<World> world_;
    // Every picture of the folder, checked while the boot screen shows.
    std::unique_ptr<PictureSweep> sweep_;
    // The world's parts a session uses every frame.
    Engine* engine_ = nullptr;
    UiDrawer* drawer_ = nullptr;
    Input* input_ = nullptr;
    SdlRenderer* renderer_ = nullptr;
    ScriptRunner runner_;
    std::optional<std::int64_t> stopAt_;
    std::optional<int> status_;
    std::optional<double> firstFrameMillis_;
    bool clipsAhead_ = false;
    FrameStats frames_;
    bool background_ = false;
    bool hiddenByHost_ = false;
    std::int64_t shown_ = 0;
    StillWatch still_;
    /// Wall time a shown game has not stepped yet, in sixtieths of a microsecond.
    std::int64_t owed_ = 0;
    /// Frames stepped in a row that had nothing due, since the last that had or that input
    /// came before; from kSettleFrames on, the loop may rest.
    int settled_ = 0;
};

}  // namespace bv
