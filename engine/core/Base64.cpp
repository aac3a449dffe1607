/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions gather a group into a 24-bit number and cut it up again, and both rest on the one
 * alphabet: the decoder's reverse table is built from it at compile time.
 */
#include "engine/core/Base64.h"

#include <array>
#include <stdexcept>

namespace bv {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    // Zero is the value of 'A', so characters outside the alphabet need -1.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr auto kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. A single 0x4D gives the values 19 and 16, so
        // "TQ==".
        uint32_t n = uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw std::invalid_argument("Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    // Padding may only close the text: "xx==" or "xxx=".
    size_t padding = 0;
    // The length is a multiple of four here, so a text that is not empty has a character before
    // the last.
    if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;

    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    const size_t dataEnd = text.size() - padding;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const size_t pos = i + k;
            const char c = text[pos];
            int value = 0;
            if (pos < dataEnd) {
                value = kReverse[static_cast<unsigned char>(c)];
                // '=' is not in the table either, so one before dataEnd lands here: "A=AA" fails
                // at offset 1.
                if (value < 0) {
                    if (c == '=') throw std::invalid_argument("Base64: padding '=' inside the text at offset " + std::to_string(pos));
                    throw std::invalid_argument("Base64: character code " + std::to_string(static_cast<unsigned char>(c)) +
                                                " at offset " + std::to_string(pos) + " is outside the alphabet");
                }
            }
            n = (n << 6) | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        // The last group yields one byte fewer for each '=': "TQ==" gives back only 0x4D.
        if (i + 4 < text.size() || padding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (i + 4 < text.size() || padding < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

}  // namespace bv
