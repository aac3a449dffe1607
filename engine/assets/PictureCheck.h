#pragma once
#include <filesystem>
#include <string>

namespace bv {

/// Pictures past these are refused before decoding: the largest we ship is 1440 x 4400, and a
/// decoded picture costs four bytes a pixel.
inline constexpr long kMaxPictureSide = 8192;
inline constexpr long kMaxPicturePixels = 16L << 20;

/// What is wrong with a picture file, or empty when it can be decoded: checked from the file's
/// own declarations, without decoding it. A PNG must be whole (every chunk within the file and
/// matching its checksum, through IEND); an SVG must declare its size (width and height, or a
/// viewBox) and close its root element. Either way the declared size must be within the limits.
std::string CheckPictureFile(const std::filesystem::path& file);

/// The same for picture bytes in memory; `svg` picks the kind.
std::string CheckPictureBytes(const std::string& bytes, bool svg);

}  // namespace bv
