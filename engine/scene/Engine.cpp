#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/RealTimeComponent.h"

namespace bv {

namespace {
Engine* g_current = nullptr;
}

// Remembers the engine that was current, so engines nest: they must be destroyed in the reverse
// order of their creation for the right one to become current again.
Engine::Engine()
    : sceneRoot_(std::make_unique<SceneObject>(*this, "<scene>")),
      persistentRoot_(std::make_unique<SceneObject>(*this, "<persistent>")),
      previous_(g_current) {
    sceneRoot_->RefreshActivity();
    persistentRoot_->RefreshActivity();
    g_current = this;
}

Engine::~Engine() {
    // Tear the tree down with the lifecycle calls so that components can let go of services.
    Destroy(*sceneRoot_);
    Destroy(*persistentRoot_);
    Flush();
    // Restored only after Flush, so that OnDisable and OnDestroy can still reach this engine
    // through Current().
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    return (parent ? *parent : *sceneRoot_).CreateChild(std::move(name));
}

void Engine::Destroy(SceneObject& o) {
    if (o.pendingDestroy_) return;
    o.MarkPendingDestroy();
    destroyQueue_.emplace_back(o);
}

void Engine::Destroy(Component& c) {
    if (c.PendingDestroy()) return;
    c.destroyQueued_ = true;
    TreeChanged();
    scheduler_.Cancel(c);  // its calls end now, not at the end of the frame
    componentDestroyQueue_.emplace_back(c);
}

void Engine::ReplaceScene(const std::function<void(SceneObject& root)>& build) {
    Destroy(*sceneRoot_);
    retiredRoots_.push_back(std::move(sceneRoot_));
    TreeChanged();
    sceneRoot_ = std::make_unique<SceneObject>(*this, "<scene>");
    sceneRoot_->RefreshActivity();
    build(*sceneRoot_);
}

void Engine::VisitLive(const std::function<bool(SceneObject&)>& fn) {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // True here skips this subtree and lets the walk go on; false would end the whole search.
        if (o.pendingDestroy_ || !o.activeInHierarchy_) return true;
        if (!fn(o)) return false;
        // Indexed, with the size read each time, because fn may add children and so reallocate the
        // vector.
        for (size_t i = 0; i < o.children_.size(); ++i)
            if (!walk(*o.children_[i])) return false;
        return true;
    };
    // Starts at the children, so fn never receives the roots themselves and Find cannot return
    // them.
    for (SceneObject* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        for (size_t i = 0; i < root->children_.size(); ++i)
            if (!walk(*root->children_[i])) return;
    }
}

SceneObject* Engine::Find(std::string_view name) {
    SceneObject* found = nullptr;
    VisitLive([&](SceneObject& o) {
        if (o.name == name) found = &o;
        return found == nullptr;
    });
    return found;
}

void Engine::AddHook(FramePhase phase, std::function<void()> fn) { hooks_.emplace_back(phase, std::move(fn)); }

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == phase) Guard(nullptr, "frame hook", hooks_[i].second);
}

void Engine::QueueStart(Component& c) {
    c.startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Engine::RunStarts() {
    // Components queued while these run start on the next frame.
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->IsLive()) continue;
        c->started_ = true;
        TreeChanged();
        Guard(c, "Start", [c] { c->Start(); });
    }
}

void Engine::CollectUpdates(SceneObject& o) {
    if (o.pendingDestroy_ || !o.activeInHierarchy_) return;
    for (auto& c : o.components_)
        if (c->started_ && c->IsLive() && c->HasUpdate()) updateList_.push_back(c.get());
    for (auto& child : o.children_) CollectUpdates(*child);
}

void Engine::RunUpdates() {
    // The pass is the components live as it begins, in tree order, each asked again at its
    // turn: an update that moves, adds or destroys objects cannot make the pass skip or
    // repeat one, and one destroyed earlier in the pass is not updated. Components that
    // come alive during the pass wait for the next frame. The list is not collected again
    // while the pass runs, however the tree changes: that waits for the next pass.
    if (updateListStale_) {
        updateListStale_ = false;
        updateList_.clear();
        CollectUpdates(*sceneRoot_);
        CollectUpdates(*persistentRoot_);
    }
    updating_ = true;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c && c->IsLive()) Guard(c, "Update", [&] { c->Update(deltaTime_); });
    }
    updating_ = false;
}

void Engine::ForgetInPass(Component* c) {
    // An update that flushes the destroy queue itself must not leave the pass a freed pointer.
    // Outside a pass the list is stale already and is collected again before it is used.
    TreeChanged();
    if (updating_) std::replace(updateList_.begin(), updateList_.end(), c, static_cast<Component*>(nullptr));
}

void Engine::RunRealTimePass() {
    auto& list = realTimePass_;
    // Rounds because the float may hold slightly less than the true step: 16667 microseconds could
    // come back as 16666.9995, which plain truncation would make 16666.
    const std::int64_t delta = static_cast<std::int64_t>(static_cast<double>(realDeltaTime_) * 1e6 + 0.5);
    // Components that join during the pass (a tween started by a finished callback) run from
    // the next pass.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        RealTimeComponent* c = list[i].Get();
        if (!c) continue;
        if (!c->IsLive()) {
            c->inRealTimePass_ = false;
            // The slot is emptied, not erased, to keep the indices valid. With the flag cleared
            // the component may join again during this pass, and the empty slot ensures it is
            // listed only once.
            list[i] = nullptr;
            continue;
        }
        Guard(c, "tween", [&] { c->TickRealTime(delta); });
    }
    std::erase_if(list, [](const Ref<RealTimeComponent>& r) {
        // Catches components that stopped being live during the pass, after their turn.
        RealTimeComponent* c = r.Get();
        if (c && !c->IsLive()) c->inRealTimePass_ = false;
        return !c || !c->IsLive();
    });
}

std::int64_t Engine::GameDelta(std::int64_t realDeltaMicros) const {
    return timeScale_ == 1.0f ? realDeltaMicros
                              : static_cast<std::int64_t>(static_cast<double>(realDeltaMicros) * timeScale_ + 0.5);
}

void Engine::Advance(std::int64_t realDeltaMicros) {
    ++frame_;
    realMicros_ += realDeltaMicros;
    const std::int64_t gameDelta = GameDelta(realDeltaMicros);
    gameMicros_ += gameDelta;
    deltaTime_ = static_cast<float>(static_cast<double>(gameDelta) / 1e6);
    realDeltaTime_ = static_cast<float>(static_cast<double>(realDeltaMicros) / 1e6);
}

Engine::Upcoming Engine::NextWork() {
    constexpr Upcoming now{kDueNow, kDueNow};
    if (!startQueue_.empty() || !destroyQueue_.empty() || !componentDestroyQueue_.empty()) return now;
    const Scheduler::Due scheduled = scheduler_.NextDue();
    Upcoming due{scheduled.gameMicros, scheduled.realMicros};
    if (due.realMicros == kDueNow) return now;
    for (const Ref<RealTimeComponent>& r : realTimePass_) {
        const RealTimeComponent* c = r.Get();
        if (!c || !c->IsLive()) continue;
        const std::int64_t at = c->TickDue();
        if (at == kDueNow) return now;
        due.realMicros = std::min(due.realMicros, at);
    }
    // The list the next update pass will run.
    if (updateListStale_) {
        updateListStale_ = false;
        updateList_.clear();
        CollectUpdates(*sceneRoot_);
        CollectUpdates(*persistentRoot_);
    }
    for (const auto& check : dueChecks_) {
        const std::int64_t at = check();
        if (at == kDueNow) return now;
        due.realMicros = std::min(due.realMicros, at);
    }
    for (const Component* c : updateList_) {
        if (!c || !c->IsLive()) continue;
        const std::int64_t at = c->UpdateDue();
        if (at == kDueNow) return now;
        due.realMicros = std::min(due.realMicros, at);
    }
    return due;
}

std::int64_t Engine::NextDue() {
    const Upcoming due = NextWork();
    if (due.realMicros == kDueNow) return kDueNow;
    std::int64_t at = due.realMicros;
    if (due.gameMicros != kDueNever && timeScale_ > 0) {
        // The real time by which the game clock has come that far, rounded up.
        const double ahead = static_cast<double>(due.gameMicros - gameMicros_) / timeScale_;
        at = std::min(at, realMicros_ + std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(ahead))));
    }
    return at;
}

std::int64_t Engine::SkipIdleFrames(std::int64_t frames, std::int64_t untilRealMicros) {
    return IdleFramesAhead(frames, untilRealMicros, true);
}

std::int64_t Engine::IdleFramesAhead(std::int64_t frames, std::int64_t untilRealMicros, bool skip) {
    if (frames <= 0) return 0;
    const Upcoming due = NextWork();
    if (due.realMicros == kDueNow) return 0;
    const std::int64_t realLimit = std::min(due.realMicros, untilRealMicros);
    // Frame by frame, with the very sums a stepped frame makes, so that the clocks end where
    // stepping would have left them.
    const std::int64_t from = realMicros_;
    std::int64_t fixed = fixedFrames_, real = realMicros_, game = gameMicros_, idle = 0;
    for (; idle < frames; ++idle) {
        const std::int64_t delta = FixedDelta(fixed + 1);
        if (real + delta >= realLimit || game + GameDelta(delta) >= due.gameMicros) break;
        ++fixed;
        real += delta;
        game += GameDelta(delta);
        if (skip) {
            ++fixedFrames_;
            Advance(delta);
        }
    }
    // What ticks on the real clock without changing anything keeps its count of the time.
    if (skip && idle > 0)
        for (const Ref<RealTimeComponent>& r : realTimePass_)
            if (RealTimeComponent* c = r.Get(); c && c->IsLive()) c->SkipRealTime(realMicros_ - from);
    return idle;
}

void Engine::Step(std::int64_t realDeltaMicros) {
    if (realDeltaMicros < 0) realDeltaMicros = 0;
    Advance(realDeltaMicros);

    RunHooks(FramePhase::Input);
    RunStarts();
    RunUpdates();
    RunHooks(FramePhase::LateUpdate);
    scheduler_.Run(Clocks());
    RunRealTimePass();
    RunHooks(FramePhase::Tweens);
    Flush();
    RunHooks(FramePhase::Draw);
}

void Engine::StepFixed() {
    // Whole microseconds that add up exactly: frame k ends at floor(k * 1e6 / 60).
    ++fixedFrames_;
    Step(FixedDelta(fixedFrames_));
}

void Engine::DestroyNow(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        if (c.live_) {
            // Cleared first, so IsLive is already false inside OnDisable.
            c.live_ = false;
            Guard(&c, "OnDisable", [&] { c.OnDisable(); });
        }
        // A component that never had its Awake gets no OnDestroy either.
        if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
        c.destroyed_ = true;
        // Comes after the callbacks, to drop timers or routines they may have added.
        scheduler_.Cancel(c);
        ForgetInPass(&c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) DestroyNow(*o.children_[i]);
}

void Engine::Flush() {
    // Repeats because OnDisable and OnDestroy may queue more; each round swaps the queues out, so
    // those additions cannot disturb the loop over the batch.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || c->destroyed_) continue;
            if (c->live_) {
                c->live_ = false;
                Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->destroyed_ = true;
            scheduler_.Cancel(*c);
            ForgetInPass(c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& ref : objs) {
            SceneObject* o = ref.Get();
            // Empty when an ancestor earlier in the batch was freed and took this object with it.
            if (!o) continue;
            DestroyNow(*o);
            if (SceneObject* p = o->parent_) {
                std::erase_if(p->children_, [o](auto& c) { return c.get() == o; });
            } else {
                // An object without a parent is a root. The engine's two current roots are not in
                // this list, so at shutdown they get their calls here but are freed with the
                // engine's members.
                std::erase_if(retiredRoots_, [o](auto& r) { return r.get() == o; });
            }
        }
    }
}

void Engine::ReportException(const Component* c, const char* what, const char* message) {
    // Gives "at Door.Start" for a component type named Door, or "at frame hook" without one.
    std::string where = c ? c->Type().name + "." + what : std::string(what);
    Log::Write(LogKind::Exception, message, "at " + where);
}

}  // namespace bv
