/*
 * Converts text to and from Base64, folds random UUID bytes into a short hex identifier, and draws
 * numbers from the engine's generator, mapping inclusive integer bounds onto a range call that
 * leaves out its upper end.
 */
#include "game/services/Util.h"

#include <climits>

#include "engine/core/Base64.h"
#include "engine/core/Random.h"
#include "engine/core/Uuid.h"

namespace bv {

std::string Util::Base64Encoding(const std::string& EncodingText, std::optional<TextEncoding> oEncoding) {
    const auto bytes = EncodeText(EncodingText, oEncoding.value_or(TextEncoding::Utf8));
    return Base64Encode(bytes);
}

std::string Util::Base64Decoding(const std::string& DecodingText, std::optional<TextEncoding> oEncoding) {
    const auto bytes = Base64Decode(DecodingText);
    return DecodeText(bytes, oEncoding.value_or(TextEncoding::Utf8));
}

std::string Util::GetFormNumber() { return FormNumberFromBytes(Uuid::NewRandom().ToPlatformBytes()); }

std::string Util::FormNumberFromBytes(const std::array<uint8_t, 16>& platformBytes) {
    uint32_t folded = 0;
    for (size_t offset = 0; offset < 16; offset += 4) {
        // Each byte is widened before the shift, since a promoted int could not hold a high byte
        // moved up 24 bits.
        folded ^= uint32_t{platformBytes[offset]} | (uint32_t{platformBytes[offset + 1]} << 8) |
                  (uint32_t{platformBytes[offset + 2]} << 16) | (uint32_t{platformBytes[offset + 3]} << 24);
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Runs at least once, so a fold of 0 gives "0" and not an empty string; 0x1A puts in A, then 1
    // before it, giving "1A".
    do {
        text.insert(text.begin(), digits[folded & 0xF]);
        folded >>= 4;
    } while (folded != 0);
    return text;
}

void Util::SetRandSeed(int seed) { Random::Seed(static_cast<uint32_t>(seed)); }

int Util::GetRandRange(int min, int max) {
    if (max < INT_MAX) return Random::Range(min, max + 1);
    // max + 1 would overflow: draw one below and shift, or take all 32 bits for the full span.
    if (min == INT_MIN) return static_cast<int>(Random::NextU32());  // modular since C++20
    // min - 1 cannot overflow, as INT_MIN has already returned; for 5 to INT_MAX this draws 4 to
    // INT_MAX - 1, then adds 1.
    return Random::Range(min - 1, max) + 1;
}

float Util::GetRandRange(float min, float max) { return Random::Range(min, max + 0.1f); }

int Util::GetRandRate() { return Random::Range(1, 101); }

}  // namespace bv
