/*
 * Turns SDL's controller events and polled state into button presses, focus directions and rumble.
 * HandleEvent keeps the list of open controllers in step with SDL and hands back A, B and Start at
 * once, while a d-pad press is only noted in pressed_. HeldDirection takes that note first;
 * otherwise it polls Held and compares the answer with held_, to tell a new direction from one
 * that is due to repeat.
 */
#include "engine/ui/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace bv {

namespace {

std::optional<PadButton> DpadOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        default: return std::nullopt;
    }
}

}  // namespace

Gamepads::Gamepads() {
    open_.reserve(4);
    // Only where SDL runs: a test of the scene without SDL has no controllers.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("game controllers: not available: ") + SDL_GetError());
            return;
        }
        // Remembered so that the destructor stops the subsystem only when it was started here.
        ownsSubsystem_ = true;
    }
    // SDL also reports those plugged in before as added; Open takes each once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

Gamepads::~Gamepads() {
    for (const Pad& p : open_) SDL_GameControllerClose(p.controller);
    open_.clear();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Open(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    // A device index is just a position in SDL's current list, so the instance id tells whether
    // this controller is already open.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(open_.begin(), open_.end(), [&](const Pad& p) { return p.instanceId == id; })) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("game controller: cannot open: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("game controller: ") + (name ? name : "unnamed") + " plugged in");
    open_.push_back({c, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))});
}

void Gamepads::Close(std::int32_t instanceId) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
    if (it == open_.end()) return;
    Log::Info("game controller: pulled out");
    SDL_GameControllerClose(it->controller);
    open_.erase(it);
    // With no controller left HeldDirection returns early and would not clear held_, and NextDue
    // would go on reporting its old repeat time.
    if (open_.empty()) held_.reset();
}

std::optional<PadButton> Gamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        // SDL puts a device index in an added event but an instance id in a removed one, hence the
        // different parameters of Open and Close.
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            // Only from a controller this owns (SDL reports the others' too, once opened elsewhere).
            if (std::none_of(open_.begin(), open_.end(), [&](const Pad& p) { return p.instanceId == e.cbutton.which; }))
                return std::nullopt;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
                case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
                case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
                // The d-pad returns nothing here because HeldDirection makes its move; returning
                // it as well would move the focus twice.
                default: pressed_ = DpadOf(e.cbutton.button); return std::nullopt;
            }
        default: return std::nullopt;
    }
}

std::optional<PadButton> Gamepads::Held() const {
    for (const Pad& p : open_) {
        for (int b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                      SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
            if (SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(b))) return DpadOf(b);
        // Screen y grows downward on a stick: up is negative.
        const int x = SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTX);
        const int y = SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTY);
        // The stick is at rest only when both axes are under the limit, and then the next
        // controller is asked. Past it the larger axis wins: x 20000 with y -18000 is Right, and a
        // tie goes to up or down.
        if (std::max(std::abs(x), std::abs(y)) < kDeadZone) continue;
        if (std::abs(x) > std::abs(y)) return x > 0 ? PadButton::Right : PadButton::Left;
        return y > 0 ? PadButton::Down : PadButton::Up;
    }
    return std::nullopt;
}

std::optional<PadButton> Gamepads::HeldDirection(std::int64_t nowMicros) {
    if (open_.empty() && !pressed_) return std::nullopt;
    if (pressed_) {
        // A fresh press moves at once, even one let go within the frame.
        held_ = std::exchange(pressed_, std::nullopt);
        nextRepeat_ = nowMicros + kRepeatDelayMicros;
        return held_;
    }
    const std::optional<PadButton> held = Held();
    // A release lands here too: the empty value differs from held_, is stored, and is returned as
    // no move.
    if (held != held_) {
        held_ = held;
        nextRepeat_ = nowMicros + kRepeatDelayMicros;
        return held_;
    }
    if (held_ && nowMicros >= nextRepeat_) {
        // Counting from the due time keeps the pace when a frame comes late: due at 1000000 and
        // seen at 1010000, the next is at 1150000. Seen only at 2000000, the next is at 2000000,
        // so missed repeats are dropped, not played back in a burst.
        nextRepeat_ = std::max(nextRepeat_ + kRepeatMicros, nowMicros);
        return held_;
    }
    return std::nullopt;
}

bool Gamepads::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t millis) {
    // SDL returns 0 on success, so a controller that cannot rumble is passed over for the next.
    for (const Pad& p : open_)
        if (SDL_GameControllerRumble(p.controller, low, high, millis) == 0) return true;
    return false;
}

}  // namespace bv
