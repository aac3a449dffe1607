#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Gamepads.h"

union SDL_Event;
struct SDL_Cursor;

namespace bv {

class Button;
class Engine;
class SceneObject;
enum class ButtonKey;

/// Pointer and keys. Mouse and touch are one pointer (the first finger down), mapped through
/// the letterbox to canvas points. SDL events are queued as they arrive and take effect in the
/// engine's Input phase: a press goes to the topmost live button under the pointer, and its
/// click handlers run when the pointer is released over the same button. Escape and the
/// Android back key are the back key, which reads as pressed for exactly one frame.
///
/// Keys that stand for a button (Space and Enter for the screen's main control, 1 to 3 for
/// the choices; see ButtonKey) press it through the same pointer path a finger takes, so
/// whatever keeps a finger from a button keeps the key from it too.
///
/// Tab, Shift+Tab and the arrows move the focus (see Focus) over every control a finger could
/// press; while its ring shows, Enter and Space press the focused control instead of the main
/// one. Game controllers (see Gamepads) do the same: the d-pad and the stick move the focus,
/// A is Enter, B the back key and Start the screen's main control.
///
/// Also the desktop conventions: F11 and Alt+Enter toggle full screen, the pointer becomes a
/// hand over a button that a click would press, and the window's minimised / background /
/// unfocused state is tracked for the front end to pause and mute.
///
/// Create it inside the engine's lifetime; it registers its Input-phase hook and, when the
/// engine has none yet, itself as the engine's input service.
class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The current engine's input, or null.
    static Input* Current();
    /// The back key went down this frame (false without an input service).
    static bool BackKeyDown();
    /// The back key went down this frame for a screen that acts on it: not while a fade or
    /// another whole-screen guard of the screen's scene holds presses (PressGuard::ScreenHeld).
    static bool BackKeyDown(const SceneObject& screen);

    // ---- fed by the front end ----
    void HandleEvent(const SDL_Event& e);
    /// Drains SDL's event queue into HandleEvent; true when anything came.
    bool PumpEvents();

    // ---- read by the game ----
    bool BackPressed() const { return back_; }
    /// Takes this frame's back key for one reader (an overlay that closes on it), so that the
    /// screens underneath do not also act on it.
    void ConsumeBack() { back_ = false; }
    /// Last known pointer position in canvas units.
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    /// The button the held pointer went down on (null when not held or it has gone).
    Button* PressedButton() const { return pressed_.Get(); }
    /// The topmost live button under the pointer (null when none or the pointer is away, as
    /// a finger is between touches). Looked up again whenever the pointer moves or presses,
    /// and otherwise every few frames, for what moves under a pointer that stays put.
    Button* UnderPointer() const;
    /// Tree walks made to find the button under the pointer, for tests that keep it bounded.
    std::int64_t PointerLookups() const { return pointerLookups_; }
    /// Whether the pointer shows as a hand (a mouse over an enabled button, held or not).
    bool HandCursor() const { return handShown_; }
    /// The button under a mouse pointer that is not pressing anything.
    Button* HoveredButton() const;

    /// The keyboard and pad focus.
    Focus& GetFocus() { return focus_; }
    /// The game controllers (none where SDL does not run).
    Gamepads& Pads() { return pads_; }

    // ---- injected input (the script runner), taking effect in the next Input phase ----
    void InjectPointerDown(Vec2 canvasPoint);
    void InjectPointerUp(Vec2 canvasPoint);
    void InjectPointerMove(Vec2 canvasPoint);
    void InjectBack();
    /// A key that stands for a button (as Space, Enter, 1, 2 and 3 do): presses the topmost
    /// live, enabled button with that key, unless something else would take a finger at its
    /// centre (a popup over it). The press is held for a few frames, so that it shows.
    void InjectKey(ButtonKey key);
    /// Tab, Shift+Tab or an arrow: moves the focus.
    void InjectFocusMove(FocusMove move);
    /// Enter or Space: presses the focused control while the ring shows, else the screen's main
    /// control (the button with ButtonKey::Confirm).
    void InjectConfirm();
    /// A pad's button, as a controller's press does.
    void InjectPad(PadButton button);
    /// Presses the object's button the way a finger does: down at the centre of its widget in
    /// the next Input phase, up at the same point `holdFrames` frames later. As a tap, it takes
    /// the focus ring away. False when the object has no live button with a live widget.
    bool PressButton(SceneObject& o, int holdFrames = 1);
    /// The canvas point such a press goes to: the centre of the object's widget, when it has a
    /// live button and widget.
    static std::optional<Vec2> ButtonCentre(SceneObject& o);

    // ---- window state ----
    bool Minimised() const { return minimised_; }
    bool Focused() const { return focused_; }
    /// Minimised, hidden, sent to the background by the system or no longer the window the
    /// keys go to: the front end pauses and mutes the game then.
    bool InBackground() const { return minimised_ || hidden_ || appBackground_ || !focused_; }
    /// Called when InBackground() changes.
    std::function<void(bool inBackground)> onBackgroundChanged;

private:
    enum class Kind { Down, Up, Move, Back, Key, Confirm, Focus };
    struct Event {
        Kind kind;
        Vec2 point;
        bool mouse = false;
        int delayFrames = 0;
        ButtonKey key{};
        FocusMove move{};
        /// A press made for a key or the pad, which leaves the focus ring up (a tap takes it away).
        bool byKey = false;
    };

    void RunFrame();
    void Process(const Event& e);
    void Queue(Kind kind, Vec2 point, bool mouse, int delayFrames = 0);
    void PressByKey(ButtonKey key);
    void PressForKey(SceneObject& o);
    void HandleKeyDown(const SDL_Event& e);
    void ShowHand(bool hand);
    Vec2 WindowToCanvas(float x, float y) const;
    void SetWindowState(bool minimised, bool hidden, bool appBackground, bool focused);

    Engine& engine_;
    std::shared_ptr<Input*> self_;  // lets the engine's hook outlive this object safely
    std::vector<Event> queue_;
    bool back_ = false;
    Vec2 pointer_;
    bool held_ = false;
    bool mousePresent_ = false;  // a mouse pointer inside the window (hover applies)
    bool pointerAway_ = true;    // no pointer position to hit-test (finger lifted, left window)
    long long finger_ = -1;      // the touch finger that drives the pointer
    Ref<Button> pressed_;
    Ref<Button> under_;
    bool lookupDue_ = true;     // the pointer moved or pressed since the last lookup
    int framesSinceLookup_ = 0;
    std::int64_t pointerLookups_ = 0;
    bool handShown_ = false;
    SDL_Cursor* hand_ = nullptr;
    bool minimised_ = false;
    bool hidden_ = false;
    bool appBackground_ = false;
    bool focused_ = true;
    Focus focus_;
    Gamepads pads_;
};

}  // namespace bv
