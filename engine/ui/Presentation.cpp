/*
 * Keeps the display choices in one static shared by the whole process. A setter given the current
 * value returns early, so the revision rises only on a real change and labels are not measured
 * again for nothing.
 */
#include "engine/ui/Presentation.h"

namespace bv {

namespace {

struct Shown {
    bool reducedMotion = false;
    TextSize text = TextSize::Normal;
    std::uint32_t revision = 0;
};

Shown& State() {
    static Shown shown;
    return shown;
}

}  // namespace

bool Presentation::ReducedMotion() { return State().reducedMotion; }

void Presentation::SetReducedMotion(bool reduced) {
    if (State().reducedMotion == reduced) return;
    State().reducedMotion = reduced;
    ++State().revision;
}

TextSize Presentation::Text() { return State().text; }

void Presentation::SetText(TextSize size) {
    if (State().text == size) return;
    State().text = size;
    ++State().revision;
}

// At Large, a font size of 40 is shown at 50 canvas units.
float Presentation::TextScale() { return State().text == TextSize::Large ? 1.25f : 1.0f; }

std::uint32_t Presentation::Revision() { return State().revision; }

}  // namespace bv
