#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class DiceManager;
class Label;
class Monster;
class SceneObject;

/// The damage of a volley (the hits of one stop of the dice) as one figure above the monster
/// that counts up with every hit, "-10", "-20" ... "-180", with a small pop each time, and
/// fades a moment after the hits stop. One figure at one spot never stacks into a number that
/// reads ten times bigger, whatever the dice. It watches the monster's hit points, so combat
/// itself knows nothing of it: hits landing in the same frame simply count together.
///
/// The spot sits just above the monster's head, but never so high that the figure, at its
/// biggest, would reach into the top bar (or the notch strip above it on a notch screen): a
/// tall monster gets the figure over its head instead.
class HitNumbers : public Behaviour<HitNumbers> {
public:
    static constexpr const char* TypeName = "HitNumbers";
    static void Describe(TypeBuilder<HitNumbers>& b) {
        b.Field("Target", &HitNumbers::Target)
            .Field("Dice", &HitNumbers::Dice)
            .Field("KeepBelow", &HitNumbers::KeepBelow)
            .Field("holdSeconds", &HitNumbers::holdSeconds)
            .Field("fadeSeconds", &HitNumbers::fadeSeconds)
            .DumpOnly("volleyDamage", [](const HitNumbers& n) { return n.volleyDamage_; });
    }

    /// The monster whose hits are shown; a sibling of this object, so they share a frame.
    Ref<Monster> Target;
    /// The dice that strike it: each stop of theirs starts a new volley.
    Ref<DiceManager> Dice;
    /// The top bar's objects: the figure stays below every widget under them.
    std::vector<Ref<SceneObject>> KeepBelow;
    /// How long the figure stays in full after the volley's latest hit, then fades.
    float holdSeconds = 0.55f;
    float fadeSeconds = 0.3f;

    /// The size the figure grows to at the peak of its pop.
    static constexpr float PopScale = 1.22f;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Counts while a figure shows; otherwise follows the monster's hit points.
    std::int64_t UpdateDue() const override { return stopped_ || sinceHit_ >= 0 ? kDueNow : kDueNever; }

private:
    void OnDiceStopped() { stopped_ = true; }
    void Count(std::int32_t damage);
    /// The figure's centre for this volley, in this object's space.
    Vec2 Spot() const;
    /// The lowest canvas y that the top bar (and the notch strip) covers.
    float SafeTop() const;
    void Show();

    Ref<Label> figure_;
    std::int32_t lastHp_ = 0;
    std::int32_t volleyDamage_ = 0;
    float sinceHit_ = -1;  // seconds since the volley's latest hit; below 0: nothing shown
    // A stop of the dice not yet taken up: the next update does, as it reads the hit points.
    bool stopped_ = false;
};

}  // namespace bv
