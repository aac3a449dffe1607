#pragma once

#include "Mixing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bv::synth {

// The bytes of a 16-bit PCM mono WAV file (canonical 44-byte header).
// Samples are clamped to [-1, 1] and rounded to the nearest step.
std::vector<std::uint8_t> EncodeWav(const Buffer& samples, int sampleRateHz);

// Writes EncodeWav's bytes to `path`; false if the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& samples, int sampleRateHz);

}  // namespace bv::synth
