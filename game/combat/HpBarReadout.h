#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class Label;
class Monster;
class Sprite;

/// What the hit-point bar adds for the player, on the bar's object beside HpBar: the hit
/// points left as a figure over the bar, and a pale "recent damage" part behind the fill that
/// holds for a moment after a hit and then drains smoothly down to it. The fill itself stays
/// exactly as HpBar sets it; this only reads it.
class HpBarReadout : public Behaviour<HpBarReadout> {
public:
    static constexpr const char* TypeName = "HpBarReadout";
    static void Describe(TypeBuilder<HpBarReadout>& b) {
        b.Field("Target", &HpBarReadout::Target)
            .Field("holdSeconds", &HpBarReadout::holdSeconds)
            .Field("drainPerSecond", &HpBarReadout::drainPerSecond)
            .DumpOnly("trail", [](const HpBarReadout& r) { return r.trail_; });
    }

    Ref<Monster> Target;
    /// How long the recent damage stays in full after the last hit.
    float holdSeconds = 0.45f;
    /// Slowest drain, in bar fractions per second; larger gaps close faster.
    float drainPerSecond = 0.35f;

    /// The recent-damage part's fill as drawn (never below the bar's own fill).
    float Trail() const { return trail_; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Counts while the trail holds or drains; otherwise follows the bar.
    std::int64_t UpdateDue() const override;

private:
    void OnStruck(int);
    void ShowFigure();

    Ref<Sprite> fill_;
    Ref<Sprite> trailSprite_;
    Ref<Label> figure_;
    float trail_ = 1;
    float lastFill_ = 1;
    float hold_ = 0;
    std::int32_t shownHp_ = -1;
    std::int32_t shownMax_ = -1;
};

}  // namespace bv
