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

std::span<const ClipRecipe> AllClips() {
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
        {"bgm", &RenderMusicAtHalfRate, kSampleRateHz / 2},
    }};
    return kClips;
}

}  // namespace bv::synth
