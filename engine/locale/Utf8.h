#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace bv {

/// The offset of the first byte that does not begin a well-formed UTF-8 character (no
/// overlong forms, surrogates or values past U+10FFFF), or npos for valid text.
std::size_t InvalidUtf8At(std::string_view text);
inline bool IsUtf8(std::string_view text) { return InvalidUtf8At(text) == std::string_view::npos; }

/// The character at `at` of valid UTF-8 text, moving `at` past it.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace bv
