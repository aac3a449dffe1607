#pragma once
#include <optional>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/DrawQuad.h"
#include "engine/scene/Handle.h"
#include "engine/ui/FocusOrder.h"

namespace bv {

class Button;
class Engine;

/// The keyboard and pad focus: one control of the front screen or popup that Enter, Space or
/// a pad's A presses, shown by a ring. It goes only to a control a finger could press at its
/// middle right now: a live, enabled, visible button inside the screen that nothing covers
/// and no guard holds. Any button is such a control, with no code of its own.
///
/// The ring shows once a key or the pad has moved the focus and hides on a tap; the focus is
/// remembered meanwhile. When the focused control can no longer be pressed (a popup opened
/// over it, it was hidden, its screen went), the focus moves to the screen's main control (the
/// one with ButtonKey::Confirm), or else to the first in reading order; the control it left
/// is remembered, and the focus goes back to it once that is pressable again and the focus has
/// to move once more (the popup closed).
class Focus {
public:
    explicit Focus(Engine& engine);

    /// A move by a key or the pad. The first one while no ring shows only shows it.
    void Move(FocusMove move);
    /// A tap or click: the ring goes; the focus stays where it was.
    void Hide() { shown_ = false; }
    bool Shown() const { return shown_; }
    /// The focused control while the ring shows; null when it does not or nothing can be
    /// pressed now (a fade running).
    Button* Current() const { return shown_ ? current_.Get() : nullptr; }
    /// Once a frame, after the input: keeps the focus on a control that can be pressed.
    /// Costs a look at the focused control only, unless it has to move.
    void Follow();
    /// The ring shows but nothing can be pressed: Follow looks the screen over every few
    /// frames until something can.
    bool Seeking() const { return shown_ && !current_.Get(); }

    /// Appends the ring's quads (none while it is hidden): a bright band with a dark edge on
    /// both sides, so that it shows on light and dark pictures alike, kept within the screen.
    void AppendRing(const CanvasLayout& layout, std::vector<DrawQuad>& out);

    /// Whether a finger could press `button` now, and where it lies on the canvas.
    static std::optional<RectF> Reachable(Engine& engine, Button& button);
    /// Where the button's widget lies on the canvas (its bounds, turned or not); none when it
    /// has no live widget or covers nothing.
    static std::optional<RectF> Bounds(const Button& button);
    /// Every such control, in reading order.
    static void Collect(Engine& engine, std::vector<FocusTarget>& out);

private:
    /// Where the focus goes when it has to move: back to a control it left, or the default.
    Button* Landing();
    void Remember(Button& left);

    Engine& engine_;
    Ref<Button> current_;
    bool shown_ = false;
    int sinceLanding_ = 0;  // frames since the screen was last looked over for a control
    /// Controls the focus left without being moved off them, the latest last.
    std::vector<Ref<Button>> left_;
    std::vector<FocusTarget> targets_;  // reused, so that moving allocates nothing once warm
    TexturePtr white_;
};

}  // namespace bv
