/*
 * Advances tweens by real time and writes their values to scene objects and widgets. A tick turns
 * elapsed microseconds into a fraction, which Apply maps to a value; a finished once-tween then
 * disables itself and runs its handlers. PrepareTween readies a new or existing tween, whose
 * caller sets the end values before PlayFromStart.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Widget.h"

namespace bv {

void Tweener::PlayFromStart() {
    elapsedMicros_ = 0;
    fresh_ = true;
    if (Enabled()) {
        JoinRealTimePass();  // again, if the pass dropped it
    } else {
        SetEnabled(true);
    }
}

std::int64_t Tweener::TickDue() const {
    // Ticks stay due until the delay has passed, because the tick that passes it writes the
    // resting value.
    const bool held = motion && style != TweenStyle::Once && Presentation::ReducedMotion();
    return held && !fresh_ && elapsedMicros_ >= ToMicros(delay) ? kDueNever : kDueNow;
}

void Tweener::TickRealTime(std::int64_t realDeltaMicros) {
    // The frame that starts a tween shows its start value; time counts from there.
    if (fresh_) {
        fresh_ = false;
    } else {
        elapsedMicros_ += realDeltaMicros;
    }
    const std::int64_t delayMicros = ToMicros(delay);
    const std::int64_t durMicros = ToMicros(duration);
    const std::int64_t run = elapsedMicros_ - delayMicros;
    if (run < 0) return;  // still waiting out its delay

    // Keeps the divisions and the remainder below from dividing by zero.
    if (durMicros <= 0) {
        factor_ = 1;
    } else if (style == TweenStyle::Once) {
        factor_ = run >= durMicros ? 1.0f : static_cast<float>(static_cast<double>(run) / static_cast<double>(durMicros));
    } else {
        // With a duration of 2 s and a run of 2.5 s, ping-pong gives f = 1.25, mirrored to 0.75; a
        // loop gives 0.25.
        const std::int64_t phase = run % (style == TweenStyle::PingPong ? 2 * durMicros : durMicros);
        double f = static_cast<double>(phase) / static_cast<double>(durMicros);
        if (f > 1.0) f = 2.0 - f;
        factor_ = static_cast<float>(f);
    }
    if (!motion || !Presentation::ReducedMotion()) {
        Apply(factor_);
    } else {
        Apply(style == TweenStyle::Once ? 1.0f : 0.5f);
    }

    if (style == TweenStyle::Once && (durMicros <= 0 || run >= durMicros)) {
        // Disabled before the handlers run, so that one calling PlayFromStart leaves the tween
        // enabled.
        SetEnabled(false);
        FireAll(onFinished);
        // A callback may change finishedCallbacks, which would invalidate iterators into it, so
        // the loop walks a copy.
        auto callbacks = finishedCallbacks;
        for (auto& cb : callbacks) cb();
    }
}

Tweener& detail::PrepareTween(SceneObject& o, float duration, Tweener* existing, std::unique_ptr<Tweener> fresh) {
    Tweener* t = existing;
    if (!t) {
        // Added disabled so that it starts from the values its caller sets, not from defaults.
        fresh->SetEnabled(false);
        t = &static_cast<Tweener&>(o.AddComponent(std::move(fresh)));
    }
    // An existing tween keeps its motion flag, handlers and callbacks.
    t->duration = duration;
    t->delay = 0;
    t->style = TweenStyle::Once;
    return *t;
}

Vec3 TweenPosition::Read(const SceneObject& o) { return o.localPosition; }
void TweenPosition::Write(SceneObject& o, Vec3 v) { o.localPosition = v; }
Vec3 TweenScale::Read(const SceneObject& o) { return o.localScale; }
void TweenScale::Write(SceneObject& o, Vec3 v) { o.localScale = v; }
Vec3 TweenRotation::Read(const SceneObject& o) { return o.localRotation; }
void TweenRotation::Write(SceneObject& o, Vec3 v) { o.localRotation = v; }

Widget* WidgetTarget::Get(SceneObject& o) {
    if (!found_) {
        // Set even when no widget turns up, so the lookup is not repeated; a widget added later
        // goes unnoticed.
        found_ = true;
        widget_ = o.GetComponent<Widget>();
    }
    return widget_.Get();
}

Color TweenColor::Read(const SceneObject& o) {
    auto* w = o.GetComponent<Widget>();
    return w ? w->color : Color{};
}
void TweenColor::Set(Color v) {
    // The widget keeps its own alpha, whatever the tween's colours hold.
    if (Widget* w = target_.Get(Object())) w->color = {v.r, v.g, v.b, w->color.a};
}
float TweenAlpha::Read(const SceneObject& o) {
    auto* w = o.GetComponent<Widget>();
    return w ? w->Alpha() : 1.0f;
}
void TweenAlpha::Set(float v) {
    if (Widget* w = target_.Get(Object())) w->SetAlpha(v);
}

}  // namespace bv
