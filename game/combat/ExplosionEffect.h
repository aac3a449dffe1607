#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/Widget.h"

namespace bv {

/// A one-shot burst where a flying die strikes: it swells and fades out, then removes its own
/// object (nothing else in the game does).
class ExplosionEffect : public Behaviour<ExplosionEffect> {
public:
    static constexpr const char* TypeName = "ExplosionEffect";
    static void Describe(TypeBuilder<ExplosionEffect>& b) {
        b.Field("duration", &ExplosionEffect::duration, kSecondsRange)
            .Field("growth", &ExplosionEffect::growth, Range{-100, 100})
            .DumpOnly("elapsed", [](const ExplosionEffect& e) { return e.elapsed_; });
    }

    /// Seconds from the strike to the end of the burst.
    float duration = 0.35f;
    /// How much larger than its placed size the burst ends, as a fraction.
    float growth = 0.45f;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void Show(float t);

    Vec3 baseScale_;
    Ref<Widget> widget_;  // what fades, found at the start
    float elapsed_ = 0;
};

}  // namespace bv
