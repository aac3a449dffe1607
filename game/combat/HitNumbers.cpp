#include "game/combat/HitNumbers.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/scene/Expected.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/combat/DiceManager.h"
#include "game/combat/FeedbackText.h"
#include "game/combat/Monster.h"
#include "game/services/ScreenManager.h"

namespace bv {

namespace {
constexpr FeedbackTextStyle kPlain{72, 320, 100, 5, 30};
// A volley beyond what one die can deal (only two or three dice get there) reads bigger and
// in gold.
constexpr int kBigFontSize = 92;
constexpr std::int32_t kBigVolley = 6 * Monster::DamagePerHit;
constexpr float kPopSeconds = 0.18f;
// Room between the monster's head and the figure, and between the figure and the top bar.
constexpr float kGap = 12;
// The tallest the figure prints at the normal text size, outline included, before its pop:
// the label font's lines are under 1.2 of its size.
constexpr float kTallest = kBigFontSize * 1.2f + 2 * kPlain.outline;

// The lowest canvas y of a widget's rectangle, wherever it is turned or scaled.
float BottomOf(const Widget& w) {
    const Transform2D t = Transform2D::Of(w.Object());
    const RectF r = w.LocalRect();
    float low = std::numeric_limits<float>::max();
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.Right(), r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.Right(), r.y + r.h}})
        low = std::min(low, t.Apply(corner).y);
    return low;
}

float LowestWidgetUnder(const SceneObject& o, float low) {
    if (!o.ActiveInHierarchy()) return low;
    if (const Widget* w = o.GetComponent<Widget>()) low = std::min(low, BottomOf(*w));
    for (auto& child : o.Children()) low = LowestWidgetUnder(*child, low);
    return low;
}
}  // namespace

void HitNumbers::Start() {
    figure_ = AddFeedbackLabel(Object(), "HitNumber", kPlain);
    if (Monster* m = Target.Get()) lastHp_ = m->HP;
    if (DiceManager* dice = Expected(Dice, "HitNumbers.Dice")) dice->onStopped.Connect<&HitNumbers::OnDiceStopped>(*this);
}

void HitNumbers::Update(float deltaTime) {
    // A new stop of the dice starts a new volley: the last one's figure, if still fading, goes.
    if (stopped_) {
        stopped_ = false;
        volleyDamage_ = 0;
        sinceHit_ = holdSeconds + fadeSeconds;
    }

    if (sinceHit_ >= 0) sinceHit_ += deltaTime;
    if (Monster* m = Target.Get()) {
        if (m->HP < lastHp_) Count(lastHp_ - m->HP);
        lastHp_ = m->HP;
    }
    Show();
}

void HitNumbers::Count(std::int32_t damage) {
    Label* l = figure_.Get();
    if (!l) return;
    if (volleyDamage_ == 0) {
        const Vec2 at = Spot();
        l->Object().localPosition = {at.x, at.y, 0};
    }
    volleyDamage_ += damage;
    sinceHit_ = 0;
    const bool big = volleyDamage_ > kBigVolley;
    l->text = "-" + std::to_string(volleyDamage_);
    l->fontSize = big ? kBigFontSize : kPlain.fontSize;
    l->color = big ? kFeedbackGold : kFeedbackCream;
    l->Object().SetActive(true);
}

Vec2 HitNumbers::Spot() const {
    const Transform2D here = Transform2D::Of(Object());
    Vec2 head{0, 0};
    if (Monster* m = Target.Get()) {
        // Straight above its feet: the idle wobble turns the picture, and a figure that
        // followed its head would start off to one side.
        const Transform2D t = Transform2D::Of(m->Object());
        head = t.position;
        if (const auto* picture = m->Object().GetComponent<UITexture>()) {
            const RectF r = picture->LocalRect();
            head.y += (r.y + r.h) * t.scale.y;
        }
    }
    const float half = kTallest * Presentation::TextScale() * PopScale / 2;
    // Just above the head, unless that reaches the top bar: then as high as it may go.
    const float y = std::min(head.y + kGap + half, SafeTop() - kGap - half);
    return here.Inverse({head.x, y});
}

float HitNumbers::SafeTop() const {
    float top = UIRoot::CanvasHeight() / 2;
    if (const ScreenManager* screen = ScreenManager::Instance(); screen && screen->IsNotchScreen())
        top -= static_cast<float>(ScreenManager::NotchTopSize);
    for (const Ref<SceneObject>& o : KeepBelow)
        if (const SceneObject* bar = o.Get()) top = LowestWidgetUnder(*bar, top);
    return top;
}

void HitNumbers::Show() {
    Label* l = figure_.Get();
    if (!l || sinceHit_ < 0) return;
    if (sinceHit_ >= holdSeconds + fadeSeconds) {
        sinceHit_ = -1;
        l->Object().SetActive(false);
        return;
    }
    // A pop on each hit that settles quickly (none for a player who asked for reduced motion:
    // the figure counting up says it); the figure itself stays where the volley began.
    const float p = Presentation::ReducedMotion() ? 0.0f : std::max(0.0f, 1.0f - sinceHit_ / kPopSeconds);
    const float scale = 1.0f + (PopScale - 1.0f) * p * p;
    l->Object().localScale = {scale, scale, 1};
    const float fade = fadeSeconds > 0 ? (sinceHit_ - holdSeconds) / fadeSeconds : 1.0f;
    l->SetAlpha(std::clamp(1.0f - fade, 0.0f, 1.0f));
}

}  // namespace bv
