/*
 * Collects mouse, touch, key and controller input into one queue and plays it out once a frame as
 * presses, clicks, focus moves and the back key. HandleEvent and the Inject methods add to the
 * queue; RunFrame, run by the engine's Input hook, passes the events that are due to Process and
 * then updates the focus and the button under the pointer. A key that presses a button becomes a
 * pointer press and release at its centre, queued in turn. Changes of window state skip the queue
 * and take effect as their events arrive.
 */
#include "engine/ui/Input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

namespace bv {

namespace {
// A key press is held this long (0.1 s at 60 frames a second), so that it shows.
constexpr int kKeyHoldFrames = 6;
// A pointer that stays put looks again this often for what has moved under it.
constexpr int kLookupFrames = 6;

bool IsConfirmKey(SDL_Scancode sc) {
    return sc == SDL_SCANCODE_SPACE || sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
}

std::optional<FocusMove> FocusMoveOf(SDL_Scancode sc, bool shift) {
    switch (sc) {
        case SDL_SCANCODE_TAB: return shift ? FocusMove::Previous : FocusMove::Next;
        case SDL_SCANCODE_UP: return FocusMove::Up;
        case SDL_SCANCODE_DOWN: return FocusMove::Down;
        case SDL_SCANCODE_LEFT: return FocusMove::Left;
        case SDL_SCANCODE_RIGHT: return FocusMove::Right;
        default: return std::nullopt;
    }
}

// Whatever is not up, down or left counts as right, so callers must pass a direction, as both of
// them here do.
FocusMove FocusMoveOf(PadButton b) {
    switch (b) {
        case PadButton::Up: return FocusMove::Up;
        case PadButton::Down: return FocusMove::Down;
        case PadButton::Left: return FocusMove::Left;
        default: return FocusMove::Right;
    }
}

ButtonKey KeyOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1: return ButtonKey::Choice1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2: return ButtonKey::Choice2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3: return ButtonKey::Choice3;
        default: return ButtonKey::None;
    }
}
}  // namespace

Input::Input(Engine& engine)
    : engine_(engine), self_(std::make_shared<Input*>(this)), focus_(engine) {
    // The first input created becomes the service; a later one leaves it in place, and the
    // destructor clears the service only if it is its own.
    if (!engine.services.input) engine.services.input = this;
    // The hooks hold a weak reference, and the destructor also nulls the pointer behind it, so
    // once this object has gone the frame hook does nothing and the due check answers never.
    std::weak_ptr<Input*> self = self_;
    engine.AddHook(FramePhase::Input, [self] {
        if (auto s = self.lock(); s && *s) (*s)->RunFrame();
    });
    // What is queued is for the next frames (an injected press, a release a frame after it),
    // a ring with nothing to go to looks again every few frames, and a held pad repeats.
    engine.AddDueCheck([self] {
        auto s = self.lock();
        if (!s || !*s) return kDueNever;
        const Input& in = **s;
        return !in.queue_.empty() || in.focus_.Seeking() ? kDueNow : in.pads_.NextDue();
    });
}

Input::~Input() {
    if (hand_) {
        // The default cursor goes back first, so that the hand is not in use when it is freed.
        if (handShown_) SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(hand_);
    }
    *self_ = nullptr;
    if (engine_.services.input == this) engine_.services.input = nullptr;
}

Input* Input::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->services.input : nullptr;
}

bool Input::BackKeyDown() {
    Input* in = Current();
    return in && in->BackPressed();
}

bool Input::BackKeyDown(const SceneObject& screen) { return BackKeyDown() && !PressGuard::ScreenHeld(screen); }

// The stored button can be some frames old, so whether it is still live is asked again at each
// read.
Button* Input::UnderPointer() const {
    Button* b = under_.Get();
    return b && b->IsLive() ? b : nullptr;
}

Button* Input::HoveredButton() const { return (mousePresent_ && !held_) ? UnderPointer() : nullptr; }

void Input::Queue(Kind kind, Vec2 point, bool mouse, int delayFrames) {
    queue_.push_back({kind, point, mouse, delayFrames});
}

void Input::InjectPointerDown(Vec2 p) { Queue(Kind::Down, p, false); }
void Input::InjectPointerUp(Vec2 p) { Queue(Kind::Up, p, false); }
void Input::InjectPointerMove(Vec2 p) { Queue(Kind::Move, p, false); }
void Input::InjectBack() { Queue(Kind::Back, {}, false); }

void Input::InjectKey(ButtonKey key) {
    // Every unmapped plain key arrives here as None. Let through, it would match the buttons that
    // have no key of their own and press the topmost of them.
    if (key == ButtonKey::None) return;
    queue_.push_back({Kind::Key, {}, false, 0, key});
}

void Input::InjectFocusMove(FocusMove move) { queue_.push_back({Kind::Focus, {}, false, 0, {}, move}); }

void Input::InjectConfirm() { queue_.push_back({Kind::Confirm, {}, false}); }

void Input::InjectPad(PadButton button) {
    switch (button) {
        case PadButton::A: InjectConfirm(); break;
        case PadButton::B: InjectBack(); break;
        // Start goes straight to the main control, whereas A goes through InjectConfirm and so
        // prefers a focused control.
        case PadButton::Start: InjectKey(ButtonKey::Confirm); break;
        case PadButton::Up:
        case PadButton::Down:
        case PadButton::Left:
        case PadButton::Right: InjectFocusMove(FocusMoveOf(button)); break;
    }
}

std::optional<Vec2> Input::ButtonCentre(SceneObject& o) {
    Button* b = o.GetComponent<Button>();
    Widget* w = o.GetComponent<Widget>();
    if (!b || !w || !b->IsLive() || !w->IsLive()) return std::nullopt;
    return Transform2D::Of(o).Apply(w->LocalRect().Center());
}

bool Input::PressButton(SceneObject& o, int holdFrames) {
    const std::optional<Vec2> centre = ButtonCentre(o);
    if (!centre) return false;
    Queue(Kind::Down, *centre, false, 0);
    // At least one frame lies between press and release, even for a hold of 0 or less. Both use
    // the centre as it is now, so a button that moves away in the meantime gets no click.
    Queue(Kind::Up, *centre, false, std::max(holdFrames, 1));
    return true;
}

void Input::PressForKey(SceneObject& o) {
    const std::optional<Vec2> centre = ButtonCentre(o);
    if (!centre) return;
    // Called from Process, this queues for the next frame: a key handled in frame 10 presses in
    // frame 11 and, with a hold of 6, releases in frame 17.
    queue_.push_back({Kind::Down, *centre, false, 0, {}, {}, true});
    queue_.push_back({Kind::Up, *centre, false, kKeyHoldFrames, {}, {}, true});
}

void Input::PressByKey(ButtonKey key) {
    std::vector<Button*> withKey;
    VisitInDrawOrder(engine_, [&](SceneObject& o, const Transform2D&) {
        // Disabled buttons are left out here, so one of them on top does not stop the search from
        // trying another button with the same key.
        Button* b = o.GetComponent<Button>();
        if (b && b->key == key && b->isEnabled && b->IsLive()) withKey.push_back(b);
    });
    // The topmost one that a finger at its centre would reach: not one under a popup, nor one
    // of a popup that is not shown (scaled to nothing).
    for (auto it = withKey.rbegin(); it != withKey.rend(); ++it) {
        const std::optional<Vec2> centre = ButtonCentre((*it)->Object());
        if (centre && HitTest(engine_, *centre).button == *it) {
            PressForKey((*it)->Object());
            return;
        }
    }
}

Vec2 Input::WindowToCanvas(float x, float y) const { return UIRoot::WindowToCanvas({x, y}); }

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Queue(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                  WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), true);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Queue(Kind::Move, WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), true);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The reverse of the check for mouse events: touches that SDL makes up from the mouse
            // are dropped, as the mouse event itself is already queued.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ != -1) break;  // one pointer: later fingers are ignored
                finger_ = id;
            } else if (id != finger_) {
                break;
            }
            // Finger positions are fractions of the window.
            PixelSize out = engine_.services.renderer ? engine_.services.renderer->OutputSize() : PixelSize{1080, 1920};
            // A finger at 0.5, 0.25 on an output of 1080 by 1920 is at pixel 540, 480; the layout
            // then maps that pixel to the canvas.
            Vec2 px{e.tfinger.x * static_cast<float>(out.w), e.tfinger.y * static_cast<float>(out.h)};
            Vec2 p = UIRoot::Layout().OutputToCanvas(px);
            Kind k = e.type == SDL_FINGERDOWN ? Kind::Down : e.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
            // Frees the pointer for the next finger that goes down. Fingers already resting on the
            // screen do not take over, as only a new touch sets finger_.
            if (k == Kind::Up) finger_ = -1;
            Queue(k, p, false);
            break;
        }
        case SDL_KEYDOWN: HandleKeyDown(e); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
            // Added and removed controllers and d-pad presses come back empty, so only A, B and
            // Start are injected here.
            if (const std::optional<PadButton> b = pads_.HandleEvent(e)) InjectPad(*b);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (engine_.services.renderer) engine_.services.renderer->Invalidate();
                    break;
                // Each of these cases changes one flag and passes the other three on as they
                // stand, because the background state depends on all four together.
                case SDL_WINDOWEVENT_MINIMIZED: SetWindowState(true, hidden_, appBackground_, focused_); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetWindowState(false, hidden_, appBackground_, focused_);
                    if (engine_.services.renderer) engine_.services.renderer->Invalidate();
                    break;
                case SDL_WINDOWEVENT_HIDDEN: SetWindowState(minimised_, true, appBackground_, focused_); break;
                case SDL_WINDOWEVENT_SHOWN: SetWindowState(minimised_, false, appBackground_, focused_); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetWindowState(minimised_, hidden_, appBackground_, true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetWindowState(minimised_, hidden_, appBackground_, false); break;
                // Ends hovering only; a press still held keeps being tracked through held_.
                case SDL_WINDOWEVENT_LEAVE: mousePresent_ = false; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: SetWindowState(minimised_, hidden_, true, focused_); break;
        case SDL_APP_DIDENTERFOREGROUND: SetWindowState(minimised_, hidden_, false, focused_); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (engine_.services.renderer) engine_.services.renderer->Invalidate();
            break;
        case SDL_QUIT: engine_.Quit(); break;
        default: break;
    }
}

void Input::HandleKeyDown(const SDL_Event& e) {
    const SDL_Scancode sc = e.key.keysym.scancode;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    // Shift is not excluded, since Shift+Tab has to count as plain. Alt, Ctrl and the GUI key are,
    // so that Alt+Tab or Ctrl+1 moves or presses nothing.
    const bool plain = !alt && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI));
    // A held Tab or arrow steps on as the system repeats it; the other keys act once a press.
    if (const std::optional<FocusMove> move = FocusMoveOf(sc, (e.key.keysym.mod & KMOD_SHIFT) != 0); move && plain) {
        InjectFocusMove(*move);
        return;
    }
    // This test must stay below the focus moves, which rely on repeats; above it, a held arrow
    // would step only once.
    if (e.key.repeat) return;
    if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
        Queue(Kind::Back, {}, false);
    } else if (sc == SDL_SCANCODE_F11 || ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt)) {
        if (engine_.services.renderer) engine_.services.renderer->ToggleFullscreen();
    } else if (plain && IsConfirmKey(sc)) {
        InjectConfirm();
    } else if (plain) {
        InjectKey(KeyOf(sc));
    }
}

bool Input::PumpEvents() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
        // Counts every event polled, including those that HandleEvent ignores.
        any = true;
    }
    return any;
}

void Input::SetWindowState(bool minimised, bool hidden, bool appBackground, bool focused) {
    const bool before = InBackground();
    minimised_ = minimised;
    hidden_ = hidden;
    appBackground_ = appBackground;
    focused_ = focused;
    // Reports a change of the combined state, not of each flag. If a window is minimised and then
    // loses the focus, the first event calls this and the second does not; coming back, it is
    // called once the last flag has cleared.
    if (before != InBackground() && onBackgroundChanged) onBackgroundChanged(InBackground());
}

void Input::Process(const Event& e) {
    switch (e.kind) {
        // Stays set until the next RunFrame clears it or a reader consumes it.
        case Kind::Back: back_ = true; return;
        case Kind::Key: PressByKey(e.key); return;
        case Kind::Focus: focus_.Move(e.move); return;
        case Kind::Confirm:
            focus_.Follow();
            if (Button* focused = focus_.Current()) {
                PressForKey(focused->Object());
            } else {
                PressByKey(ButtonKey::Confirm);
            }
            return;
        case Kind::Move:
            lookupDue_ = true;
            pointer_ = e.point;
            pointerAway_ = false;
            if (e.mouse) mousePresent_ = true;
            return;
        case Kind::Down: {
            lookupDue_ = true;
            pointer_ = e.point;
            pointerAway_ = false;
            // A touch or an injected press switches hovering and the hand cursor off until the
            // mouse moves or presses again.
            mousePresent_ = e.mouse;
            held_ = true;
            if (!e.byKey) focus_.Hide();
            // A press that starts while its button is held back is dropped as a whole: lifting
            // the finger once the guard has let go must not click either.
            Button* target = HitTest(engine_, e.point).button;
            pressed_ = target && PressGuard::Allows(*target) ? target : nullptr;
            return;
        }
        case Kind::Up: {
            lookupDue_ = true;
            pointer_ = e.point;
            Button* target = pressed_.Get();
            held_ = false;
            // The press is cleared before Click runs, so that click handlers already see a pointer
            // that is no longer held.
            pressed_ = nullptr;
            if (!e.mouse) pointerAway_ = true;  // a lifted finger hovers nothing
            if (target && HitTest(engine_, e.point).button == target) target->Click();
            return;
        }
    }
}

void Input::RunFrame() {
    back_ = false;
    std::vector<Event> now;
    // Taking the queue out first lets handlers add events while the loop runs: they land in the
    // emptied queue_ and wait for a later frame, so the loop cannot feed itself.
    now.swap(queue_);
    std::vector<Event> later;
    for (auto& e : now) {
        if (e.delayFrames > 0) {
            // A delay of 1 is counted down to 0 in this frame and the event is processed in the
            // next one.
            --e.delayFrames;
            later.push_back(e);
        } else {
            Process(e);
        }
    }
    // Events queued by click handlers go after the ones still waiting.
    later.insert(later.end(), queue_.begin(), queue_.end());
    queue_.swap(later);

    // Applied directly and not queued, so a held direction moves the focus in this same frame,
    // after the queued events.
    if (const std::optional<PadButton> move = pads_.HeldDirection(engine_.RealMicros())) focus_.Move(FocusMoveOf(*move));
    focus_.Follow();

    // What is under the pointer: a walk of the whole tree, so only when the pointer moved or
    // pressed, and every few frames for what moves under a pointer that stays put.
    const bool tracked = !pointerAway_ && (held_ || mousePresent_);
    if (!tracked) {
        under_ = nullptr;
    } else if (lookupDue_ || ++framesSinceLookup_ >= kLookupFrames) {
        under_ = HitTest(engine_, pointer_).button;
        ++pointerLookups_;
        framesSinceLookup_ = 0;
    }
    lookupDue_ = false;
    const Button* under = mousePresent_ ? UnderPointer() : nullptr;
    ShowHand(under && under->isEnabled);
}

void Input::ShowHand(bool hand) {
    if (hand == handShown_) return;
    // Recorded before the display check, so that HandCursor answers correctly without a display
    // too.
    handShown_ = hand;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // no cursor without a display (tests)
    // Made on first use and kept for reuse. If SDL cannot make it, the default cursor stays and
    // the next change to a hand tries again.
    if (hand && !hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(hand && hand_ ? hand_ : SDL_GetDefaultCursor());
}

}  // namespace bv
