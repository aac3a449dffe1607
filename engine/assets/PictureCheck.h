#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/PicturePaths.h"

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
/// `width` and `height` are its size for layout: the declared size of a whole picture, the
/// part's size in the units it is laid in for a view; its pixels may be more or fewer.
struct DecodedPicture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    std::string fault;
    int width = 0;
    int height = 0;
};

/// Checks then decodes, through the one reading: what passes the check is what is decoded.
/// An SVG is drawn as `view` shows it: only the part that shows, at the pixels it covers. A
/// PNG comes out whole at its own size whatever the view.
DecodedPicture DecodePictureFile(const std::filesystem::path& file, const PictureView& view = {});
DecodedPicture DecodePictureBytes(const std::string& bytes, PictureFormat named, const PictureView& view = {});
/// Checks and reads the size only (as `view` shows it): no pixels are kept, and an SVG is
/// not drawn.
DecodedPicture SizePictureFile(const std::filesystem::path& file, const PictureView& view = {});

}  // namespace bv
