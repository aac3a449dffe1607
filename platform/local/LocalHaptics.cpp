/*
 * Turns haptic requests into short controller rumbles through SDL, counting and recording each
 * request whether or not anything moves. Haptic and Vibrate both go through Rumble, which opens a
 * controller on demand and keeps it for later requests. Initialize has to come first for a motor
 * to run, and Release undoes it.
 */
#include "platform/local/LocalHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace bv {

LocalHaptics::~LocalHaptics() { Release(); }

void LocalHaptics::Initialize() {
    record_("Initialize");
    if (initialized_) return;
    initialized_ = true;
    // If SDL's controller support is already running, ownsSubsystem_ stays false and Release
    // leaves it running for its other users.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            ownsSubsystem_ = true;
        } else {
            // initialized_ stays true after this failure; requests are still counted, and Rumble
            // returns false at its SDL_WasInit check.
            Log::Warning(std::string("haptics: no game controller support: ") + SDL_GetError());
        }
    }
}

void LocalHaptics::Release() {
    if (!initialized_) return;
    record_("Release");
    initialized_ = false;
    CloseController();
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        ownsSubsystem_ = false;
    }
}

void LocalHaptics::Haptic(HapticKind kind) {
    // A selection tick is short and light; a heavy impact is a longer, strong thump.
    const bool heavy = kind == HapticKind::HeavyImpact;
    ++(heavy ? counts_.heavyImpact : counts_.selection);
    const bool rumbled = heavy ? Rumble(0xC000, 0xFFFF, 120) : Rumble(0x2000, 0x6000, 35);
    record_("Haptic", std::string(heavy ? "heavy impact" : "selection") + (rumbled ? ", rumbled" : ""));
}

void LocalHaptics::Vibrate() {
    ++counts_.vibrate;
    const bool rumbled = Rumble(0x8000, 0x8000, 400);
    record_("Vibrate", rumbled ? "rumbled" : "");
}

bool LocalHaptics::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t millis) {
    if (!initialized_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    // Dropping an unplugged controller here lets the search below open another one within the same
    // request.
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) CloseController();
    if (!controller_) {
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        if (!controller_) return false;
    }
    if (SDL_GameControllerRumble(controller_, low, high, millis) != 0) return false;
    ++counts_.rumbled;
    return true;
}

void LocalHaptics::CloseController() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

}  // namespace bv
