#pragma once
#include <compare>
#include <string>

namespace bv {

/// How a picture is shown, so that it is decoded at that size and no more of it than shows:
/// laid `laidWidth` units wide (its height following its shape) about its middle, at
/// `pixelsPerUnit` output pixels a unit (never finer than the picture's own pixels: a window
/// larger than the picture stretches it, as it would the whole), of which only a part `partWidth` x `partHeight` units
/// shows, its middle at `partX`, `partY` from the picture's (y up). What of the part lies
/// outside the picture is left clear. Laid nowhere, it is the whole picture at `pixelsPerUnit`
/// pixels a pixel of its own (never more): the default, 1, is the picture at its own size.
struct PictureView {
    float laidWidth = 0;
    float partWidth = 0;
    float partHeight = 0;
    float partX = 0;
    float partY = 0;
    float pixelsPerUnit = 1;

    bool Whole() const { return !(laidWidth > 0); }
    friend bool operator==(const PictureView&, const PictureView&) = default;
};

/// A picture below "Resources" and how it is shown.
struct ShownPicture {
    std::string path;
    PictureView view{};
};

/// A sprite by its atlas and its name in it.
struct SpritePath {
    std::string atlas;
    std::string sprite;
    friend auto operator<=>(const SpritePath&, const SpritePath&) = default;
};

}  // namespace bv
