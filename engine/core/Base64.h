#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const uint8_t> bytes);

/// Strict inverse of Base64Encode. Throws std::invalid_argument for a character outside
/// the alphabet, a length that is not a multiple of four, or misplaced padding.
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace bv
