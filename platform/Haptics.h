#pragma once

namespace bv {

enum class HapticKind { Selection, HeavyImpact };

/// The haptics library. The game decides whether a request may go out; this only plays it.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Haptic(HapticKind kind) = 0;
    /// The plain vibration of the default length.
    virtual void Vibrate() = 0;
};

}  // namespace bv
