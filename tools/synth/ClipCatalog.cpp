#include "ClipCatalog.h"

#include "Effects.h"
#include "HalfRate.h"
#include "Music.h"
#include "SampleRate.h"

#include <array>

namespace bv::synth {
namespace {

// Music is soft and has little above 10 kHz; at half the rate its file is
// half the size.
Buffer RenderMusicAtHalfRate() {
    return HalveRateLooped(RenderMusicLoop());
}

}  // namespace

std::string ClipRecipe::File() const {
    return std::string(music ? "music/" : "sounds/") + std::string(name) + (music ? ".ogg" : ".wav");
}

std::span<const ClipRecipe> AllClips() {
    // The rattle, at 5.2 s the one long effect, stays WAV: an effect is held
    // decoded all the same, so Vorbis would save only bytes on disk, and the
    // mixer decodes an Ogg Vorbis effect holding the device's lock, which
    // would stall the music for as long.
    static constexpr std::array<ClipRecipe, 10> kClips = {{
        {"click", &RenderClick, kSampleRateHz},
        {"dice_roll", &RenderDiceRoll, kSampleRateHz},
        {"dice_result", &RenderDiceResult, kSampleRateHz},
        {"dice_fly", &RenderDiceFly, kSampleRateHz},
        {"bomb", &RenderBomb, kSampleRateHz},
        {"damage", &RenderDamage, kSampleRateHz},
        {"gameover", &RenderGameOver, kSampleRateHz},
        {"nextfloor", &RenderNextFloor, kSampleRateHz},
        {"boss", &RenderBoss, kSampleRateHz},
        {"bgm", &RenderMusicAtHalfRate, kSampleRateHz / 2, true},
    }};
    return kClips;
}

}  // namespace bv::synth
