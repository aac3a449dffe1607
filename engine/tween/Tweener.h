#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/EventDelegate.h"
#include "engine/scene/RealTimeComponent.h"
#include "engine/scene/SceneObject.h"

namespace bv {

enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

template <>
struct EnumNames<TweenStyle> {
    static constexpr std::array<const char*, 3> names{"once", "loop", "pingPong"};
};

/// A tween on the real-time clock: the value follows from + (to - from) * f with
/// f = min((elapsed - delay) / duration, 1) (looped or mirrored by its style). Enabling the
/// component runs it; a once-tween writes its end value exactly, disables itself and then
/// runs its finished callbacks, once.
///
/// A tween that moves, turns or zooms its object is `motion`: while the player asks for
/// reduced motion it skips the travel and keeps its timing, a once-tween standing at its end
/// value from its first pass (and finishing when it would have), a repeating one resting in
/// the middle of its swing. Position, scale and rotation tweens are motion unless their data
/// or their caller says otherwise; colour and alpha tweens are fades and always run.
class Tweener : public RealTimeComponent {
public:
    static constexpr const char* TypeName = "Tweener";

    float duration = 1.0f;
    float delay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    bool motion = false;
    /// Handlers wired in data files, run when a once-tween finishes.
    std::vector<EventDelegate> onFinished;
    /// Callbacks set by code; they run after onFinished, once per finish.
    std::vector<std::function<void()>> finishedCallbacks;

    /// Restarts from the beginning on the next tween pass and enables the tween.
    void PlayFromStart();
    /// 0..1 along from→to by its clock (a motion tween held still under reduced motion counts on).
    float Factor() const { return factor_; }
    /// Seconds of real time this tween has run since it was (re)started.
    double ElapsedSeconds() const { return static_cast<double>(elapsedMicros_) / 1e6; }

    template <class D>
    static void DescribeTween(TypeBuilder<D>& b) {
        b.Field("duration", &Tweener::duration, kSecondsRange)
            .Field("delay", &Tweener::delay, kSecondsRange)
            .Field("style", &Tweener::style)
            .Field("motion", &Tweener::motion)
            .Field("onFinished", &Tweener::onFinished);
    }

protected:
    /// Writes the value at fraction t (0 = from, 1 = to).
    virtual void Apply(float t) = 0;
    void TickRealTime(std::int64_t realDeltaMicros) override;
    /// A repeating motion tween held still under reduced motion writes the same value in
    /// every tick once it has begun: its frames may go by, its clock counting on.
    std::int64_t TickDue() const override;
    void SkipRealTime(std::int64_t realMicros) override {
        if (!fresh_) elapsedMicros_ += realMicros;
    }

private:

    std::int64_t elapsedMicros_ = 0;
    bool fresh_ = true;
    float factor_ = 0;
};

namespace detail {
Tweener& PrepareTween(SceneObject& o, float duration, Tweener* existing, std::unique_ptr<Tweener> fresh);
}

/// A tween of one value of type T; D supplies how the value is read from and written to
/// its object (static Read, and static Write or a member Set).
template <class D, class T>
class ValueTween : public Behaviour<D, Tweener> {
public:
    T from{}, to{};

    static void Describe(TypeBuilder<D>& b) {
        Tweener::DescribeTween(b);
        b.Field("from", &ValueTween::from, kPlaceRange).Field("to", &ValueTween::to, kPlaceRange);
    }
    /// Tweens the object's value from what it is now to `target`.
    static D& Begin(SceneObject& o, float duration, T target) {
        auto& t = static_cast<D&>(detail::PrepareTween(o, duration, o.GetComponent<D>(), std::make_unique<D>()));
        t.from = D::Read(o);
        t.to = target;
        t.PlayFromStart();
        return t;
    }

protected:
    void Apply(float f) override { static_cast<D&>(*this).Set(Lerp(from, to, f)); }
    /// Writes a value each tween pass; a type that reaches a component overrides it with one
    /// that keeps the component, so that a running tween looks nothing up.
    void Set(T v) { D::Write(this->Object(), v); }
};

class Widget;

/// What colour and alpha tweens write to: the object's widget, found on the first write.
class WidgetTarget {
public:
    Widget* Get(SceneObject& o);

private:
    Ref<Widget> widget_;
    bool found_ = false;
};

/// Position, scale and rotation (degrees) tweens of the object's local values.
class TweenPosition : public ValueTween<TweenPosition, Vec3> {
public:
    static constexpr const char* TypeName = "TweenPosition";
    TweenPosition() { motion = true; }
    static Vec3 Read(const SceneObject& o);
    static void Write(SceneObject& o, Vec3 v);
};

class TweenScale : public ValueTween<TweenScale, Vec3> {
public:
    static constexpr const char* TypeName = "TweenScale";
    TweenScale() {
        from = to = Vec3::One();
        motion = true;
    }
    static Vec3 Read(const SceneObject& o);
    static void Write(SceneObject& o, Vec3 v);
};

class TweenRotation : public ValueTween<TweenRotation, Vec3> {
public:
    static constexpr const char* TypeName = "TweenRotation";
    TweenRotation() { motion = true; }
    static Vec3 Read(const SceneObject& o);
    static void Write(SceneObject& o, Vec3 v);
};

/// Colour (red, green, blue only) and alpha tweens of the object's widget.
class TweenColor : public ValueTween<TweenColor, Color> {
public:
    static constexpr const char* TypeName = "TweenColor";
    static Color Read(const SceneObject& o);
    void Set(Color v);

private:
    WidgetTarget target_;
};

class TweenAlpha : public ValueTween<TweenAlpha, float> {
public:
    static constexpr const char* TypeName = "TweenAlpha";
    TweenAlpha() { from = to = 1.0f; }
    static float Read(const SceneObject& o);
    void Set(float v);

private:
    WidgetTarget target_;
};

}  // namespace bv
