#include "game/combat/HpBarReadout.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/scene/Expected.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/combat/FeedbackText.h"
#include "game/combat/HpBar.h"
#include "game/combat/Monster.h"

namespace bv {

void HpBarReadout::Start() {
    const HpBar* bar = Expected(Object().GetComponent<HpBar>(), "HpBar beside HpBarReadout");
    Sprite* fill = bar ? Expected(bar->Fill, "HpBar.Fill") : nullptr;
    if (!fill) return;
    fill_ = *fill;
    // The figure changes in the frame of the strike, as the bar does (this readout's own
    // update may already have run in that frame).
    if (Monster* m = Target.Get()) m->onStruck.Connect<&HpBarReadout::OnStruck>(*this);
    // Same picture frame as the fill, one step below it.
    SceneObject& trailObject = Object().CreateChild("RecentDamage");
    trailObject.localPosition = fill->Object().localPosition;
    auto& trail = trailObject.AddComponent<Sprite>();
    trail.atlas = fill->atlas;
    trail.spriteName = "hpbar_trail";
    trail.width = fill->width;
    trail.height = fill->height;
    trail.pivot = fill->pivot;
    trail.depth = fill->depth - 1;
    trailSprite_ = trail;
    trail_ = lastFill_ = fill->EffectiveFill();
    trail.SetFillAmount(trail_);

    SceneObject& figureObject = Object().CreateChild("HpFigure");
    auto& figure = figureObject.AddComponent<Label>();
    figure.fontSize = 46;
    figure.width = 400;
    figure.height = 60;
    figure.color = kFeedbackCream;
    figure.effect = TextEffect::Outline;
    figure.effectColor = kFeedbackInk;
    figure.effectDistance = 3;
    figure.depth = fill->depth + 1;
    figure_ = figure;
    ShowFigure();
}

std::int64_t HpBarReadout::UpdateDue() const {
    const Sprite* fill = fill_.Get();
    if (!fill || !trailSprite_.Get()) return kDueNever;
    const float now = fill->EffectiveFill();
    return hold_ > 0 || now != lastFill_ || now < trail_ ? kDueNow : kDueNever;
}

void HpBarReadout::Update(float deltaTime) {
    Sprite* fill = fill_.Get();
    Sprite* trail = trailSprite_.Get();
    if (!fill || !trail) return;
    const float now = fill->EffectiveFill();
    if (now < lastFill_) hold_ = holdSeconds;  // a hit: hold the recent damage a moment
    lastFill_ = now;
    float next = trail_;
    if (now >= trail_) {
        next = now;
    } else if (hold_ > 0) {
        hold_ -= deltaTime;
    } else {
        // Eases in: a big gap closes quickly, the last of it slowly, never slower than the floor.
        next = std::max(now, trail_ - std::max(drainPerSecond, 4.0f * (trail_ - now)) * deltaTime);
    }
    if (next != trail_) {
        trail_ = next;
        trail->SetFillAmount(trail_);
    }
    ShowFigure();
}

void HpBarReadout::OnStruck(int) { ShowFigure(); }

void HpBarReadout::ShowFigure() {
    Label* figure = figure_.Get();
    Monster* m = Target.Get();
    if (!figure || !m) return;
    const std::int32_t hp = std::max(m->HP, 0);
    // Only a changed figure is formatted again; a quiet frame builds no text.
    if (hp == shownHp_ && m->HpMax == shownMax_) return;
    shownHp_ = hp;
    shownMax_ = m->HpMax;
    // Formatted in place: the label's text keeps its buffer, so even a long figure allocates
    // only the first time it grows.
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, hp).ptr;
    end = std::copy_n(" / ", 3, end);
    end = std::to_chars(end, buf + sizeof buf, m->HpMax).ptr;
    figure->text.assign(buf, end);
}

}  // namespace bv
