#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace bv {

namespace {

// Far beyond any font a game ships.
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;

struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    // Each file read once, whole: every size opens from these bytes, where opening from the
    // file would read its tables again in small pieces, a system call each.
    std::map<std::string, std::string> bytes;
    bool started = false;
    ~Fonts() { Close(); }
    void Close() {
        for (auto& [key, font] : open)
            if (font && TTF_WasInit()) TTF_CloseFont(font);
        open.clear();
        bytes.clear();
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
    TTF_Font* font = nullptr;
    std::string problem;
    auto file = f.bytes.find(path);
    if (file == f.bytes.end()) {
        try {
            file = f.bytes.emplace(path, ReadWholeFile(path, kMaxFontBytes)).first;
        } catch (const FileReadError& e) {
            problem = e.Problem();
        }
    }
    if (file != f.bytes.end()) {
        // The bytes stay until every font is closed.
        SDL_RWops* in = SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
        font = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
        if (!font) problem = TTF_GetError();
    }
    if (!font) Log::Warning("cannot open font " + path + " at " + std::to_string(pixelSize) + " px: " + problem);
    f.open.emplace(std::move(key), font);
    return font;
}

const char* FontCache::SystemFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

void FontCache::Clear() { Store().Close(); }

}  // namespace bv
