/*
 * Lays out a row of dice from templates, passes roll and stop on to them, and turns each stopped
 * die into a timed run of flying copies. CreateDice fills DiceList, which the roll calls walk,
 * skipping dice that are gone. OnFinalRoll starts one routine per die through AttackBullet; the
 * routine waits, copies the die, samples a random curve and hands it to the copy. The routines
 * share launchesDue_, raised before they start and lowered as they launch or give up, and
 * VolleyInFlight reads it.
 */
#include "game/combat/DiceManager.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/Engine.h"
#include "engine/scene/Expected.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/combat/BulletDice.h"
#include "game/services/HapticGate.h"
#include "game/services/SoundManager.h"
#include "game/services/Util.h"

namespace bv {

void DiceManager::CreateDice(DiceType type, int count) {
    if (count < 1) return;
    // Throws std::out_of_range for a type without a template, before any die is placed.
    const TemplateRef& source = Dice.at(static_cast<size_t>(type));
    if (!DicePan) throw std::logic_error("DiceManager has no DicePan");
    // Three dice 200 wide with gap 100 get x = -300, 0 and 300; two with gap 200 get -200 and 200.
    const int gap = count == 3 ? 100 : 200;
    const int totalGap = gap * (count - 1);
    for (int i = 0; i < count; ++i) {
        SceneObject& copy = source.Instantiate(*DicePan);
        auto* sprite = copy.GetComponent<Sprite>();
        const int w = sprite ? sprite->width : 0;
        // Integer halving on purpose: an odd width leaves a pair one unit off centre.
        const int x = i * (w + gap) + w / 2 - (count * w + totalGap) / 2;
        copy.localPosition = {static_cast<float>(x), copy.localPosition.y, copy.localPosition.z};
        if (auto* die = copy.GetComponent<bv::Dice>()) {
            die->sourceTemplate = source;
            DiceList.emplace_back(die);
        }
    }
}

// Only the row goes: flying copies are not in DiceList. launchesDue_ stays as it is, and each
// routine settles its own share when it next wakes and finds its die gone.
void DiceManager::DestroyDiceAll() {
    Engine& engine = GetEngine();
    for (auto& ref : DiceList)
        if (bv::Dice* die = ref.Get()) engine.Destroy(die->Object());
    DiceList.clear();
}

void DiceManager::OnRoll() {
    for (size_t i = 0; i < DiceList.size(); ++i)
        if (bv::Dice* die = DiceList[i].Get()) die->OnRoll();
    SoundManager::StopEffect(SoundEffect::DiceRoll);
    SoundManager::PlayEffect(SoundEffect::DiceRoll);
    HapticGate::Haptic(HapticKind::Selection);
}

void DiceManager::OnFinalRoll() {
    for (size_t i = 0; i < DiceList.size(); ++i) {
        bv::Dice* die = DiceList[i].Get();
        if (!die) continue;
        const int value = die->OnFinalRoll();
        AttackBullet(*die, value);
    }
    SoundManager::StopEffect(SoundEffect::DiceRoll);
    SoundManager::PlayEffect(SoundEffect::DiceResult);
    HapticGate::Vibrate();
    // Emitted after the loop, so a listener asking VolleyInFlight already finds every launch
    // counted.
    onStopped.Emit();
}

void DiceManager::AttackBullet(bv::Dice& dice, int diceValue) {
    // Counted before the first wait, or VolleyInFlight could say false while nothing has left yet.
    // Dice showing 2 and 5 make it 7; a value of 0 or less adds nothing, and the routine's loop
    // then makes no pass.
    if (diceValue > 0) launchesDue_ += diceValue;
    StartRoutine(AttackBulletRoutine(Ref<bv::Dice>(dice), diceValue));
}

bool DiceManager::VolleyInFlight() const {
    if (launchesDue_ > 0) return true;
    SceneObject* pan = DicePan.Get();
    if (!pan) return false;
    // A copy marked for destruction no longer holds the roll open, even while still under the pan.
    for (auto& child : pan->Children())
        if (auto* bullet = child->GetComponent<BulletDice>(); bullet && bullet->isMove && !child->PendingDestroy())
            return true;
    return false;
}

Routine DiceManager::AttackBulletRoutine(Ref<bv::Dice> dice, int diceValue) {
    const bool isLeft = Util::GetRandRate() <= 50;
    for (int i = 0; i < diceValue; ++i) {
        auto wait = WaitSeconds(LaunchInterval);
        co_await wait;
        // Dice replaced at a roll end take the rest of their volley with them; flying dice
        // already out finish on their own.
        bv::Dice* die = dice.Get();
        if (!die || die->Object().PendingDestroy() || !DicePan) {
            // Takes off the launches that will not happen: a 5 cut short at i = 2 has sent two, so
            // 3 remain to subtract. Otherwise VolleyInFlight would stay true.
            launchesDue_ -= diceValue - i;
            co_return;
        }
        // No co_await follows before Attack, so a per-frame check cannot fall between the two.
        --launchesDue_;

        SceneObject& copy = CopyDie(*die);
        copy.localScale = {BulletScale, BulletScale, BulletScale};
        copy.SetActive(true);
        const bool side = (i % 2 == 0) ? isLeft : !isLeft;
        std::vector<Vec3> path;
        GetBulletPathPoints(die->Object().localPosition, side, path);
        if (auto* bullet = copy.GetComponent<BulletDice>()) bullet->Attack(std::move(path), diceValue, Target.Get());
        SoundManager::PlayEffect(SoundEffect::DiceFly);
    }
}

// Starts from the template and lays the live die's state over it. DicePan must be set, which the
// routine has checked; a component missing on either side is skipped.
SceneObject& DiceManager::CopyDie(bv::Dice& die) {
    SceneObject& source = die.Object();
    SceneObject& copy = die.sourceTemplate.Instantiate(*DicePan);
    copy.name = source.name + "(Clone)";
    copy.localPosition = source.localPosition;
    copy.localRotation = source.localRotation;
    copy.localScale = source.localScale;

    // The copy looks as the die lies now: the same picture through the same switcher.
    if (auto* from = source.GetComponent<Sprite>())
        if (auto* to = copy.GetComponent<Sprite>()) {
            to->atlas = from->atlas;
            to->spriteName = from->spriteName;
            to->width = from->width;
            to->height = from->height;
            to->pivot = from->pivot;
            to->color = from->color;
            to->depth = from->depth;
            to->fillAmount = from->fillAmount;
        }
    if (auto* from = source.GetComponent<AceSpriteChanger>())
        if (auto* to = copy.GetComponent<AceSpriteChanger>()) {
            to->Prefix = from->Prefix;
            to->oldSpriteName = from->oldSpriteName;
        }
    if (auto* to = copy.GetComponent<bv::Dice>()) {
        to->rollFrameCount = die.rollFrameCount;
        to->DiceValue = die.DiceValue;
        to->sourceTemplate = die.sourceTemplate;
        // The copy's die part has no say in the flight: it must not tumble or turn up a face.
        to->SetEnabled(false);
    }
    if (auto* from = source.GetComponent<BulletDice>())
        if (auto* to = copy.GetComponent<BulletDice>()) to->ExplosionFX = from->ExplosionFX;
    return copy;
}

std::vector<Vec3> DiceManager::GetBulletPathPoints(Vec3 startPosition, bool isLeft) {
    std::vector<Vec3> out;
    GetBulletPathPoints(startPosition, isLeft, out);
    return out;
}

void DiceManager::GetBulletPathPoints(Vec3 startPosition, bool isLeft, std::vector<Vec3>& out) {
    // Read at launch: the end point does not follow the monster during the flight.
    float mx = 0, my = 0, py = 0;
    int w = 0, h = 0;
    if (const Monster* target = Expected(Target, "DiceManager.Target")) {
        const SceneObject& monster = target->Object();
        mx = monster.localPosition.x;
        my = monster.localPosition.y;
        if (auto* picture = monster.GetComponent<UITexture>()) {
            w = picture->width;
            h = picture->height;
        }
    }
    if (const SceneObject* pan = DicePan.Get()) py = pan->localPosition.y;

    const float sx = startPosition.x;
    const int w3 = w / 3;
    // Shared by all routines: a path is set and sampled with no wait between, so two volleys
    // cannot mix their points.
    BezierSpline& spline = *PathSpline;
    // The set order matters: setting an end point drags its handle along, so P2 carries the
    // move of P3 from the previous path.
    spline.SetControlPoint(0, {sx, -650.0f, 0});
    spline.SetControlPoint(1, {isLeft ? sx - 500.0f : sx + 500.0f, -1000.0f, 0});
    const float a = isLeft ? Util::GetRandRange(-1000.0f, -200.0f) : Util::GetRandRange(200.0f, 1000.0f);
    const float b = Util::GetRandRange(-1280.0f, 0.0f);
    spline.SetControlPoint(2, {sx + a, b, 0});
    // With mx = 0 and w = 300, the left side ends within -100 to 0, the right within 0 to 100.
    const float ex = isLeft ? Util::GetRandRange(mx - static_cast<float>(w3), 0.0f)
                            : Util::GetRandRange(0.0f, mx + static_cast<float>(w3));
    const float ey = Util::GetRandRange(my, my + static_cast<float>(h));
    // Subtracting the pan's y brings the height into the pan's space: ey = 300 with py = -400
    // gives 700.
    spline.SetControlPoint(3, {ex, ey - py, 0});
    spline.Sample(pathResolution, out);
}

}  // namespace bv
