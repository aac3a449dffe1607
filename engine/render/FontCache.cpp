/*
 * Keeps one process-wide table of open fonts and starts SDL_ttf when the first is asked for. The
 * table owns the fonts, so pointers from Get must not be used after Clear; a later Get starts the
 * library again.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace bv {

namespace {

struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    bool started = false;
    ~Fonts() { Close(); }
    void Close() {
        // Fonts are closed before the library quits, and left alone if it has already been shut
        // down elsewhere.
        for (auto& [key, font] : open)
            if (font && TTF_WasInit()) TTF_CloseFont(font);
        open.clear();
        if (started && TTF_WasInit()) TTF_Quit();
        started = false;
    }
};

Fonts& Store() {
    static Fonts fonts;
    return fonts;
}

}  // namespace

TTF_Font* FontCache::Get(const std::string& path, int pixelSize) {
    Fonts& f = Store();
    auto key = std::make_pair(path, pixelSize);
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    if (!f.started) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        f.started = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Warning("cannot open font " + path + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    // Failures are stored as null too, so the same file and size are not tried again until Clear.
    f.open.emplace(std::move(key), font);
    return font;
}

const char* FontCache::SystemFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

void FontCache::Clear() { Store().Close(); }

}  // namespace bv
