#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "game/services/AceSpriteChanger.h"

namespace bv {

class Monster;

/// The flight of a launched copy of a die: it follows the start of its curve with the speed
/// falling at every point, then dashes at its end point on the monster, faster every frame,
/// and strikes it. Idle on the dice lying on the pan; only the launched copies fly.
class BulletDice : public Behaviour<BulletDice> {
public:
    static constexpr const char* TypeName = "BulletDice";
    static void Describe(TypeBuilder<BulletDice>& b) {
        b.Field("ExplosionFX", &BulletDice::ExplosionFX)
            .DumpOnly("pathPoints", [](const BulletDice& d) { return d.pathPoints; })
            .DumpOnly("pointIndex", [](const BulletDice& d) { return d.pointIndex; })
            .DumpOnly("targetPosition", [](const BulletDice& d) { return d.targetPosition; })
            .DumpOnly("speed", [](const BulletDice& d) { return d.speed; })
            .DumpOnly("rollFrameCount", [](const BulletDice& d) { return d.rollFrameCount; })
            .DumpOnly("isMove", [](const BulletDice& d) { return d.isMove; })
            .DumpOnly("DiceValue", [](const BulletDice& d) { return d.DiceValue; });
    }

    /// Path points followed before the dash: indices 0 to LastFollowedPoint.
    static constexpr int LastFollowedPoint = 4;
    static constexpr float StartSpeed = 1000.0f;
    /// Speed factor at each followed point.
    static constexpr float FollowSlowdown = 0.7f;
    /// Speed factor per frame of the dash.
    static constexpr float DashSpeedup = 1.1f;
    /// A point counts as reached this close.
    static constexpr float ReachDistance = 0.00001f;
    static constexpr float ExplosionScale = 300.0f;

    TemplateRef ExplosionFX;
    std::vector<Vec3> pathPoints;
    std::int32_t pointIndex = 0;
    Vec3 targetPosition;
    /// Scene units per second.
    float speed = StartSpeed;
    std::int32_t rollFrameCount = 0;
    bool isMove = false;
    /// Face of the die this copy came from: the strike tells the monster.
    std::int32_t DiceValue = 0;

    /// Starts the flight on the path (kept by the component, so the flight allocates nothing)
    /// at `target`, which the arrival strikes; without one the die only flies.
    void Attack(std::vector<Vec3> path, int diceValue, Monster* target);
    /// One tumbling frame in the air.
    void Roll();

protected:
    void Awake() override { changer_ = Object().GetComponent<AceSpriteChanger>(); }
    void Update(float deltaTime) override;
    /// Flies while it moves.
    std::int64_t UpdateDue() const override { return isMove ? kDueNow : kDueNever; }

private:
    /// Moves toward q by at most speed x deltaTime; true once on it.
    bool MoveToward(Vec3 q, float deltaTime);
    void Arrive();

    Ref<AceSpriteChanger> changer_;
    Ref<Monster> target_;
};

}  // namespace bv
