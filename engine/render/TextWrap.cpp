#include "engine/render/TextWrap.h"

#include <SDL_ttf.h>

#include <string_view>
#include <utility>
#include <vector>

#include "engine/locale/Utf8.h"

namespace bv {

namespace {

// Han, kana and the CJK marks: a line may break between any two of them.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Katakana, and the long-vowel mark: a loanword such as モンスター stays whole, as a
// word of letters does.
bool Katakana(char32_t c) { return c >= 0x30A0 && c <= 0x30FF; }

// Marks that close what comes before them: a line never starts with one.
bool Closing(char32_t c) {
    return std::u32string_view(U"、。，．！？：；）」』】〕〉》ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?,.:;)]}%").find(c) !=
           std::u32string_view::npos;
}

// Marks that open what follows them: a line never ends with one.
bool Opening(char32_t c) { return std::u32string_view(U"（「『【〔〈《([{").find(c) != std::u32string_view::npos; }

int Width(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// One line of the text (no "\n"), broken greedily at its break chances.
void WrapLine(TTF_Font* font, std::string_view line, int maxPixels, std::string& out) {
    if (Width(font, std::string(line)) <= maxPixels) {
        out += line;
        return;
    }
    // The pieces between break chances; a piece keeps the space that ends it.
    std::vector<std::string> pieces;
    std::string piece;
    char32_t before = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = at;
        const char32_t c = NextCodepoint(line, at);
        const bool chance = !piece.empty() && before != U' ' && !Closing(c) && !Opening(before) &&
                            (BreaksAnywhere(c) || BreaksAnywhere(before)) && !(Katakana(c) && Katakana(before));
        if (chance) pieces.push_back(std::exchange(piece, {}));
        piece.append(line.substr(start, at - start));
        if (c == U' ') pieces.push_back(std::exchange(piece, {}));
        before = c;
    }
    if (!piece.empty()) pieces.push_back(piece);
    // A closing mark set off by a space ("dés !") stays with the word before it.
    for (std::size_t i = pieces.size(); i-- > 1;) {
        std::size_t first = 0;
        if (Closing(NextCodepoint(pieces[i], first))) {
            pieces[i - 1] += pieces[i];
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::string current;
    for (const std::string& p : pieces) {
        std::string tried = current + p;
        std::string shown = tried;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        if (current.empty() || Width(font, shown) <= maxPixels) {
            current = std::move(tried);
            continue;
        }
        while (!current.empty() && current.back() == ' ') current.pop_back();
        out += current;
        out += '\n';
        current = p;
    }
    while (!current.empty() && current.back() == ' ') current.pop_back();
    out += current;
}

}  // namespace

std::string WrapText(TTF_Font* font, std::string_view text, int maxPixels) {
    if (!font || maxPixels <= 0) return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        WrapLine(font, text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), maxPixels, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

}  // namespace bv
