#pragma once
#include <array>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class Dice;
class DiceManager;
class Label;
class Sprite;

/// The moment the player stops the dice, on an object of the dice pan: each die settles
/// with a short hop and squash, the roll's total damage shows above the board for a moment,
/// and a die that shows six flashes a ring of rays. The dice tell it of the stop, and it moves
/// only the dice on the pan (the flying copies are placed by their flight). Under reduced
/// motion nothing hops, turns or drifts: the total and the rays fade in and out in place.
class RollFlourish : public Behaviour<RollFlourish> {
public:
    static constexpr const char* TypeName = "RollFlourish";
    static void Describe(TypeBuilder<RollFlourish>& b) {
        b.Field("Dice", &RollFlourish::Dice)
            .Field("settleSeconds", &RollFlourish::settleSeconds)
            .Field("totalSeconds", &RollFlourish::totalSeconds)
            .Field("totalY", &RollFlourish::totalY);
    }

    Ref<DiceManager> Dice;
    float settleSeconds = 0.45f;
    float totalSeconds = 1.6f;
    /// Height of the total on the pan, just above the board.
    float totalY = -470;

    static constexpr int MaxDice = 3;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Counts from the stop until the show is over.
    std::int64_t UpdateDue() const override { return stopped_ || age_ >= 0 ? kDueNow : kDueNever; }

private:
    struct Settle {
        Ref<bv::Dice> die;
        Vec3 basePosition;
        Vec3 baseScale;
        Ref<Sprite> burst;
        bool six = false;
    };
    void OnDiceStopped() { stopped_ = true; }
    void OnStop(DiceManager& dice);
    void ShowSettle(float t);
    void ShowTotal(float t);

    std::array<Settle, MaxDice> settles_;
    Ref<Label> total_;
    float totalDrop_ = 0;  // how far below its place the total shows, for its size
    float age_ = -1;  // seconds since the stop; below 0 before the first one
    // A stop of the dice not yet shown: the next update starts the show, in its own frame.
    bool stopped_ = false;
};

}  // namespace bv
