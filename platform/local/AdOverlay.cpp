#include "platform/local/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/locale/Tr.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "platform/local/OverlayWidgets.h"

namespace bv {

using namespace overlay;

namespace {
// Everything is laid out for this width and scaled down to fit narrower canvases.
constexpr float kContentWidth = 900;
constexpr Vec2 kClosePosition{380, 700};
constexpr float kRingRadius = 62;
constexpr int kTextSize = 48;
constexpr Color kPipLit = kGold;
constexpr Color kPipSpent = Rgb(0x4b3a6e);
}  // namespace

AdOverlay& AdOverlay::Create(SceneObject& parent, Kind kind, const std::string& advertiser, float closeDelay,
                             float duration, int depth) {
    SceneObject& root = parent.CreateChild(kind == Kind::Rewarded ? "AdRewarded" : "AdInterstitial");
    // Opaque, as a phone's full-screen ads are: the paused game is out of sight.
    AddBackdrop(root, depth, 1.0f);
    // Fields first: Awake (on AddComponent) starts the pause and the clock.
    auto owned = std::make_unique<AdOverlay>();
    AdOverlay& ad = *owned;
    ad.kind = kind;
    ad.advertiser = advertiser;
    ad.closeDelay = closeDelay;
    ad.duration = duration;
    root.AddComponent(std::move(owned));

    SceneObject& content = Child(root, "AdContent", {0, 0});
    content.localScale = Vec3{1, 1, 1} * FitScale(kContentWidth);
    ad.content_ = content;

    // A house ad for the game itself. Every word is at least kTextSize: the card shrinks a
    // little to fit narrow screens, and the text still reads at arm's length.
    Sprite& panel = SpriteChild(content, "AdPanel", "ad_panel", {0, -60}, 860, 1290);
    Sprite& logo = SpriteChild(content, "AdLogo", "title_logo", {0, 300}, 720, 297, 1);
    Label& title = LabelChild(logo.Object(), "AdTitle", Tr("BRIMVAULT"), {0, -22}, 70, 560, kGold);
    GiveRoom(logo.Object(), title, 640);
    SpriteChild(content, "AdDice", "title_dice", {0, 15}, 336, 240, 1);
    Label& headline = LabelChild(content, "AdHeadline", Tr("Climb the tower of dice!"), {0, -165}, 52, 800, kGold);
    Label& tagline = LabelChild(content, "AdTagline", Tr("70 floors  -  14 monsters\nfree to play"), {0, -272}, kTextSize, 780);
    tagline.height = TwoLines(kTextSize);
    Sprite& plate = SpriteChild(content, "AdPlate", "row_plate", {0, -415}, 640, 96, 1);
    // The plate's coin is at its left end; the words keep right of it.
    Label& call = InkLabelChild(plate.Object(), "AdCallToAction", Tr("PLAY BRIMVAULT"), {28, 2}, kTextSize, 520);
    GiveRoom(plate.Object(), call, 700);
    Label& byline =
        LabelChild(content, "AdAdvertiser", FormatText(Tr("Advertisement by {0}"), {advertiser}), {0, -548}, kTextSize, 800, kSky);
    // Under the picture, the words take the lines they need, the card growing down with them.
    ad.column_.AddLabel(headline);
    ad.column_.AddLabel(tagline);
    ad.column_.AddFixed(plate.Object());
    ad.column_.AddLabel(byline);
    ad.column_.SetFrame(panel);

    if (kind == Kind::Rewarded) {
        ad.countdown_ = LabelChild(content, "AdCountdown", "", {-60, kClosePosition.y}, 56, 600, kGold);
        // Left of the close button, it grows to the left.
        GiveRoom(ad.countdown_->Object(), *ad.countdown_, 760, TextAlignment::Right);
    } else {
        // Until the close button shows, its place counts down: a ring of pips round the
        // seconds left, with what they count beside it.
        SceneObject& ring = Child(content, "AdCloseRing", kClosePosition);
        for (int i = 0; i < RingPips; ++i) {
            // Clockwise from the top, the way a clock's hand sweeps.
            const float a = std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> * static_cast<float>(i) / RingPips;
            ad.pips_[static_cast<std::size_t>(i)] =
                SpriteChild(ring, "AdClosePip" + std::to_string(i), "fx_dot", {kRingRadius * std::cos(a), kRingRadius * std::sin(a)},
                            22, 22, 1);
        }
        ad.closeTimer_ = LabelChild(ring, "AdCloseTimer", "", {0, 0}, 56, 110, kGold);
        Label& caption = LabelChild(ring, "AdCloseCaption", Tr("close in"), {-200, 0}, kTextSize, 220);
        GiveRoom(caption.Object(), caption, 480, TextAlignment::Right);
        ad.ring_ = ring;
    }
    Ref<AdOverlay> self(ad);
    ButtonChild(content, CloseButtonName, "btn_close", kClosePosition, 110, [self] {
        if (self) self->OnClickClose();
    });
    ad.close_ = content.FindChild(CloseButtonName);
    ad.column_.Fit();
    ad.Refresh();
    return ad;
}

std::int64_t AdOverlay::Micros(float seconds) const { return ToMicros(seconds); }

bool AdOverlay::CloseShown() const { return kind == Kind::Rewarded || ElapsedMicros() >= Micros(closeDelay); }

std::string AdOverlay::CountdownText() const {
    if (kind != Kind::Rewarded) return {};
    if (watched_) return Tr("Reward earned");
    const std::int64_t left = Micros(duration) - ElapsedMicros();
    // Whole seconds left, rounded up: 5 at the start, 1 in the last second.
    return TrN("Reward in {0}", "Reward in {0}", (left + 999999) / 1000000);
}

void AdOverlay::Update(float) {
    if (closed_) return;
    column_.Refit();
    Refresh();
}

void AdOverlay::Refresh() {
    if (kind == Kind::Rewarded && !watched_ && ElapsedMicros() >= Micros(duration)) {
        watched_ = true;
        if (onWatched) onWatched();
    }
    const bool shown = CloseShown();
    if (SceneObject* c = close_.Get(); c && c->ActiveSelf() != shown) c->SetActive(shown);
    if (SceneObject* r = ring_.Get(); r && r->ActiveSelf() == shown) r->SetActive(!shown);
    if (Label* t = closeTimer_.Get(); t && !shown) {
        const std::int64_t total = std::max<std::int64_t>(Micros(closeDelay), 1);
        const std::int64_t left = std::clamp<std::int64_t>(total - ElapsedMicros(), 0, total);
        // Text and colours change only when the count does: most frames touch nothing.
        if (const std::int64_t second = (left + 999999) / 1000000; second != shownSecond_) {
            shownSecond_ = second;
            t->text = std::to_string(second);
        }
        if (const int lit = static_cast<int>((left * RingPips + total - 1) / total); lit != litPips_) {
            litPips_ = lit;
            for (int i = 0; i < RingPips; ++i)
                if (Sprite* pip = pips_[static_cast<std::size_t>(i)].Get()) pip->color = i < lit ? kPipLit : kPipSpent;
        }
    }
    if (Label* t = countdown_.Get()) {
        // The same whole second (or "earned") as last frame: the text stays, nothing is built.
        const std::int64_t left = watched_ ? -1 : (Micros(duration) - ElapsedMicros() + 999999) / 1000000;
        if (left != shownSecond_) {
            shownSecond_ = left;
            t->text = CountdownText();
        }
    }
    if (SceneObject* c = content_.Get()) c->localScale = Vec3{1, 1, 1} * FitScale(kContentWidth);
    if (auto* shade = Object().GetComponent<Sprite>()) FitBackdrop(*shade);
}

void AdOverlay::OnClickClose() {
    if (closed_ || !CloseShown()) return;
    // A close in the frame the countdown ends still counts it as watched.
    Refresh();
    closed_ = true;
    EndPause();
    GetEngine().Destroy(Object());
    auto done = std::move(onClosed);
    onClosed = nullptr;
    if (done) done(watched_);
}

void AdOverlay::Back() { OnClickClose(); }

void AdOverlay::Detach() {
    onWatched = nullptr;
    onClosed = nullptr;
}

}  // namespace bv
