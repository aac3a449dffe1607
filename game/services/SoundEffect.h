#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/scene/EnumNames.h"

namespace bv {

/// The effects the game plays. Code names them by this list; the main scene's sound manager
/// lists their clips by the names below, which are the clips' file names.
enum class SoundEffect { Click, DiceRoll, DiceResult, DiceFly, Bomb, Damage, GameOver, NextFloor, Boss };

template <>
struct EnumNames<SoundEffect> {
    static constexpr std::array<const char*, 9> names{"click", "dice_roll", "dice_result", "dice_fly", "bomb",
                                                      "damage", "gameover", "nextfloor", "boss"};
};

/// The clip name of an effect.
constexpr std::string_view ClipName(SoundEffect effect) {
    return EnumNames<SoundEffect>::names[static_cast<std::size_t>(effect)];
}

}  // namespace bv
