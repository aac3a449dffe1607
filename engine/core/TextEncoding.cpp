/*
 * Converts between UTF-8 strings and bytes in three encodings, mostly by way of code points.
 * EncodeText first decodes the string, then writes each code point in the target form; DecodeText
 * goes from bytes to code points and always ends in UTF-8. Bad input is replaced while decoding,
 * so the writing side gets no surrogates and nothing above U+10FFFF, and does not check for them.
 */
#include "engine/core/TextEncoding.h"

namespace bv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Unicode's recommended practice (the one browsers and common runtimes follow): a lead
// byte plus the longest valid prefix of its continuation bytes is one maximal subpart,
// replaced by one U+FFFD; the offending byte is then read afresh.
std::u32string DecodeUtf8(std::span<const uint8_t> bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = bytes[i++];
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        int needed = 0;
        char32_t cp = 0;
        // The range allowed for the next continuation byte. Some lead bytes narrow it below, for
        // the second byte only.
        uint8_t lower = 0x80, upper = 0xBF;
        // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they
        // fall to the last branch, as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            cp = lead & 0x0Fu;
            if (lead == 0xE0) lower = 0xA0;  // overlong
            if (lead == 0xED) upper = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            cp = lead & 0x07u;
            if (lead == 0xF0) lower = 0x90;  // overlong
            if (lead == 0xF4) upper = 0x8F;  // beyond U+10FFFF
        } else {
            out.push_back(kReplacement);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < needed; ++k) {
            // The offending byte is not consumed, so the outer loop takes it as a new lead: E2 82
            // 41 gives U+FFFD and then 'A'. Input that ends early stops here too.
            if (i >= bytes.size() || bytes[i] < lower || bytes[i] > upper) {
                complete = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (bytes[i++] & 0x3Fu);
            lower = 0x80;
            upper = 0xBF;
        }
        out.push_back(complete ? cp : kReplacement);
    }
    return out;
}

std::u32string DecodeUtf16Le(std::span<const uint8_t> bytes) {
    std::u32string out;
    // One extra place for the replacement of an odd last byte.
    out.reserve(bytes.size() / 2 + 1);
    const size_t units = bytes.size() / 2;
    // Low byte first: 34 12 is the unit 0x1234.
    auto unitAt = [&](size_t u) { return static_cast<char16_t>(bytes[2 * u] | (bytes[2 * u + 1] << 8)); };
    for (size_t u = 0; u < units; ++u) {
        const char16_t unit = unitAt(u);
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
            const char16_t next = unitAt(u + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = U+1F600.
                out.push_back(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{next} - 0xDC00));
                // Skips the low half, already used. When the pair does not match, the next unit is
                // left to be read on its own.
                ++u;
                continue;
            }
        }
        out.push_back((unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : char32_t{unit});
    }
    if (bytes.size() % 2 != 0) out.push_back(kReplacement);
    return out;
}

// The lead byte's high bits tell the length and each later byte holds six bits: U+00E9 becomes C3
// A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::vector<uint8_t> EncodeText(std::string_view text, TextEncoding encoding) {
    const std::u32string codePoints = DecodeUtf8(AsBytes(text));
    std::vector<uint8_t> out;
    switch (encoding) {
        case TextEncoding::Utf8: {
            std::string utf8;
            utf8.reserve(text.size());
            // Written anew from the code points instead of copied, so invalid input bytes leave as
            // U+FFFD.
            for (char32_t cp : codePoints) AppendUtf8(utf8, cp);
            out.assign(utf8.begin(), utf8.end());
            break;
        }
        case TextEncoding::Utf16Le:
            out.reserve(codePoints.size() * 2);
            for (char32_t cp : codePoints) {
                auto put = [&out](char32_t unit) {
                    out.push_back(static_cast<uint8_t>(unit & 0xFF));
                    out.push_back(static_cast<uint8_t>(unit >> 8));
                };
                if (cp < 0x10000) {
                    put(cp);
                } else {
                    // The reverse of the decoder's sum: U+1F600 less 0x10000 is 0xF600, which
                    // splits into D83D and DE00.
                    put(0xD800 + ((cp - 0x10000) >> 10));
                    put(0xDC00 + ((cp - 0x10000) & 0x3FF));
                }
            }
            break;
        case TextEncoding::Latin1:
            out.reserve(codePoints.size());
            for (char32_t cp : codePoints) out.push_back(cp <= 0xFF ? static_cast<uint8_t>(cp) : uint8_t{'?'});
            break;
    }
    return out;
}

std::string DecodeText(std::span<const uint8_t> bytes, TextEncoding encoding) {
    std::string out;
    out.reserve(bytes.size());
    switch (encoding) {
        case TextEncoding::Utf8:
            for (char32_t cp : DecodeUtf8(bytes)) AppendUtf8(out, cp);
            break;
        case TextEncoding::Utf16Le:
            for (char32_t cp : DecodeUtf16Le(bytes)) AppendUtf8(out, cp);
            break;
        case TextEncoding::Latin1:
            // A Latin-1 byte is its own code point, so bytes from 0x80 up grow to two in UTF-8.
            for (uint8_t b : bytes) AppendUtf8(out, b);
            break;
    }
    return out;
}

}  // namespace bv
