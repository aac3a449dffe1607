#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

namespace bv {

/// PNG in and out. On the desktop through libpng itself, which the font library has loaded
/// already: the game then needs no SDL_image, whose decoders of a dozen other formats (TIFF,
/// JPEG, WebP and theirs) would be loaded and relocated at every start. The browser build has
/// SDL_image's own reader and writer, built in. Any thread.

/// The picture of whole, checked PNG bytes as RGBA32; null, with SDL's error set, when they
/// cannot be decoded.
SDL_Surface* DecodePng(const std::string& bytes);
/// Writes a surface (of any pixel format) as a PNG file; false, with SDL's error set, when it
/// cannot.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace bv
