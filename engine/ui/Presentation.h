#pragma once
// How the player wants the game shown, for the whole process: set at start from the settings
// (and the command line), changed by the settings panel, read by every label and by every
// effect that moves the screen.
#include <cstdint>

namespace bv {

enum class TextSize { Normal, Large };

class Presentation {
public:
    /// No shaking, zooming, hopping or confetti: every meaning stays, the motion goes.
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);

    static TextSize Text();
    static void SetText(TextSize size);
    /// What every player-facing text's size is multiplied by.
    static float TextScale();

    /// Goes up on every change, so that what laid itself out for the old values can see it
    /// must do so again.
    static std::uint32_t Revision();
};

}  // namespace bv
