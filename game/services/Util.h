#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/TextEncoding.h"

namespace bv {

/// The game's static toolbox. Every random draw of the game goes through here, so the
/// shared generator's seed decides all of them.
class Util {
public:
    Util() = delete;

    /// Standard Base64 of the text's bytes in oEncoding (UTF-8 when absent).
    static std::string Base64Encoding(const std::string& EncodingText, std::optional<TextEncoding> oEncoding = {});

    /// Inverse of Base64Encoding; invalid Base64 throws std::invalid_argument to the caller.
    static std::string Base64Decoding(const std::string& DecodingText, std::optional<TextEncoding> oEncoding = {});

    /// A short random identifier: a fresh UUID folded to 32 bits, upper-case hex, no leading zeros.
    static std::string GetFormNumber();

    /// The fold behind GetFormNumber, on a UUID's platform byte form.
    static std::string FormNumberFromBytes(const std::array<uint8_t, 16>& platformBytes);

    static void SetRandSeed(int seed);

    /// Uniform over [min, max], both ends included. min > max gives min.
    static int GetRandRange(int min, int max);

    /// Uniform over the closed range [min, max + 0.1f]: the extra tenth is deliberate.
    static float GetRandRange(float min, float max);

    /// 1 to 100; "below 51" is exactly a coin toss.
    static int GetRandRate();
};

}  // namespace bv
