#include "ClipCatalog.h"

#include "Effects.h"
#include "Music.h"

#include <array>

namespace bv::synth {

std::span<const ClipRecipe> AllClips() {
    static constexpr std::array<ClipRecipe, 9> kClips = {{
        {"click", &RenderClick},
        {"dice_roll", &RenderDiceRoll},
        {"dice_result", &RenderDiceResult},
        {"dice_fly", &RenderDiceFly},
        {"bomb", &RenderBomb},
        {"damage", &RenderDamage},
        {"gameover", &RenderGameOver},
        {"nextfloor", &RenderNextFloor},
        {"bgm", &RenderMusicLoop},
    }};
    return kClips;
}

}  // namespace bv::synth
