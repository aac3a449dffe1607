#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Signal.h"
#include "engine/spline/BezierSpline.h"
#include "game/combat/Dice.h"
#include "game/combat/Monster.h"
#include "game/state/DiceType.h"

namespace bv {

/// The row of dice on the dice pan: places them, starts and stops their tumbling, and turns
/// every stopped die into its volley of flying dice. It keeps no play state; the monster
/// reports when a roll is over.
class DiceManager : public Behaviour<DiceManager> {
public:
    static constexpr const char* TypeName = "DiceManager";
    static void Describe(TypeBuilder<DiceManager>& b) {
        b.SingleInstance()
            .Field("PathSpline", &DiceManager::PathSpline)
            .Field("DicePan", &DiceManager::DicePan)
            .Field("Target", &DiceManager::Target)
            .Field("Dice", &DiceManager::Dice)
            .DumpOnly("DiceList", [](const DiceManager& m) { return m.DiceList; })
            .DumpOnly("pathResolution", [](const DiceManager& m) { return m.pathResolution; });
    }

    /// Seconds between two launches of one die's volley.
    static constexpr float LaunchInterval = 0.3f;
    /// Scale of a flying die against the die it came from.
    static constexpr float BulletScale = 0.6f;

    /// The one-segment spline that every flight path is built on, one path at a time.
    Ref<BezierSpline> PathSpline;
    /// Parent of the dice and the flying dice; every position here is local to it.
    Ref<SceneObject> DicePan;
    /// What the flying dice aim at and strike.
    Ref<Monster> Target;
    /// Die templates indexed by DiceType.
    std::vector<TemplateRef> Dice;
    /// The dice on the pan, left to right.
    std::vector<Ref<bv::Dice>> DiceList;
    /// Points in every flight path.
    std::int32_t pathResolution = 20;

    /// Adds `count` dice of the kind's template in a row centred on the pan.
    void CreateDice(DiceType type, int count);
    void DestroyDiceAll();
    void OnRoll();
    void OnFinalRoll();

    /// The player stopped the dice (OnFinalRoll): their volleys are about to leave.
    Signal<> onStopped;

    /// Starts the volley of one stopped die: `diceValue` flying dice, one every 0.3 s.
    void AttackBullet(bv::Dice& dice, int diceValue);
    /// Some flying die of the stopped dice is still to leave the pan or still in the air: the
    /// roll is not over yet, whatever the pauses between hits.
    bool VolleyInFlight() const;
    /// One flight path from the die at `startPosition`: pathResolution points on a fresh
    /// random curve that dips below the pan and ends on the monster.
    std::vector<Vec3> GetBulletPathPoints(Vec3 startPosition, bool isLeft);
    void GetBulletPathPoints(Vec3 startPosition, bool isLeft, std::vector<Vec3>& out);

private:
    /// Flying dice that the running launch routines have still to send.
    int launchesDue_ = 0;

    Routine AttackBulletRoutine(Ref<bv::Dice> dice, int diceValue);
    /// A copy of a die as it lies on the pan, under the pan.
    SceneObject& CopyDie(bv::Dice& die);
};

}  // namespace bv
