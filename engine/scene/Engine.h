#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Due.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scheduler.h"

namespace bv {

/// Where a hook runs within one frame.
enum class FramePhase { Input, LateUpdate, Tweens, Draw };

/// The engine: the scene tree, the two clocks, the frame loop and the destroy queue.
/// One engine is current at a time (the newest alive); game code reaches it through Current().
class RealTimeComponent;
class AssetDatabase;
class Renderer;
class AudioSystem;
class Input;
class KeyValueStore;

/// Engine services that the front end plugs in; any may be null (unit tests run without them).
struct EngineServices {
    AssetDatabase* assets = nullptr;
    Renderer* renderer = nullptr;
    AudioSystem* audio = nullptr;
    Input* input = nullptr;
    KeyValueStore* store = nullptr;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // ---- scene ----
    /// Parent of the loaded scene's top-level objects; replaced by LoadScene.
    SceneObject& SceneRoot() { return *sceneRoot_; }
    /// Parent of objects that live across scene loads (overlays of outside services).
    SceneObject& PersistentRoot() { return *persistentRoot_; }
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Deferred to the end of the frame; a second request is ignored.
    void Destroy(SceneObject& o);
    void Destroy(Component& c);
    /// Destroys every object of the current scene (at the end of the frame) and gives the
    /// scene a fresh root; the builder fills it at once.
    void ReplaceScene(const std::function<void(SceneObject& root)>& build);
    /// First active object with this name (scene first, then persistent objects).
    SceneObject* Find(std::string_view name);

    template <class T>
    T* FindComponent() {
        T* found = nullptr;
        VisitLive([&](SceneObject& o) {
            if (!found)
                if (auto* c = o.GetComponent<T>()) found = c;
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindComponents() {
        std::vector<T*> all;
        VisitLive([&](SceneObject& o) {
            for (auto& c : o.Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) all.push_back(t);
            return true;
        });
        return all;
    }
    /// Depth-first over active objects not waiting for destruction; stop when fn is false.
    void VisitLive(const std::function<bool(SceneObject&)>& fn);

    // ---- time ----
    std::int64_t GameMicros() const { return gameMicros_; }
    std::int64_t RealMicros() const { return realMicros_; }
    double GameSeconds() const { return static_cast<double>(gameMicros_) / 1e6; }
    double RealSeconds() const { return static_cast<double>(realMicros_) / 1e6; }
    /// This frame's game-clock step in seconds (scaled), as components see it.
    float DeltaTime() const { return deltaTime_; }
    float RealDeltaTime() const { return realDeltaTime_; }
    std::int64_t FrameCount() const { return frame_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // ---- frame ----
    /// One frame whose real time step is `realDeltaMicros`.
    void Step(std::int64_t realDeltaMicros);
    /// One frame of exactly 1/60 s; sixty of them make exactly one second on both clocks.
    void StepFixed();
    void AddHook(FramePhase phase, std::function<void()> fn);
    /// Destroys everything queued for destruction.
    void Flush();

    // ---- rest: what lets a shown game sleep through frames in which nothing happens ----
    /// When the next frame that has something to do ends, on the real clock (Due.h): kDueNow
    /// while a component waits to start or to be destroyed, a tween runs, a routine waits for
    /// the next frame or an updating component counts time of its own; otherwise the earliest
    /// of the timers, the routines and the updates' own times (kDueNever when there is none).
    /// A game-clock time becomes a real one by the time scale; while that is 0 it never comes.
    /// The frame hooks only follow what the frame changed, and are not asked.
    std::int64_t NextDue();
    /// Lets up to `frames` fixed frames go by in which nothing is due, stopping before the
    /// first one that something is due in or that would end at or after `untilRealMicros`:
    /// both clocks and the frame count move on exactly as those frames would have moved them,
    /// and nothing runs. Returns how many went by.
    std::int64_t SkipIdleFrames(std::int64_t frames, std::int64_t untilRealMicros = kDueNever);
    /// Whether SkipIdleFrames would let the next fixed frame go by.
    bool NextFrameIdle(std::int64_t untilRealMicros = kDueNever) { return IdleFramesAhead(1, untilRealMicros) == 1; }
    /// A service's say in NextDue, on the real clock: when its frame hook next has work of its
    /// own (the audio device to put to sleep once the last sound has ended).
    void AddDueCheck(std::function<std::int64_t()> fn) { dueChecks_.push_back(std::move(fn)); }

    Scheduler& GetScheduler() { return scheduler_; }
    Scheduler::Clocks Clocks() const { return {gameMicros_, realMicros_, frame_}; }

    EngineServices services;

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Runs fn, logging an escaping exception as "Exception" instead of ending the frame.
    /// `what` names the callback (with the component's type when there is one).
    template <class F>
    static void Guard(const Component* c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }
    static void ReportException(const Component* c, const char* what, const char* message);

private:
    friend class SceneObject;
    friend class Component;
    friend class RealTimeComponent;

    void QueueStart(Component& c);
    void RunStarts();
    /// Something changed that can change which components update or their order: an object
    /// added, moved, activated or deactivated, a component added, started, enabled, disabled
    /// or destroyed. The next pass collects its list again.
    void TreeChanged() { updateListStale_ = true; }
    void CollectUpdates(SceneObject& o);
    void RunUpdates();
    /// Takes a component about to be freed out of the running update pass.
    void ForgetInPass(Component* c);
    void RunHooks(FramePhase phase);
    /// Moves both clocks and the frame count on by one frame of `realDeltaMicros`.
    void Advance(std::int64_t realDeltaMicros);
    std::int64_t GameDelta(std::int64_t realDeltaMicros) const;
    /// The real step of fixed frame k: frame k ends at floor(k * 1e6 / 60).
    static std::int64_t FixedDelta(std::int64_t k) { return k * 1000000 / 60 - (k - 1) * 1000000 / 60; }
    struct Upcoming {
        std::int64_t gameMicros;
        std::int64_t realMicros;
    };
    /// What NextDue says, on the clock each thing counts on (both kDueNow for "the next frame").
    Upcoming NextWork();
    /// How many of the next `frames` fixed frames have nothing due, with the clocks' own sums;
    /// with `skip`, the clocks move on over them.
    std::int64_t IdleFramesAhead(std::int64_t frames, std::int64_t untilRealMicros, bool skip = false);
    void RunRealTimePass();
    void DestroyNow(SceneObject& o);

    std::unique_ptr<SceneObject> sceneRoot_;
    std::unique_ptr<SceneObject> persistentRoot_;
    std::vector<std::unique_ptr<SceneObject>> retiredRoots_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<Component>> startQueue_;
    // The components that update, in tree order: collected again only after the tree has
    // changed, so that a frame of a still tree neither walks it nor allocates. Plain
    // pointers: only Flush frees components, and any it frees makes the list stale (and is
    // taken out of a running pass).
    std::vector<Component*> updateList_;
    bool updateListStale_ = true;
    bool updating_ = false;
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks_;
    std::vector<std::function<std::int64_t()>> dueChecks_;
    Scheduler scheduler_;
    std::vector<Ref<RealTimeComponent>> realTimePass_;
    Engine* previous_ = nullptr;

    std::int64_t gameMicros_ = 0;
    std::int64_t realMicros_ = 0;
    std::int64_t fixedFrames_ = 0;
    std::int64_t frame_ = 0;
    float deltaTime_ = 0;
    float realDeltaTime_ = 0;
    float timeScale_ = 1;
    bool quitRequested_ = false;
};

}  // namespace bv
