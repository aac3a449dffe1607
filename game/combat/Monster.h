#pragma once
#include <cstdint>

#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Signal.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/TextureField.h"
#include "engine/ui/UITexture.h"
#include "game/combat/MonsterStateType.h"
#include "game/state/LevelInfo.h"

namespace bv {

class DiceManager;
class HpBar;

/// The monster of the floor: every flying die that reaches it takes 10 hit points, shows its
/// struck picture and shakes it. It also decides when a roll is over and reports it to
/// whoever listens (the play screen): once every flying die of the roll has struck, half a
/// second without a hit after a hit that completed a die's count, or, once its hit points are
/// gone, when the death fade that starts then has finished.
///
/// Its object carries the texture widget and four tweens set up in the scene: rotation (the
/// idle wobble), position (the struck shake), colour and alpha (the death fade, whose end
/// calls DieEnd).
class Monster : public Behaviour<Monster> {
public:
    static constexpr const char* TypeName = "Monster";
    /// Beside the dice's, which read this monster as it reads them: one of the two has to be
    /// declared where the other is complete.
    static void Describe(TypeBuilder<Monster>& b);

    /// Hit points every strike takes, whatever the die or its kind.
    static constexpr std::int32_t DamagePerHit = 10;
    /// Seconds the struck picture stays after a hit.
    static constexpr float StruckSeconds = 0.5f;

    Ref<bv::HpBar> HpBar;
    /// The dice whose flying dice strike it: a roll is not over while some are still out.
    Ref<DiceManager> Dice;
    TexturePtr IdleTexture;
    TexturePtr StruckTexture;
    MonsterStateType MonsterState = MonsterStateType::NONE;
    std::int32_t HpMax = 0;
    /// Goes below zero when more hits arrive than were needed.
    std::int32_t HP = 0;
    float struckTime = 0;
    /// A hit completed a die's count; cleared once the roll end is reported.
    bool isLastStruck = false;
    /// Hits since the last completed count, shared by every die of the roll.
    std::int32_t struckCount = 0;

    // ---- reports, in the order they come: strikes, then (once) the death, then the roll end ----
    /// After each hit, with the face of the die it came from.
    Signal<int> onStruck;
    /// The hit points are gone and the death fade starts.
    Signal<> onDied;
    /// The strikes of this roll are over.
    Signal<> onRollEnded;

    void Idle();
    /// One hit by a flying die whose die showed `diceValue`.
    void Struck(int diceValue);
    void Damage();
    void Die();
    /// The death fade has finished.
    void DieEnd();
    bool Died() const { return MonsterState == MonsterStateType::DIE; }

protected:
    void Awake() override;
    void Start() override { Idle(); }
    void Update(float deltaTime) override;
    /// Counts while struck and until its last roll has ended; otherwise follows its hit points.
    std::int64_t UpdateDue() const override {
        return struckTime > 0 || isLastStruck || (HP > 0 && MonsterState != MonsterStateType::IDLE) ? kDueNow : kDueNever;
    }

private:
    void ShowPicture(const TexturePtr& picture);
    void Cache();

    Ref<UITexture> picture_;
    Ref<TweenRotation> wobble_;
    Ref<TweenPosition> shake_;
    Ref<TweenColor> fadeColor_;
    Ref<TweenAlpha> fadeAlpha_;
};

}  // namespace bv
