#pragma once

#include "Mixing.h"

namespace bv::synth {

// Halves the sample rate of a loop: a windowed-sinc low-pass below the new
// Nyquist frequency, then every second sample. The filter wraps round the
// ends, so the result still loops without a seam. Used for the music, which
// would otherwise be the biggest file of the game by far.
Buffer HalveRateLooped(const Buffer& loop);

}  // namespace bv::synth
