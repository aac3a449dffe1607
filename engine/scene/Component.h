#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Due.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

namespace bv {

class Engine;
class SceneObject;

namespace detail {
/// The class of a member function `void C::f()`.
template <auto Fn>
struct MemberClass;
template <class C, void (C::*Fn)()>
struct MemberClass<Fn> {
    using type = C;
};
/// One address per member function: the key that finds its timers again.
template <auto Fn>
inline constexpr char kTimerKey = 0;
}  // namespace detail

/// Behaviour attached to a scene object. The engine calls, in this order and each at most once
/// per transition: Awake (when the object first becomes active), OnEnable, Start (before the
/// first Update, on the next frame pass), Update every frame, OnDisable, OnDestroy.
/// Overrides never call the base class.
class Component : public Trackable {
public:
    ~Component() override = default;

    virtual const TypeInfo& Type() const = 0;

    SceneObject& Object() const { return *owner_; }
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not waiting to be destroyed.
    bool IsLive() const { return live_ && !PendingDestroy(); }
    /// Destroy was asked for this component or its object: from that moment the engine makes
    /// no more calls to it (updates, timers, routines, tweens, handlers) until the end of the
    /// frame, when it is disabled and destroyed.
    bool PendingDestroy() const { return destroyQueued_ || destroyed_ || objectGoing_; }
    bool Started() const { return started_; }

    // ---- scheduling: everything here belongs to this component and ends with it ----
    /// Calls fn once after `delay` game seconds.
    void Invoke(std::function<void()> fn, float delay);
    /// Calls this component's member function Fn once after `delay` game seconds:
    /// Invoke<&GameLayer::ShowPopupGameOver>(0.5f). CancelInvoke<Fn> and IsInvoking<Fn> know it.
    template <auto Fn>
    void Invoke(float delay) {
        Invoke(CallOf<Fn>(), delay, &detail::kTimerKey<Fn>);
    }
    /// Calls fn after `delay`, then every `period` game seconds, on a fixed phase. A frame
    /// longer than a period makes one call, not one per missed period: the tumbling and
    /// blinking that repeat want the latest frame, not a burst of stale ones.
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    template <auto Fn>
    void InvokeRepeating(float delay, float period) {
        InvokeRepeating(CallOf<Fn>(), delay, period, &detail::kTimerKey<Fn>);
    }
    void CancelInvoke();
    /// Cancels the calls of Fn that Invoke<Fn> and InvokeRepeating<Fn> set up.
    template <auto Fn>
    void CancelInvoke() {
        CancelInvoke(&detail::kTimerKey<Fn>);
    }
    template <auto Fn>
    bool IsInvoking() const {
        return IsInvoking(&detail::kTimerKey<Fn>);
    }
    /// Runs the routine's first step now; later steps run in the frame's routine pass.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls one of this component's declared handlers by the name a data file gives; false
    /// when there is none or the component is waiting to be destroyed.
    bool CallHandler(std::string_view name);

    /// When this component's Update next changes something of its own accord, on the real
    /// clock (see Due.h): kDueNow while it counts time itself (a count-up, a fade it runs, a
    /// delay it keeps); a later time when it waits for one (a sound's end); kDueNever when it
    /// only follows what other things change (input, the layout, a state it mirrors), so that
    /// frames in which nothing else happens may go by without it. A type that does not say
    /// keeps the loop stepping.
    virtual std::int64_t UpdateDue() const { return kDueNow; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;

    template <auto Fn>
    std::function<void()> CallOf() {
        using C = typename detail::MemberClass<Fn>::type;
        static_assert(std::is_base_of_v<Component, C>, "a member function of a component");
        return [self = static_cast<C*>(this)] { (self->*Fn)(); };
    }
    void Invoke(std::function<void()> fn, float delay, const void* key);
    void InvokeRepeating(std::function<void()> fn, float delay, float period, const void* key);
    void CancelInvoke(const void* key);
    bool IsInvoking(const void* key) const;

    /// False for a type that keeps the empty Update above: the update pass leaves it out.
    virtual bool HasUpdate() const { return true; }

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    // The object's own mark, copied here when it is set: every update, timer and handler asks,
    // and the answer is then found without going to the object.
    bool objectGoing_ = false;
    bool destroyed_ = false;
};

/// Base for concrete component types: supplies Type() from D::TypeName and D::Describe.
template <class D, class Base = Component>
class Behaviour : public Base {
public:
    const TypeInfo& Type() const override { return TypeOf<D>(); }

private:
    bool HasUpdate() const override {
        // &D::Update can be named from here only when it is Component's own (protected there,
        // reached through D); an Update declared by D or by a base between is some other
        // class's, or out of reach, and either way an override.
        if constexpr (requires { &D::Update; })
            return !std::is_same_v<decltype(&D::Update), void (Component::*)(float)>;
        else
            return true;
    }
};

}  // namespace bv
