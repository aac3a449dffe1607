#pragma once
#include <compare>
#include <string>

namespace bv {

/// A picture below "Resources" and how many pixels wide it is shown (0: at its own size).
struct ShownPicture {
    std::string path;
    int shownWidth = 0;
};

/// A sprite by its atlas and its name in it.
struct SpritePath {
    std::string atlas;
    std::string sprite;
    friend auto operator<=>(const SpritePath&, const SpritePath&) = default;
};

}  // namespace bv
