/*
 * Counts and records each haptic request, and passes it on to the current Input's controllers only
 * between Initialize and Release.
 */
#include "platform/local/LocalHaptics.h"

#include <string>

#include "engine/ui/Input.h"

namespace bv {

// Release does nothing once it has run, so an explicit Release followed by destruction is recorded
// once.
LocalHaptics::~LocalHaptics() { Release(); }

void LocalHaptics::Initialize() {
    record_("Initialize");
    initialized_ = true;
}

void LocalHaptics::Release() {
    if (!initialized_) return;
    record_("Release");
    initialized_ = false;
}

void LocalHaptics::Haptic(HapticKind kind) {
    // A selection tick is short and light; a heavy impact is a longer, strong thump.
    const bool heavy = kind == HapticKind::HeavyImpact;
    // Counted before the rumble is tried, so a request counts even with no controller or before
    // Initialize.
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
    if (!initialized_) return false;
    Input* input = Input::Current();
    if (!input || !input->Pads().Rumble(low, high, millis)) return false;
    ++counts_.rumbled;
    return true;
}

}  // namespace bv
