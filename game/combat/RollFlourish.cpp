#include "game/combat/RollFlourish.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/locale/Tr.h"
#include "engine/scene/Expected.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RoomForText.h"
#include "engine/ui/Sprite.h"
#include "game/combat/Dice.h"
#include "game/combat/DiceManager.h"
#include "game/combat/FeedbackText.h"
#include "game/combat/Monster.h"

namespace bv {

namespace {
constexpr float kBurstSeconds = 0.7f;
// How far grown a six's rays stand when they only fade (reduced motion): most of the way.
constexpr float kStillBurstGrowth = 0.75f;
}  // namespace

void RollFlourish::Start() {
    for (int i = 0; i < MaxDice; ++i) {
        SceneObject& o = Object().CreateChild("SixBurst" + std::to_string(i));
        auto& s = o.AddComponent<Sprite>();
        s.atlas = "ui";
        s.spriteName = "fx_burst";
        s.width = 300;
        s.height = 300;
        o.SetActive(false);
        settles_[static_cast<std::size_t>(i)].burst = s;
    }
    // Two lines of room over the pan, should the total be too wide for one at the large text
    // size in a long language.
    Label& l = AddFeedbackLabel(Object(), "RollTotal", {54, 900, 150, 4, 5});
    l.Object().localPosition = {0, totalY, 0};
    auto& room = l.Object().AddComponent<RoomForText>();
    room.Text = l;
    room.maxWidth = 1000;
    total_ = l;
    if (DiceManager* dice = Expected(Dice, "RollFlourish.Dice")) dice->onStopped.Connect<&RollFlourish::OnDiceStopped>(*this);
}

void RollFlourish::Update(float deltaTime) {
    if (stopped_) {
        stopped_ = false;
        if (DiceManager* dice = Dice.Get()) OnStop(*dice);
    }
    if (age_ < 0) return;
    age_ += deltaTime;
    ShowSettle(age_);
    ShowTotal(age_);
    if (age_ >= std::max({settleSeconds, totalSeconds, kBurstSeconds})) age_ = -1;
}

void RollFlourish::OnStop(DiceManager& dice) {
    int sum = 0;
    std::string faces;
    std::size_t count = 0;
    bool anySix = false;
    for (const Ref<bv::Dice>& ref : dice.DiceList) {
        bv::Dice* die = ref.Get();
        if (!die || count >= settles_.size()) continue;
        Settle& s = settles_[count++];
        s.die = *die;
        s.basePosition = die->Object().localPosition;
        s.baseScale = die->Object().localScale;
        s.six = die->DiceValue == 6;
        anySix = anySix || s.six;
        if (Sprite* burst = s.burst.Get()) {
            burst->Object().SetActive(s.six);
            burst->Object().localPosition = s.basePosition;
        }
        sum += die->DiceValue;
        if (!faces.empty()) faces += " + ";
        faces += std::to_string(die->DiceValue);
    }
    for (std::size_t i = count; i < settles_.size(); ++i) {
        settles_[i].die = Ref<bv::Dice>();
        if (Sprite* burst = settles_[i].burst.Get()) burst->Object().SetActive(false);
    }
    if (count == 0) return;
    if (Label* l = total_.Get()) {
        const std::string damage = TrN("{0} DAMAGE", "{0} DAMAGE", sum * Monster::DamagePerHit);
        l->text = count > 1 ? faces + " = " + damage : damage;
        l->color = anySix ? kFeedbackGold : kFeedbackCream;
        l->Object().SetActive(true);
        // Larger text, or a second line, grows down into the pan: its top keeps clear of the dice
        // buttons above, where one line at the normal size has it.
        const Label::TextMeasure m = l->Measure();
        const float normalLine = m.lines > 0 ? m.size.y / static_cast<float>(m.lines) / Presentation::TextScale() : m.size.y;
        totalDrop_ = (m.size.y - normalLine) / 2;
    }
    age_ = 0;
    ShowSettle(0);
    ShowTotal(0);
}

void RollFlourish::ShowSettle(float t) {
    // Under reduced motion the dice lie still and a six's rays only fade: the faces, the total
    // and the rays say what the roll was.
    const bool still = Presentation::ReducedMotion();
    const bool done = t >= settleSeconds;
    const float k = done ? 1.0f : t / settleSeconds;
    // Lands big and squashes back with a damped wobble, with two shrinking hops.
    const float scale = done || still ? 1.0f : 1.0f + 0.2f * std::exp(-8.0f * t) * std::cos(2.0f * std::numbers::pi_v<float> * 4.0f * t);
    const float hop = done || still ? 0.0f : 40.0f * std::abs(std::sin(std::numbers::pi_v<float> * t / 0.2f)) * (1 - k) * (1 - k);
    for (Settle& s : settles_) {
        if (bv::Dice* die = s.die.Get()) {
            die->Object().localScale = s.baseScale * scale;
            die->Object().localPosition = s.basePosition + Vec3{0, hop, 0};
        }
        if (done) s.die = Ref<bv::Dice>();
        Sprite* burst = s.burst.Get();
        if (!burst || !s.six) continue;
        const float b = std::min(t / kBurstSeconds, 1.0f);
        if (b >= 1.0f) {
            burst->Object().SetActive(false);
            continue;
        }
        const float grow = still ? kStillBurstGrowth : 1.0f - (1.0f - b) * (1.0f - b);
        burst->Object().localScale = Vec3{1, 1, 1} * (0.4f + 1.1f * grow);
        burst->Object().localRotation = {0, 0, still ? 0.0f : 50.0f * b};
        burst->SetAlpha(b < 0.4f ? 1.0f : (1.0f - b) / 0.6f);
    }
}

void RollFlourish::ShowTotal(float t) {
    Label* l = total_.Get();
    if (!l) return;
    if (t >= totalSeconds) {
        l->Object().SetActive(false);
        return;
    }
    // In fast from a little lower, hold, then fade while drifting up; under reduced motion it
    // fades in and out where it stands.
    const float in = std::min(t / 0.12f, 1.0f);
    const float out = std::clamp((t - (totalSeconds - 0.4f)) / 0.4f, 0.0f, 1.0f);
    const float drift = Presentation::ReducedMotion() ? 0.0f : -24.0f * (1.0f - in) + 20.0f * out;
    l->Object().localPosition = {0, totalY - totalDrop_ + drift, 0};
    l->SetAlpha(in * (1.0f - out));
}

}  // namespace bv
