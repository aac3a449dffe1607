/*
 * Turns a component's delays into absolute game-clock times and registers its timers and routines
 * with the engine's scheduler under the component itself, which is how they are found again to
 * cancel. The engine is reached through the owner, so scheduling needs an owning object first.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace bv {

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Without an owner only the flag changes.
    enabled_ = enabled;
    if (owner_) owner_->RefreshComponent(*this);
}

void Component::Invoke(std::function<void()> fn, float delay) { Invoke(std::move(fn), delay, nullptr); }

void Component::Invoke(std::function<void()> fn, float delay, const void* key) {
    auto& e = GetEngine();
    e.GetScheduler().AddTimer(*this, std::move(fn), e.GameMicros() + ToMicros(delay), 0, key);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    InvokeRepeating(std::move(fn), delay, period, nullptr);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period, const void* key) {
    auto& e = GetEngine();
    std::int64_t p = ToMicros(period);
    // A period of 0 or less becomes 1 microsecond, because 0 is what Invoke passes for a one-time
    // call.
    e.GetScheduler().AddTimer(*this, std::move(fn), e.GameMicros() + ToMicros(delay), p > 0 ? p : 1, key);
}

void Component::CancelInvoke() { GetEngine().GetScheduler().CancelTimers(*this); }
void Component::CancelInvoke(const void* key) { GetEngine().GetScheduler().CancelTimers(*this, key); }
bool Component::IsInvoking(const void* key) const { return GetEngine().GetScheduler().HasTimer(*this, key); }

void Component::StartRoutine(Routine routine) {
    // Destroying a component cancels its scheduled work at once; a routine accepted afterwards
    // would escape that cancel.
    if (!routine.Valid() || PendingDestroy()) return;
    auto& e = GetEngine();
    e.GetScheduler().AddRoutine(*this, std::move(routine), e.Clocks());
}

void Component::StopAllRoutines() { GetEngine().GetScheduler().CancelRoutines(*this); }

bool Component::CallHandler(std::string_view name) {
    const HandlerInfo* h = Type().FindHandler(name);
    if (!h || PendingDestroy()) return false;
    Engine::Guard(this, "handler", [&] { h->call(*this); });
    // Also true when the handler threw, since Guard logs the exception and returns.
    return true;
}

}  // namespace bv
