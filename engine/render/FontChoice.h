#pragma once
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace bv {

/// True when `font` has a glyph of every character of the UTF-8 `text` (line breaks and
/// other control characters need none).
bool ProvidesAll(TTF_Font* font, std::string_view text);

/// The font file that draws `text` at `pixelSize`: `mainFile`, or `fallbackFile` (when there
/// is one) for a text that the main font lacks a character of. A text is drawn in one font
/// whole, so that its letters and spacing match; the main font draws every text it can,
/// whatever the language.
const std::string& ChooseFontFile(const std::string& mainFile, const std::string& fallbackFile, int pixelSize,
                                  std::string_view text);

}  // namespace bv
