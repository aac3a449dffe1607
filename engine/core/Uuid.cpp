/*
 * Makes random version 4 ids and writes them as text or in the platform's byte order. The bytes
 * are stored in the order the text shows them; only ToPlatformBytes rearranges a copy.
 */
#include "engine/core/Uuid.h"

#include <random>

namespace bv {

Uuid Uuid::NewRandom() {
    static std::random_device device;
    Uuid id;
    for (size_t i = 0; i < id.bytes.size(); i += 4) {
        const uint32_t word = device();
        for (size_t k = 0; k < 4; ++k) id.bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    // Only the high bits are fixed, here and in byte 8; the other 122 stay random.
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

std::string Uuid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::array<uint8_t, 16> Uuid::ToPlatformBytes() const {
    std::array<uint8_t, 16> out = bytes;
    // The first three fields are reversed, the last eight bytes stay: 00112233-4455-6677 becomes
    // 33221100 5544 7766.
    for (size_t i = 0; i < 4; ++i) out[i] = bytes[3 - i];
    out[4] = bytes[5];
    out[5] = bytes[4];
    out[6] = bytes[7];
    out[7] = bytes[6];
    return out;
}

}  // namespace bv
