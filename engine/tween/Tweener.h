#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventDelegate.h"

namespace bv {

class Engine;

enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

/// A tween on the real-time clock: the value follows from + (to - from) * f with
/// f = min((elapsed - delay) / duration, 1) (looped or mirrored by its style). Enabling the
/// component runs it; a once-tween writes its end value exactly, disables itself and then
/// runs its finished callbacks, once.
class Tweener : public Component {
public:
    static constexpr const char* TypeName = "Tweener";

    float duration = 1.0f;
    float delay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    /// Handlers wired in data files, run when a once-tween finishes.
    std::vector<EventDelegate> onFinished;
    /// Callbacks set by code; they run after onFinished, once per finish.
    std::vector<std::function<void()>> finishedCallbacks;

    /// Restarts from the beginning on the next tween pass and enables the tween.
    void PlayFromStart();
    /// 0..1 along from→to as last applied.
    float Factor() const { return factor_; }
    /// Seconds of real time this tween has run since it was (re)started.
    double ElapsedSeconds() const { return static_cast<double>(elapsedMicros_) / 1e6; }

    /// The engine's tween pass.
    static void RunAll(Engine& engine);

    template <class D>
    static void DescribeTween(TypeBuilder<D>& b) {
        b.Field("duration", &Tweener::duration)
            .Field("delay", &Tweener::delay)
            .Field("style", &Tweener::style)
            .Field("onFinished", &Tweener::onFinished);
    }

protected:
    /// Writes the value at fraction t (0 = from, 1 = to).
    virtual void Apply(float t) = 0;
    void OnEnable() override;

private:
    void Tick(std::int64_t realDeltaMicros);

    std::int64_t elapsedMicros_ = 0;
    bool fresh_ = true;
    bool registered_ = false;
    float factor_ = 0;
};

/// Position, scale and rotation tweens of the object's local values.
class TweenPosition : public Behaviour<TweenPosition, Tweener> {
public:
    static constexpr const char* TypeName = "TweenPosition";
    Vec3 from, to;
    static void Describe(TypeBuilder<TweenPosition>& b) {
        DescribeTween(b);
        b.Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
    }
    /// Tweens the object's position from where it is to `target`.
    static TweenPosition& Begin(SceneObject& o, float duration, Vec3 target);

protected:
    void Apply(float t) override;
};

class TweenScale : public Behaviour<TweenScale, Tweener> {
public:
    static constexpr const char* TypeName = "TweenScale";
    Vec3 from = Vec3::One(), to = Vec3::One();
    static void Describe(TypeBuilder<TweenScale>& b) {
        DescribeTween(b);
        b.Field("from", &TweenScale::from).Field("to", &TweenScale::to);
    }
    static TweenScale& Begin(SceneObject& o, float duration, Vec3 target);

protected:
    void Apply(float t) override;
};

class TweenRotation : public Behaviour<TweenRotation, Tweener> {
public:
    static constexpr const char* TypeName = "TweenRotation";
    Vec3 from, to;  // degrees
    static void Describe(TypeBuilder<TweenRotation>& b) {
        DescribeTween(b);
        b.Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
    }
    static TweenRotation& Begin(SceneObject& o, float duration, Vec3 target);

protected:
    void Apply(float t) override;
};

/// Colour (red, green, blue) and alpha tweens of the object's widget.
class TweenColor : public Behaviour<TweenColor, Tweener> {
public:
    static constexpr const char* TypeName = "TweenColor";
    Color from, to;
    static void Describe(TypeBuilder<TweenColor>& b) {
        DescribeTween(b);
        b.Field("from", &TweenColor::from).Field("to", &TweenColor::to);
    }
    static TweenColor& Begin(SceneObject& o, float duration, Color target);

protected:
    void Apply(float t) override;
};

class TweenAlpha : public Behaviour<TweenAlpha, Tweener> {
public:
    static constexpr const char* TypeName = "TweenAlpha";
    float from = 1, to = 1;
    static void Describe(TypeBuilder<TweenAlpha>& b) {
        DescribeTween(b);
        b.Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
    }
    static TweenAlpha& Begin(SceneObject& o, float duration, float target);

protected:
    void Apply(float t) override;
};

}  // namespace bv
