#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace bv {

/// Open TrueType fonts by file and pixel size, kept for the whole run (labels ask every time
/// their text changes). Starts SDL_ttf on first use.
class FontCache {
public:
    /// The font, or null (logged once per file and size) when it cannot be opened.
    static TTF_Font* Get(const std::string& path, int pixelSize);
    /// The system's DejaVu Sans Bold, for runs without an asset folder.
    static const char* SystemFontPath();
    /// Closes every font (the process end does it otherwise).
    static void Clear();
};

}  // namespace bv
