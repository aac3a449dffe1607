#pragma once

#include "Mixing.h"

#include <span>
#include <string_view>

namespace bv::synth {

// Every clip the game loads, by the file name it is loaded under (without
// .wav), and the sample rate its file is written at.
struct ClipRecipe {
    std::string_view name;
    Buffer (*render)();
    int fileRateHz;
};

std::span<const ClipRecipe> AllClips();

}  // namespace bv::synth
