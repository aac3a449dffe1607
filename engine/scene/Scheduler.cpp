#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Due.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace bv {

namespace {
// The null test must come first, as the owner may already be deleted. An inactive object counts as
// gone too, so its entries are dropped, not paused.
bool OwnerGone(const Ref<Component>& owner) {
    Component* c = owner.Get();
    return !c || c->PendingDestroy() || !c->Object().ActiveInHierarchy();
}
}  // namespace

void Scheduler::AddTimer(Component& owner, std::function<void()> fn, std::int64_t due, std::int64_t period,
                         const void* key) {
    timers_.push_back({Ref<Component>(owner), &owner, std::move(fn), due, period, key});
}

void Scheduler::AddRoutine(Component& owner, Routine routine, const Clocks& now) {
    RoutineEntry e{Ref<Component>(owner), &owner, std::move(routine)};
    // The first step runs at once, in the caller's frame.
    bool failed = false;
    Engine::Guard(&owner, "routine", [&] {
        try {
            e.routine.Resume();
        } catch (...) {
            // Notes the failure for the code below, then rethrows so that Guard still sees the
            // exception.
            failed = true;
            throw;
        }
    });
    // A routine that ends or throws before its first wait is never stored.
    if (failed || e.routine.Done()) return;
    Arm(e, now);
    routines_.push_back(std::move(e));
}

// Deadlines count from the pass that resumed the routine, not from the previous deadline, so a
// loop of waits drifts with frame length where a periodic timer keeps its phase.
void Scheduler::Arm(RoutineEntry& e, const Clocks& now) {
    const RoutineWait& w = e.routine.Wait();
    e.frameStamp = now.frame;
    switch (w.kind) {
        case RoutineWait::Kind::GameSeconds: e.due = now.gameMicros + ToMicros(w.seconds); break;
        case RoutineWait::Kind::RealSeconds: e.due = now.realMicros + ToMicros(w.seconds); break;
        default: e.due = 0; break;
    }
}

bool Scheduler::Ready(const RoutineEntry& e, const Clocks& now) const {
    switch (e.routine.Wait().kind) {
        case RoutineWait::Kind::GameSeconds: return now.gameMicros >= e.due;
        case RoutineWait::Kind::RealSeconds: return now.realMicros >= e.due;
        // Strictly greater, so a routine that began its wait in frame 10 resumes in frame 11 at
        // the earliest, even if Run comes later in frame 10.
        default: return now.frame > e.frameStamp;  // a plain wait resumes in the next frame
    }
}

void Scheduler::Cancel(const Component& owner) {
    CancelTimers(owner);
    CancelRoutines(owner);
}

void Scheduler::CancelTimers(const Component& owner, const void* key) {
    for (auto& t : timers_)
        if (t.ownerKey == &owner && (!key || t.key == key)) t.dead = true;
    if (!running_) std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void Scheduler::CancelRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.ownerKey == &owner) r.dead = true;
    if (!running_) std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
}

bool Scheduler::HasTimer(const Component& owner, const void* key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.dead && t.ownerKey == &owner && t.key == key; });
}

Scheduler::Due Scheduler::NextDue() const {
    Due due{kDueNever, kDueNever};
    // Dead entries go at the next pass and run nothing; an entry whose owner has gone only
    // makes that pass come a little sooner than it need.
    for (const Timer& t : timers_)
        if (!t.dead) due.gameMicros = std::min(due.gameMicros, t.due);
    for (const RoutineEntry& r : routines_) {
        if (r.dead) continue;
        switch (r.routine.Wait().kind) {
            case RoutineWait::Kind::GameSeconds: due.gameMicros = std::min(due.gameMicros, r.due); break;
            case RoutineWait::Kind::RealSeconds: due.realMicros = std::min(due.realMicros, r.due); break;
            default: return {kDueNow, kDueNow};
        }
    }
    return due;
}

void Scheduler::Run(const Clocks& now) {
    running_ = true;
    // The count is fixed up front, so timers added by a callback wait for the next Run.
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].dead) continue;
        if (OwnerGone(timers_[i].owner)) {
            timers_[i].dead = true;
            continue;
        }
        if (timers_[i].due > now.gameMicros) continue;
        if (timers_[i].period > 0) {
            // Keep the phase: the next call is one period after the one due, not after now;
            // periods that a long frame missed are dropped, not made up.
            std::int64_t& due = timers_[i].due;
            due += timers_[i].period;
            if (due <= now.gameMicros)
                due += ((now.gameMicros - due) / timers_[i].period + 1) * timers_[i].period;
        } else {
            // Marked before the call, so HasTimer already returns false inside a one-shot's own
            // callback.
            timers_[i].dead = true;
        }
        // Move the call out while it runs: it may add timers and grow the vector.
        Component* owner = timers_[i].owner.Get();
        std::function<void()> fn = std::move(timers_[i].fn);
        Engine::Guard(owner, "timer", fn);
        // The callback may have cancelled its own timer; then the function is let go instead of
        // put back. The entry is indexed afresh because the vector may have moved.
        if (!timers_[i].dead) timers_[i].fn = std::move(fn);
    }

    // Taken after the timer loop, so routines started by timers are included.
    const size_t routineCount = routines_.size();
    for (size_t i = 0; i < routineCount; ++i) {
        if (routines_[i].dead) continue;
        if (OwnerGone(routines_[i].owner)) {
            routines_[i].dead = true;
            continue;
        }
        if (!Ready(routines_[i], now)) continue;
        // Move the routine out while it runs: it may start others and grow the vector.
        Routine r = std::move(routines_[i].routine);
        Component* owner = routines_[i].owner.Get();
        bool failed = false;
        Engine::Guard(owner, "routine", [&] {
            try {
                r.Resume();
            } catch (...) {
                failed = true;
                throw;
            }
        });
        RoutineEntry& e = routines_[i];
        // Cancelling from inside the routine only marks the entry. The coroutine is held by the
        // local r, so its frame is destroyed at the end of this turn and not while it is
        // executing.
        if (failed || r.Done() || e.dead) {
            e.dead = true;
            continue;
        }
        e.routine = std::move(r);
        Arm(e, now);
    }
    running_ = false;
    // Both sweeps wait until here because a routine can cancel timers as well.
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
}

}  // namespace bv
