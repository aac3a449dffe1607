#pragma once

#include <vector>

namespace bv::synth {

// Mono audio in floating point, nominal range [-1, 1].
using Buffer = std::vector<double>;

Buffer MakeBuffer(double seconds);

// Adds `source` times `gain` into `target` starting at `startSeconds`;
// whatever runs past the end of `target` is dropped.
void MixInto(Buffer& target, const Buffer& source, double startSeconds, double gain = 1.0);

// Like MixInto, but a tail that runs past the end wraps round to the start,
// for music that loops.
void MixIntoLooped(Buffer& target, const Buffer& source, double startSeconds, double gain = 1.0);

// Rounds off peaks instead of clipping them: linear for small signals,
// approaching +-1 smoothly (tanh) once `drive` pushes it.
void SoftClip(Buffer& buffer, double drive = 1.0);

// Largest absolute sample value.
double Peak(const Buffer& buffer);

// Scales the buffer so its peak sits at `peakDbfs` (e.g. -3).
void NormalizePeak(Buffer& buffer, double peakDbfs);

// Raised-cosine fades at both ends so a clip starts and stops at silence.
void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

}  // namespace bv::synth
