/*
 * Throws paper and stars across the screen when a watched popup starts to grow. Start makes a
 * fixed pool of hidden sprites; Update waits for the popup, then calls Burst, which sends pool
 * pieces off through Launch or Rain. From the next update on, Update moves, fades and hides them
 * instead. A piece is live from its launch, delay included, until its life runs out.
 */
#include "game/play/Confetti.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "game/play/GameLayer.h"

namespace bv {

namespace {
constexpr Color kColours[] = {
    {1.0f, 0.773f, 0.2f, 1},  {0.431f, 0.784f, 1.0f, 1}, {0.957f, 0.353f, 0.42f, 1},
    {0.478f, 0.31f, 0.839f, 1}, {0.463f, 0.851f, 0.42f, 1}, {1.0f, 0.957f, 0.839f, 1},
};
constexpr float kGravity = -1500;  // canvas units per second squared
constexpr float kStarShare = 0.35f;  // of the top floor's pieces
}  // namespace

int Confetti::Live() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.live; }));
}

float Confetti::Next(float lo, float hi) {
    // xorshift32: plenty for paper in the wind.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, giving a fraction from 0 to just under 1. The seed must
    // never be zero, or these steps would return zero for good.
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void Confetti::Start() {
    const int count = std::max(pieces, grandPieces);
    pieces_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        SceneObject& o = Object().CreateChild("Piece" + std::to_string(i));
        auto& s = o.AddComponent<Sprite>();
        s.atlas = "ui";
        s.spriteName = "fx_confetti";
        s.width = 26;
        s.height = 40;
        s.color = kColours[i % std::size(kColours)];
        o.SetActive(false);
        pieces_[i].sprite = s;
    }
}

std::int64_t Confetti::UpdateDue() const {
    if (!fired_) return kDueNever;
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.live; }) ? kDueNow : kDueNever;
}

void Confetti::Update(float deltaTime) {
    if (!fired_) {
        SceneObject* popup = Popup.Get();
        if (popup && popup->localScale.x > 0) {
            const GameLayer* screen = GameLayer::Instance();
            // ShowPopupNextFloor records the clear before it scales the popup up, so
            // TowerConquered is settled by now.
            Burst(screen && screen->TowerConquered);
        }
        return;
    }
    for (Piece& p : pieces_) {
        if (!p.live) continue;
        Sprite* s = p.sprite.Get();
        if (!s) continue;
        SceneObject& o = s->Object();
        if (p.delay > 0) {
            p.delay -= deltaTime;
            if (p.delay > 0) continue;
            o.SetActive(true);
        }
        p.life -= deltaTime;
        if (p.life <= 0) {
            p.live = false;
            o.SetActive(false);
            continue;
        }
        // Paper: gravity pulls, the air holds it back hard, so it soon drifts and sways.
        const float drag = std::exp(-1.8f * deltaTime);
        // The exponential keeps the braking much the same at any frame rate; a long fall settles
        // near 1500 / 1.8, about 833 units per second.
        p.velocity = {p.velocity.x * drag, (p.velocity.y + kGravity * deltaTime) * drag};
        p.flutter += p.flutterRate * deltaTime;
        p.position = p.position + p.velocity * deltaTime;
        // Added for display only: kept out of p.position, the sway can't pile up from frame to
        // frame.
        const float sway = 40.0f * std::sin(p.flutter * 0.5f);
        o.localPosition = {p.position.x + sway, p.position.y, 0};
        o.localRotation = {0, 0, o.localRotation.z + p.spin * deltaTime};
        // Turning over shows the piece edge-on for a moment.
        o.localScale = {std::max(0.15f, std::abs(std::cos(p.flutter))), 1, 1};
        // Opaque until the last quarter of its life: a span of 2.8 seconds fades over the final
        // 0.7.
        const float left = p.life / p.lifeSpan;
        s->SetAlpha(std::min(1.0f, left * 4.0f));
    }
}

void Confetti::Burst(bool grand) {
    // Set even when nothing will fly, or Update would call Burst again on each run while the popup
    // is open.
    fired_ = true;
    grand_ = grand;
    // Paper flying across the whole screen is just what a player who asked for reduced motion
    // does not want; the popup says the floor is cleared.
    if (Presentation::ReducedMotion()) return;
    const int count = std::min(grand ? grandPieces : pieces, static_cast<int>(pieces_.size()));
    for (int i = 0; i < count; ++i) {
        Piece& p = pieces_[static_cast<std::size_t>(i)];
        Sprite* s = p.sprite.Get();
        if (!s) continue;
        // Of 170 pieces, 0 to 59 become stars, as 170 * 0.35 is 59.5, and the other 110 stay
        // paper.
        const bool star = grand && static_cast<float>(i) < static_cast<float>(count) * kStarShare;
        s->spriteName = star ? "fx_star" : "fx_confetti";
        s->width = star ? 56 : 30;
        s->height = star ? 56 : 46;
        if (star) {
            Rain(p, Next(0.0f, 1.6f));
        } else {
            // The top floor's burst comes in two waves, each from both corners.
            const float wave = grand && (i / 2) % 2 == 1 ? 0.7f : 0.0f;
            // Pairs alternate between the waves: 60 and 61 go first, 62 and 63 0.7 seconds later,
            // and the even one of each pair starts on the left.
            Launch(p, i % 2 == 0, wave + Next(0.0f, 0.15f));
        }
    }
}

void Confetti::Launch(Piece& p, bool fromLeft, float delay) {
    const float halfWidth = UIRoot::CanvasWidth() / 2;
    const float halfHeight = UIRoot::Layout().canvasHeight / 2;
    const float side = fromLeft ? -1.0f : 1.0f;
    p.position = {side * (halfWidth + 20), -halfHeight * 0.35f};
    // Up and in, fanned out a little.
    const float angle = Next(45.0f, 80.0f) * std::numbers::pi_v<float> / 180.0f;
    const float speed = Next(1700.0f, 3000.0f);
    // From the left, side is -1, so 60 degrees at speed 2000 gives about (1000, 1732): inward and
    // up.
    p.velocity = {-side * std::cos(angle) * speed, std::sin(angle) * speed};
    p.spin = Next(-360.0f, 360.0f);
    p.flutter = Next(0.0f, 6.28f);
    p.flutterRate = Next(5.0f, 11.0f);
    p.delay = delay;
    p.lifeSpan = p.life = Next(2.2f, 3.2f);
    p.live = true;
    // Update shows a piece only when its delay runs out, so one without a delay must be shown
    // here.
    if (Sprite* s = p.sprite.Get()) s->Object().SetActive(delay <= 0);
}

void Confetti::Rain(Piece& p, float delay) {
    const float halfWidth = UIRoot::CanvasWidth() / 2;
    const float halfHeight = UIRoot::Layout().canvasHeight / 2;
    p.position = {Next(-halfWidth, halfWidth), halfHeight + 40};
    p.velocity = {Next(-120.0f, 120.0f), Next(-500.0f, -200.0f)};
    p.spin = Next(-200.0f, 200.0f);
    // Phase 0 starts a star face-on, at full width, where paper starts at a random point of its
    // turn.
    p.flutter = 0;
    p.flutterRate = Next(1.0f, 3.0f);
    p.delay = delay;
    p.lifeSpan = p.life = Next(2.6f, 3.6f);
    p.live = true;
    if (Sprite* s = p.sprite.Get()) s->Object().SetActive(delay <= 0);
}

}  // namespace bv
