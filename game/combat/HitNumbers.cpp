#include "game/combat/HitNumbers.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITexture.h"
#include "game/combat/FeedbackText.h"
#include "game/combat/Monster.h"

namespace bv {

namespace {
// Spots across the monster, as fractions of its width and height (its pivot is at its
// feet), visited in turn; neighbours in the list lie far apart.
constexpr Vec2 kSpots[] = {{-0.18f, 0.62f}, {0.2f, 0.74f}, {-0.04f, 0.86f}, {0.26f, 0.56f},
                           {-0.28f, 0.78f}, {0.08f, 0.66f}};
constexpr float kMinSpread = 460;
}  // namespace

void HitNumbers::Start() {
    for (int i = 0; i < PoolSize; ++i) {
        Label& l = AddFeedbackLabel(Object(), "HitNumber" + std::to_string(i), {72, 320, 100, 5, 30});
        figures_[static_cast<std::size_t>(i)].label = l;
    }
    if (Monster* m = Target.Get()) lastHp_ = m->HP;
}

void HitNumbers::Update(float deltaTime) {
    if (Monster* m = Target.Get()) {
        if (m->HP < lastHp_) Spawn(lastHp_ - m->HP);
        lastHp_ = m->HP;
    }
    for (Figure& f : figures_) {
        if (f.age < 0) continue;
        f.age += deltaTime;
        Show(f);
    }
}

void HitNumbers::Spawn(std::int32_t damage) {
    Monster* m = Target.Get();
    Figure& f = figures_[static_cast<std::size_t>(next_)];
    next_ = (next_ + 1) % PoolSize;
    Label* l = f.label.Get();
    if (!m || !l) return;
    float w = 300, h = 300;
    if (auto* picture = m->Object().GetComponent<UITexture>()) {
        w = static_cast<float>(picture->width);
        h = static_cast<float>(picture->height);
    }
    // A small monster still spreads its figures wide enough not to overlap.
    w = std::max(w, kMinSpread);
    const Vec2 spot = kSpots[spot_];
    spot_ = (spot_ + 1) % static_cast<int>(std::size(kSpots));
    const Vec3 at = m->Object().localPosition;
    f.origin = {at.x + spot.x * w, at.y + spot.y * h};
    f.age = 0;
    // Hits that land together read bigger and in gold.
    const bool together = damage > Monster::DamagePerHit;
    l->text = "-" + std::to_string(damage);
    l->fontSize = together ? 92 : 72;
    l->color = together ? kFeedbackGold : kFeedbackCream;
    l->Object().SetActive(true);
    Show(f);
}

void HitNumbers::Show(Figure& f) {
    Label* l = f.label.Get();
    if (!l) return;
    const float t = riseSeconds > 0 ? std::min(f.age / riseSeconds, 1.0f) : 1.0f;
    if (t >= 1.0f) {
        f.age = -1;
        l->Object().SetActive(false);
        return;
    }
    // A quick jump that slows to a hover, then a fade over the last third.
    const float rise = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    l->Object().localPosition = {f.origin.x, f.origin.y + rise * riseDistance, 0};
    l->SetAlpha(t < 0.66f ? 1.0f : (1.0f - t) / 0.34f);
}

}  // namespace bv
