#pragma once
// The look shared by the figures that tell a player what a roll did (damage at the monster,
// the roll's total): cream figures, gold for the remarkable ones, an ink outline.
#include <string>

#include "engine/math/Vec.h"

namespace bv {

class Label;
class SceneObject;

constexpr Color kFeedbackCream{1.0f, 0.957f, 0.839f, 1};
constexpr Color kFeedbackGold{1.0f, 0.773f, 0.2f, 1};
constexpr Color kFeedbackInk{0.165f, 0.106f, 0.239f, 1};

struct FeedbackTextStyle {
    int fontSize;
    int width;
    int height;
    float outline;  // the ink outline's distance
    int depth;
};

/// A hidden child of `parent` holding an outlined feedback label in that style.
Label& AddFeedbackLabel(SceneObject& parent, const std::string& name, const FeedbackTextStyle& style);

}  // namespace bv
