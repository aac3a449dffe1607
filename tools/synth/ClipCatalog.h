#pragma once

#include "Mixing.h"

#include <span>
#include <string>
#include <string_view>

namespace bv::synth {

// Every clip the game loads, by the file name it is loaded under (without
// the extension), the sample rate its file is written at, and whether it is
// the music.
struct ClipRecipe {
    std::string_view name;
    Buffer (*render)();
    int fileRateHz;
    // The music ships as Ogg Vorbis in music/, which the game streams as it
    // plays; an effect as WAV in sounds/, which the game decodes whole.
    bool music = false;

    // Where the file goes in the asset folder, e.g. "sounds/click.wav".
    std::string File() const;
};

// The music's oggenc quality (0 to 10): a tenth of the WAV's bytes, and a
// loop point as smooth as the rest of it (from 4 up the encoder's two ends
// no longer meet as closely).
constexpr int kMusicVorbisQuality = 3;

std::span<const ClipRecipe> AllClips();

}  // namespace bv::synth
