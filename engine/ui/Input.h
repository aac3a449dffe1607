#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"

union SDL_Event;

namespace bv {

class Button;
class Engine;
class SceneObject;

/// Pointer and keys. Mouse and touch are one pointer (the first finger down), mapped through
/// the letterbox to canvas points. SDL events are queued as they arrive and take effect in the
/// engine's Input phase: a press goes to the topmost live button under the pointer, and its
/// click handlers run when the pointer is released over the same button. Escape and the
/// Android back key are the back key, which reads as pressed for exactly one frame.
///
/// Also the desktop conventions: F11 and Alt+Enter toggle full screen, and the window's
/// minimised / background state is tracked for the front end to pause and mute.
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

    // ---- fed by the front end ----
    void HandleEvent(const SDL_Event& e);
    /// Drains SDL's event queue into HandleEvent.
    void PumpEvents();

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
    /// The topmost live button under the pointer this frame (null when none or the pointer
    /// is away, as a finger is between touches).
    Button* UnderPointer() const { return under_.Get(); }
    /// The button under a mouse pointer that is not pressing anything.
    Button* HoveredButton() const;

    // ---- injected input (the script runner), taking effect in the next Input phase ----
    void InjectPointerDown(Vec2 canvasPoint);
    void InjectPointerUp(Vec2 canvasPoint);
    void InjectPointerMove(Vec2 canvasPoint);
    void InjectBack();
    /// Presses the object's button the way a finger does: down at the centre of its widget in
    /// the next Input phase, up at the same point one frame later. False when the object has
    /// no live button with a live widget.
    bool PressButton(SceneObject& o);

    // ---- window state ----
    bool Minimised() const { return minimised_; }
    bool Focused() const { return focused_; }
    /// Minimised, hidden or sent to the background by the system: the front end pauses and
    /// mutes the game then.
    bool InBackground() const { return minimised_ || hidden_ || appBackground_; }
    /// Called when InBackground() changes.
    std::function<void(bool inBackground)> onBackgroundChanged;

private:
    enum class Kind { Down, Up, Move, Back };
    struct Event {
        Kind kind;
        Vec2 point;
        bool mouse = false;
        int delayFrames = 0;
    };

    void RunFrame();
    void Process(const Event& e);
    void Queue(Kind kind, Vec2 point, bool mouse, int delayFrames = 0);
    Vec2 WindowToCanvas(float x, float y) const;
    void SetWindowState(bool minimised, bool hidden, bool appBackground);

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
    bool minimised_ = false;
    bool hidden_ = false;
    bool appBackground_ = false;
    bool focused_ = true;
};

}  // namespace bv
