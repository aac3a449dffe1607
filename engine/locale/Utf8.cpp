/*
 * Checks and decodes UTF-8 one character at a time. Both public functions measure with CharLength,
 * so they agree on what is well formed; on a bad byte InvalidUtf8At stops, while NextCodepoint
 * returns U+FFFD and moves on one byte. Callers must pass an offset inside the text.
 */
#include "engine/locale/Utf8.h"

namespace bv {

namespace {

// The length of the well-formed character at `at`, or 0.
std::size_t CharLength(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // Refuses a character cut off by the end of the text before its later bytes are read.
    if (n == 0 || at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    if (c == 0xE0 && b(1) < 0xA0) return 0;
    if (c == 0xED && b(1) > 0x9F) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;
    if (c == 0xF4 && b(1) > 0x8F) return 0;
    return n;
}

}  // namespace

std::size_t InvalidUtf8At(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = CharLength(text, at);
        if (n == 0) return at;
        at += n;
    }
    return std::string_view::npos;
}

char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const std::size_t n = CharLength(text, at);
    if (n == 0) {
        ++at;
        return U'\uFFFD';
    }
    const auto c = static_cast<unsigned char>(text[at]);
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    // Each later byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, U+00E9.
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += n;
    return cp;
}

}  // namespace bv
