#include "game/combat/Monster.h"

#include "engine/scene/Expected.h"
#include "game/combat/DiceManager.h"
#include "game/combat/HpBar.h"

#include "game/services/HapticGate.h"
#include "game/services/SoundManager.h"

namespace bv {

void Monster::Describe(TypeBuilder<Monster>& b) {
    // One per play screen: the state dump lists it like the controllers.
    b.SingleInstance()
        .Field("HpBar", &Monster::HpBar)
        .Field("Dice", &Monster::Dice)
        .Field("IdleTexture", &Monster::IdleTexture)
        .Field("StruckTexture", &Monster::StruckTexture)
        .Field("MonsterState", &Monster::MonsterState)
        .Field("HpMax", &Monster::HpMax, Range{0, kMaxHp})
        .Field("HP", &Monster::HP, Range{0, kMaxHp})
        .DumpOnly("struckTime", [](const Monster& m) { return m.struckTime; })
        .DumpOnly("isLastStruck", [](const Monster& m) { return m.isLastStruck; })
        .DumpOnly("struckCount", [](const Monster& m) { return m.struckCount; })
        .Handler("DieEnd", &Monster::DieEnd);
}

void Monster::Awake() { Cache(); }

void Monster::Cache() {
    SceneObject& o = Object();
    picture_ = o.GetComponent<UITexture>();
    wobble_ = o.GetComponent<TweenRotation>();
    shake_ = o.GetComponent<TweenPosition>();
    fadeColor_ = o.GetComponent<TweenColor>();
    fadeAlpha_ = o.GetComponent<TweenAlpha>();
}

void Monster::ShowPicture(const TexturePtr& picture) {
    if (UITexture* t = picture_.Get()) t->mainTexture = picture;
}

void Monster::Idle() {
    if (MonsterState == MonsterStateType::IDLE) return;
    MonsterState = MonsterStateType::IDLE;
    ShowPicture(IdleTexture);
    if (wobble_) wobble_->SetEnabled(true);
    if (shake_) shake_->SetEnabled(false);
}

void Monster::Struck(int diceValue) {
    MonsterState = MonsterStateType::STRUCK;
    ShowPicture(StruckTexture);
    if (wobble_) wobble_->SetEnabled(false);
    // A shake already running is left alone, so hits in a row never restart or lift it.
    if (TweenPosition* shake = shake_.Get(); shake && !shake->Enabled()) {
        const float y = Object().localPosition.y;
        shake->from.y = y;
        shake->to.y = y;
        shake->SetEnabled(true);
    }
    struckTime = StruckSeconds;
    ++struckCount;
    if (struckCount >= diceValue) {
        isLastStruck = true;
        struckCount = 0;
    }
    Damage();
    SoundManager::PlayEffect(SoundEffect::Damage);
    HapticGate::Haptic(HapticKind::HeavyImpact);
    onStruck.Emit(diceValue);
}

void Monster::Damage() {
    HP -= DamagePerHit;
    const float value = static_cast<float>(HP) / static_cast<float>(HpMax);
    if (bv::HpBar* bar = Expected(HpBar, "Monster.HpBar")) bar->UpdateValue(value);
}

void Monster::Update(float deltaTime) {
    if (struckTime > 0) {
        struckTime -= deltaTime;
        return;
    }
    // With two or three dice the shared count can complete on a low die while the others'
    // flying dice are still out, and a pause between their hits must not end the roll: it
    // ends only once every flying die of it has struck.
    const DiceManager* dice = isLastStruck ? Expected(Dice, "Monster.Dice") : nullptr;
    const bool rollOver = isLastStruck && !(dice && dice->VolleyInFlight());
    if (HP > 0) {
        Idle();
        if (rollOver) {
            onRollEnded.Emit();
            isLastStruck = false;
        }
        return;
    }
    // Beaten: the roll ends when the fade does (DieEnd). While the flag stays set this runs
    // every frame and does nothing more.
    if (rollOver) Die();
}

void Monster::Die() {
    if (MonsterState == MonsterStateType::DIE) return;
    MonsterState = MonsterStateType::DIE;
    if (fadeColor_) fadeColor_->SetEnabled(true);
    if (fadeAlpha_) fadeAlpha_->SetEnabled(true);
    onDied.Emit();
}

void Monster::DieEnd() {
    if (fadeColor_) fadeColor_->SetEnabled(false);
    if (fadeAlpha_) fadeAlpha_->SetEnabled(false);
    // Faded out, it shows no more: a shake of the last strike would run on unseen for ever.
    if (shake_) shake_->SetEnabled(false);
    if (isLastStruck) {
        onRollEnded.Emit();
        isLastStruck = false;
    }
}

}  // namespace bv
