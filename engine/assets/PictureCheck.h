#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bv {

/// Pictures past these are refused before decoding: the largest we ship is 1440 x 4400, and a
/// decoded picture costs four bytes a pixel.
inline constexpr long kMaxPictureSide = 8192;
inline constexpr long kMaxPicturePixels = 16L << 20;
/// SVG source past this is refused unread: parsing costs time and memory by the byte (60 MB of
/// paths is a minute and half a gigabyte), and the largest we ship is about 90 KB.
inline constexpr std::size_t kMaxSvgBytes = 1u << 20;

/// The two kinds of picture the game draws. A file's kind comes from its content; its name
/// must say the same.
enum class PictureFormat { Png, Svg };

/// The kind a file name says.
PictureFormat NamedFormat(const std::filesystem::path& file);

/// What is wrong with a picture file, or empty when it decodes as the kind it holds within the
/// limits: read as its decoder reads it. An SVG is parsed by the rasteriser's own parser and
/// its size is the one that parser finds; a PNG must be whole (every chunk within the file and
/// matching its checksum, through IEND), declare a size and a pixel layout PNG allows, and
/// decode at that size. Neither is rasterised.
std::string CheckPictureFile(const std::filesystem::path& file);

/// The same for picture bytes in memory, under a name of kind `named`.
std::string CheckPictureBytes(const std::string& bytes, PictureFormat named);

/// A picture decoded (RGBA32 for an SVG, whatever the PNG holds otherwise), or what is wrong.
/// `width` and `height` are its declared size, whatever size its pixels were drawn at.
struct DecodedPicture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    std::string fault;
    int width = 0;
    int height = 0;
};

/// Checks then decodes, through the one reading: what passes the check is what is decoded.
/// An SVG is drawn `shownWidth` pixels wide, keeping its shape (never wider than its declared
/// size: 0, or more, is that size); a PNG comes out at its own size whatever is asked.
DecodedPicture DecodePictureFile(const std::filesystem::path& file, int shownWidth = 0);
DecodedPicture DecodePictureBytes(const std::string& bytes, PictureFormat named, int shownWidth = 0);
/// Checks and reads the declared size only: no pixels are kept (and an SVG is not drawn).
DecodedPicture SizePictureFile(const std::filesystem::path& file);

}  // namespace bv
