#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// How text (held as UTF-8 in std::string) becomes bytes and back.
enum class TextEncoding { Utf8, Utf16Le, Latin1 };

/// Text to bytes, without a byte-order mark. Characters Latin-1 cannot hold become '?';
/// invalid UTF-8 in the input is read as U+FFFD first.
std::vector<uint8_t> EncodeText(std::string_view text, TextEncoding encoding);

/// Bytes to UTF-8 text. Invalid sequences become U+FFFD (one per maximal subpart for
/// UTF-8; one per lone surrogate or odd trailing byte for UTF-16LE); never throws.
std::string DecodeText(std::span<const uint8_t> bytes, TextEncoding encoding);

}  // namespace bv
