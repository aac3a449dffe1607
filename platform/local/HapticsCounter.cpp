/*
 * Copies the request counts out of the installed haptics service when that is a LocalHaptics, and
 * gives zeros otherwise.
 */
#include "platform/local/HapticsCounter.h"

#include "platform/Platform.h"
#include "platform/local/LocalHaptics.h"

namespace bv {

HapticsCounter::Snapshot HapticsCounter::Read() {
    auto* local = dynamic_cast<LocalHaptics*>(Platform::Get().haptics);
    if (!local) return {};
    const auto& c = local->RequestCounts();
    return {c.selection, c.heavyImpact, c.vibrate, c.rumbled};
}

}  // namespace bv
