#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace bv {

class Button;

/// Keeps buttons from taking presses while what the player sees is still changing, so that a
/// tap meant for one screen never acts on the next. While it holds, no button below its object
/// takes a press, or no button of its scene at all when `wholeScreen` is set (the overlay of a
/// screen switch). Every way of pressing a button (pointer, script, keys) asks Allows.
///
/// Two reasons to hold, either is enough: code holds it (Hold and Release, counted, as each
/// running fade does), or, with `settleSeconds` above zero, its object is not yet at full scale
/// or has not been for that many seconds of real time (a popup scaling in).
class PressGuard : public Behaviour<PressGuard> {
public:
    static constexpr const char* TypeName = "PressGuard";
    static void Describe(TypeBuilder<PressGuard>& b) {
        b.Field("wholeScreen", &PressGuard::wholeScreen)
            .Field("settleSeconds", &PressGuard::settleSeconds)
            .DumpOnly("holding", [](const PressGuard& g) { return g.Holding(); });
    }

    bool wholeScreen = false;
    float settleSeconds = 0;

    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }
    bool Holding() const;

    /// Whether a press on this button may act now: no live guard above it, nor one over the
    /// whole screen, is holding.
    static bool Allows(const Button& button);
    /// Whether a whole-screen guard of the object's scene is holding: what is on screen is
    /// changing, so a key that acts on the screen itself (the back key) waits like a tap.
    static bool ScreenHeld(const SceneObject& inScene);

protected:
    void Update(float) override;
    void OnEnable() override;
    void OnDisable() override;
    /// Notes when the button came to full size: a follower.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    int holds_ = 0;
    /// Real time at which the object was first seen at full scale, or -1 while it is not.
    std::int64_t fullSince_ = -1;
};

}  // namespace bv
