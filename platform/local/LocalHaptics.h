#pragma once
#include <cstdint>

#include "platform/Haptics.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

class EventLog;

/// Haptics on this machine: every request is counted and recorded; a game controller that
/// can rumble, when one is plugged in, rumbles briefly for each (the input's controllers, the
/// ones the focus follows). Nothing else moves.
class LocalHaptics : public Haptics {
public:
    struct Counts {
        std::int32_t selection = 0;
        std::int32_t heavyImpact = 0;
        std::int32_t vibrate = 0;
        /// Requests that reached a controller's motors.
        std::int32_t rumbled = 0;
    };

    explicit LocalHaptics(EventLog* events) : record_("haptics", events) {}
    ~LocalHaptics() override;

    void Initialize() override;
    void Release() override;
    void Haptic(HapticKind kind) override;
    void Vibrate() override;

    const Counts& RequestCounts() const { return counts_; }
    bool Initialized() const { return initialized_; }

private:
    /// Rumbles the first controller that can; false when there is none or it can't rumble.
    bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t millis);

    ServiceRecorder record_;
    Counts counts_;
    bool initialized_ = false;
};

}  // namespace bv
