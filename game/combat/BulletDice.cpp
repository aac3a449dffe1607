/*
 * Flies a launched die along its path and lands the hit. Attack stores the path and sets isMove;
 * Update then walks the first points, dashes to the last one and calls Arrive, which strikes the
 * monster and destroys the die.
 */
#include "game/combat/BulletDice.h"

#include <string>
#include <utility>

#include "engine/scene/Engine.h"
#include "game/combat/Dice.h"
#include "game/combat/Monster.h"
#include "game/services/SoundManager.h"

namespace bv {

// Leaves pointIndex and speed as they are, so it expects a fresh copy.
void BulletDice::Attack(std::vector<Vec3> path, int diceValue, Monster* target) {
    if (path.empty()) return;  // no path, no flight
    target_ = target;
    pathPoints = std::move(path);
    Object().localPosition = pathPoints.front();
    targetPosition = pathPoints.back();
    Roll();
    InvokeRepeating<&BulletDice::Roll>(Dice::RollPeriod, Dice::RollPeriod);
    DiceValue = diceValue;
    isMove = true;
}

void BulletDice::Roll() {
    ++rollFrameCount;
    if (!changer_) changer_ = Object().GetComponent<AceSpriteChanger>();
    if (AceSpriteChanger* c = changer_.Get()) {
        std::string name = "dice";  // fits the string's own buffer: nothing allocated
        name += static_cast<char>('0' + rollFrameCount % 5);
        c->SetSprite(name);
    }
}

bool BulletDice::MoveToward(Vec3 q, float deltaTime) {
    Vec3& position = Object().localPosition;
    position = MoveTowards(position, q, speed * deltaTime);
    return (position - q).Length() < ReachDistance;
}

void BulletDice::Update(float deltaTime) {
    if (!isMove) return;
    // The last point is left to the dash. With 4 points, 0 to 2 are followed; with 10, 0 to 4 are,
    // and 5 to 8 are skipped.
    const int followed = static_cast<int>(pathPoints.size()) - 1;
    if (pointIndex <= LastFollowedPoint && pointIndex < followed) {
        if (MoveToward(pathPoints[static_cast<size_t>(pointIndex)], deltaTime)) {
            ++pointIndex;
            // Five followed points bring the speed from 1000 down to about 168. Point 0 counts at
            // once, since Attack placed the die on it.
            speed *= FollowSlowdown;
        }
        return;
    }
    const bool reached = MoveToward(targetPosition, deltaTime);
    // Per frame, not per second: a slower frame rate makes a longer dash.
    speed *= DashSpeedup;
    if (reached) Arrive();
}

void BulletDice::Arrive() {
    SceneObject& self = Object();
    // The effect hangs on the pan, not on the die, so it outlives the die destroyed below.
    if (SceneObject* pan = self.Parent(); pan && !ExplosionFX.Empty()) {
        SceneObject& fx = ExplosionFX.Instantiate(*pan);
        fx.localScale = {ExplosionScale, ExplosionScale, ExplosionScale};
        fx.localPosition = targetPosition;
    }
    // As every call the engine makes, none to a monster that is about to go.
    if (Monster* monster = target_.Get(); monster && !monster->PendingDestroy()) monster->Struck(DiceValue);
    isMove = false;
    GetEngine().Destroy(self);
    SoundManager::PlayEffect(SoundEffect::Bomb);
}

}  // namespace bv
