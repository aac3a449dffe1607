#pragma once

#include "Mixing.h"

namespace bv::synth {

// The game's sound effects. Each returns a finished clip: mixed, peak at
// -3 dBFS and faded at both ends.
Buffer RenderClick();
Buffer RenderDiceRoll();
Buffer RenderDiceResult();
Buffer RenderDiceFly();
Buffer RenderBomb();
Buffer RenderDamage();
Buffer RenderGameOver();
Buffer RenderNextFloor();
Buffer RenderBoss();

// Shared last step: round off peaks, set the level, fade the ends.
void FinishClip(Buffer& clip, double fadeInSeconds, double fadeOutSeconds, double drive = 1.2);

inline constexpr double kClipPeakDbfs = -3.0;

}  // namespace bv::synth
