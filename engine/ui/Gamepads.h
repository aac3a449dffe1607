#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Due.h"
#include "engine/scene/EnumNames.h"

union SDL_Event;
struct _SDL_GameController;

namespace bv {

/// What a pad does for the game: A presses the focused control, B is the back key, Start
/// presses the screen's main control, and the d-pad and the left stick move the focus.
enum class PadButton { A, B, Start, Up, Down, Left, Right };

template <>
struct EnumNames<PadButton> {
    static constexpr std::array<const char*, 7> names{"a", "b", "start", "up", "down", "left", "right"};
};

/// The game controllers, through SDL's GameController API: the one owner of the controllers
/// that are open, for the focus and for the rumble alike. Controllers plugged in or pulled out
/// while the game runs are opened and closed as SDL reports them.
///
/// A direction held on the d-pad or the stick moves the focus once, then again after a pause
/// and at a steady pace while it is held, as a held key does; the stick counts only past a
/// dead zone, so that a worn stick resting a little off centre moves nothing.
///
/// Game thread only. It starts SDL's controller support itself when SDL runs (and stops it
/// again); without SDL it has no controllers and answers nothing.
class Gamepads {
public:
    /// The stick counts past this much of its travel.
    static constexpr int kDeadZone = 16000;
    /// A held direction moves again after this long, then at this pace.
    static constexpr std::int64_t kRepeatDelayMicros = 400000;
    static constexpr std::int64_t kRepeatMicros = 150000;

    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// A controller event from SDL's queue: opens or closes a controller, or returns the
    /// button it pressed (the d-pad's moves come from HeldDirection).
    std::optional<PadButton> HandleEvent(const SDL_Event& e);
    /// Once a frame with the real-time clock: the move that a held direction makes now, if any.
    std::optional<PadButton> HeldDirection(std::int64_t nowMicros);
    /// When HeldDirection next moves of its own accord, on the same clock (engine/scene/Due.h):
    /// a press not yet taken at once, a held direction at its next repeat, else never.
    std::int64_t NextDue() const { return pressed_ ? kDueNow : held_ ? nextRepeat_ : kDueNever; }

    /// Controllers open now.
    int Count() const { return static_cast<int>(open_.size()); }
    /// Rumbles the first open controller that can; false when none can.
    bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t millis);

private:
    void Open(int deviceIndex);
    void Close(std::int32_t instanceId);
    /// The direction held on any controller now: a d-pad button, else the left stick.
    std::optional<PadButton> Held() const;

    struct Pad {
        _SDL_GameController* controller;
        std::int32_t instanceId;
    };
    bool ownsSubsystem_ = false;
    std::vector<Pad> open_;
    /// A d-pad press since the last frame: moves even if it was let go before the frame.
    std::optional<PadButton> pressed_;
    std::optional<PadButton> held_;
    std::int64_t nextRepeat_ = 0;
};

}  // namespace bv
