#include "game/home/StockReadout.h"

#include <algorithm>
#include <cmath>

#include "engine/locale/Tr.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Presentation.h"
#include "game/services/ScreenFlow.h"
#include "game/state/Progress.h"

namespace bv {

namespace {

// The gain pops in small, holds a moment, then fades on its way up.
constexpr float kPopSeconds = 0.18f;
constexpr float kPopFrom = 0.6f;
constexpr float kHoldShare = 0.45f;

}  // namespace

std::string StockReadout::CountText(std::int32_t stock) { return TrN("You have {0}", "You have {0}", stock); }

std::string StockReadout::GainText(std::int32_t gain) { return "+" + std::to_string(gain); }

std::int32_t StockReadout::Stock(const Progress& progress) const { return progress.StockOf(Kind); }

void StockReadout::Start() {
    if (Label* g = Gain.Get()) {
        gainStart_ = g->Object().localPosition;
        g->Object().SetActive(false);
    }
    shown_ = from_ = target_ = flow_ ? Stock(flow_->PlayerProgress()) : 0;
    ShowCount();
}

void StockReadout::Update(float deltaTime) {
    if (!flow_) return;
    const std::int32_t stock = Stock(flow_->PlayerProgress());
    if (stock > target_) {
        pending_ += stock - target_;
        target_ = stock;
    } else if (stock < target_) {
        // Spent elsewhere: nothing to celebrate, and nothing left to count.
        shown_ = from_ = target_ = stock;
        pending_ = 0;
        ShowCount();
    }
    // The busy indicator veils the screen for a moment after the ad; the gain waits for it to
    // lift so that the player sees it. A grant during a count counts on from the figure shown.
    if (pending_ > 0 && !flow_->IndicatorShown()) {
        RiseGain(pending_);
        pending_ = 0;
        from_ = shown_;
        elapsed_ = 0;
    }
    if (pending_ > 0 || shown_ == target_) return;
    elapsed_ += deltaTime;
    const double t = countSeconds > 0 ? std::min(1.0, static_cast<double>(elapsed_ / countSeconds)) : 1.0;
    // In doubles: a stock near the top of the range must not overflow on the way.
    const double span = static_cast<double>(target_) - static_cast<double>(from_);
    const auto next = t >= 1.0 ? target_ : static_cast<std::int32_t>(static_cast<double>(from_) + std::floor(span * t));
    if (next != shown_) {
        shown_ = next;
        ShowCount();
    }
}

void StockReadout::ShowCount() {
    if (Label* c = Count.Get()) c->text = CountText(shown_);
}

void StockReadout::RiseGain(std::int32_t gain) {
    Label* g = Gain.Get();
    if (!g) return;
    SceneObject& o = g->Object();
    g->text = GainText(gain);
    g->SetAlpha(1);
    o.localPosition = gainStart_;
    o.localScale = Vec3::One() * kPopFrom;
    o.SetActive(true);
    TweenScale::Begin(o, kPopSeconds, Vec3::One());
    // Under reduced motion the pop is skipped by the tween itself, and the gain fades where it
    // appeared instead of rising.
    const float rise = Presentation::ReducedMotion() ? 0.0f : riseHeight;
    TweenPosition::Begin(o, riseSeconds, gainStart_ + Vec3{0, rise, 0});
    TweenAlpha& fade = TweenAlpha::Begin(o, riseSeconds * (1 - kHoldShare), 0.0f);
    fade.delay = riseSeconds * kHoldShare;
    fade.finishedCallbacks.clear();
    Ref<SceneObject> self = o;
    fade.finishedCallbacks.push_back([self] {
        if (SceneObject* gone = self.Get()) gone->SetActive(false);
    });
}

}  // namespace bv
