#pragma once

#include "Mixing.h"

namespace bv::synth {

// Tempo and length of the background loop: 32 bars of 4/4 at 80 bpm, in four
// eight-bar sections (theme, turn, theme again, bridge), 96 seconds.
inline constexpr double kMusicBpm = 80.0;
inline constexpr int kMusicBars = 32;
inline constexpr int kMusicSectionBars = 8;
inline constexpr double kMusicBeatSeconds = 60.0 / kMusicBpm;
inline constexpr double kMusicLoopSeconds = kMusicBars * 4 * kMusicBeatSeconds;

// The background music: a light melody over bass, a soft pad, a harp-like
// broken chord and brushed drums. Rendered as a true loop: every tail that
// runs past the end sounds again over the start, so the last sample leads
// straight into the first.
Buffer RenderMusicLoop();

}  // namespace bv::synth
