/*
 * Looks through the text one code point at a time, and turns to the fallback at the first one the
 * main font lacks.
 */
#include "engine/render/FontChoice.h"

#include <SDL_ttf.h>

#include "engine/locale/Utf8.h"
#include "engine/render/FontCache.h"

namespace bv {

bool ProvidesAll(TTF_Font* font, std::string_view text) {
    if (!font) return false;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodepoint(text, at);
        if (c < 0x20 || c == 0x7F) continue;
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
    }
    return true;
}

const std::string& ChooseFontFile(const std::string& mainFile, const std::string& fallbackFile, int pixelSize,
                                  std::string_view text) {
    // Without a fallback the main font isn't even opened here; with one, a main font that cannot
    // be opened loses every text.
    if (fallbackFile.empty() || ProvidesAll(FontCache::Get(mainFile, pixelSize), text)) return mainFile;
    return fallbackFile;
}

}  // namespace bv
