#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/render/Rect.h"

namespace bv {

class Button;

/// A control the focus may go to, with its rectangle on the canvas (y up).
struct FocusTarget {
    Button* button = nullptr;
    RectF rect;
};

/// The ways a key or a pad moves the focus: through the reading order (Tab, Shift+Tab), or to
/// the nearest control in a direction (the arrows, the d-pad, the stick).
enum class FocusMove { Next, Previous, Up, Down, Left, Right };

/// Puts the targets in reading order: rows from the top of the screen down, each row from left
/// to right. A target joins the row above when its middle lies within the height of the row's
/// first target, so that a small switch beside a large button reads as one row.
void SortReadingOrder(std::vector<FocusTarget>& targets);

/// The index of the target that a move in `move`'s direction from `targets[from]` reaches:
/// among those whose both edges along the move lie past the source's, one straight ahead (its
/// span across the move overlaps the source's) before one off to the side, and the nearest
/// first, the gap ahead weighing more than the offset sideways. Next and Previous step
/// through the order as given, wrapping round. None when nothing lies that way.
std::optional<std::size_t> FocusStep(const std::vector<FocusTarget>& targets, std::size_t from, FocusMove move);

}  // namespace bv
