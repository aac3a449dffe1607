/*
 * Checks Util's static helpers: random draws, form numbers folded from sixteen bytes, and Base64
 * text in several encodings. The random tests set a seed first because the draws share one static
 * generator, which Random::NextU32 also advances. Their statistical limits therefore judge the
 * same numbers on each run. The form-number and Base64 tables compare fixed inputs with known
 * outputs, and the round trips feed one helper's result to its inverse.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <regex>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Uuid.h"
#include "game/services/Util.h"

namespace bv {
namespace {

TEST(UtilRandomTest, DieFacesAreOneToSixEvenly) {
    Util::SetRandSeed(1234);
    std::map<int, int> counts;
    const int n = 60000;
    // With 60000 rolls each face is expected 10000 times. The spread of a fair die is about 91, so
    // the margin of 600 is wide for chance but catches a biased mapping.
    for (int i = 0; i < n; ++i) ++counts[Util::GetRandRange(1, 6)];
    // Six distinct keys with smallest 1 and largest 6 can only be 1 to 6, so these three checks
    // rule out any stray value.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 6);
    for (const auto& [face, count] : counts) {
        EXPECT_NEAR(count, n / 6, 600) << "face " << face;
    }
}

TEST(UtilRandomTest, IntegerRangeEdges) {
    Util::SetRandSeed(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Util::GetRandRange(5, 5), 5);
    // The top of the int range must not overflow max + 1.
    std::map<int, int> top;
    for (int i = 0; i < 200; ++i) ++top[Util::GetRandRange(INT_MAX - 1, INT_MAX)];
    EXPECT_EQ(top.size(), 2u);
    EXPECT_EQ(top.rbegin()->first, INT_MAX);
    // The full range holds 2^32 values, one more than 32 bits can count. A width computed in 32
    // bits would wrap to 0, so both signs must turn up here.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int r = Util::GetRandRange(INT_MIN, INT_MAX);
        negative |= r < 0;
        positive |= r > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(UtilRandomTest, FloatRangeReachesATenthPastMax) {
    // Summed in float so that the exact comparison at the end can hold; a double 2.1 is a
    // different number.
    const float top = 2.0f + 0.1f;
    Util::SetRandSeed(31);
    int above = 0;
    for (int i = 0; i < 2000; ++i) {
        const float r = Util::GetRandRange(2.0f, 2.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, top);
        // Counts draws in the upper half of the tenth. About 1000 of 2000 are expected, so a
        // result stuck at 2.0 fails.
        above += r > 2.05f;
    }
    EXPECT_GT(above, 800);
    // This seed's 746th draw has every top bit set (see the engine's random tests).
    Util::SetRandSeed(10694);
    // Skipping 745 raw draws leaves the 746th for GetRandRange, which must then return the upper
    // bound itself and not a value just below it.
    for (int i = 0; i < 745; ++i) Random::NextU32();
    EXPECT_EQ(Util::GetRandRange(2.0f, 2.0f), top);
}

TEST(UtilRandomTest, RandRateIsOneToHundredAndBelow51HalfTheTime) {
    Util::SetRandSeed(-5);  // negative seeds are valid too
    std::map<int, int> counts;
    int below51 = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const int r = Util::GetRandRate();
        ++counts[r];
        // Rates 1 to 50 are half of the hundred values, so about 50000 are expected, give or take
        // 1000.
        below51 += r < 51;
    }
    EXPECT_EQ(counts.size(), 100u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 100);
    EXPECT_NEAR(below51, n / 2, n / 100);
}

TEST(UtilRandomTest, SeedFixesEveryLaterDraw) {
    // Mixes all three kinds of draw, so one that took its numbers from outside the seeded
    // generator would break the match. A double holds each int and float exactly, which allows
    // plain equality.
    auto draws = [] {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Util::GetRandRange(1, 6));
            out.push_back(Util::GetRandRange(-3.0f, 3.0f));
            out.push_back(Util::GetRandRate());
        }
        return out;
    };
    Util::SetRandSeed(777);
    const auto first = draws();
    Util::SetRandSeed(777);
    EXPECT_EQ(draws(), first);
}

TEST(UtilFormNumberTest, FoldsFourLittleEndianWords) {
    using Bytes = std::array<uint8_t, 16>;
    // The words are XORed and printed as upper-case hex. Bytes not listed are zero: CD AB gives
    // the word 0x0000ABCD and three zero words, hence "ABCD".
    const std::pair<Bytes, const char*> cases[] = {
        {Bytes{}, "0"},
        // Two equal word pairs cancel out.
        {Bytes{1, 2, 3, 4, 1, 2, 3, 4, 9, 9, 9, 9, 9, 9, 9, 9}, "0"},
        // Leading zero nibbles are dropped, not printed.
        {Bytes{0xCD, 0xAB}, "ABCD"},
        {Bytes{0x05}, "5"},
        {Bytes{0xEF, 0xCD, 0xAB, 0x00}, "ABCDEF"},
        // 0x12345678 ^ 0xFFFFFFFF ^ 0 ^ 0x0F0F0F0F
        {Bytes{0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x0F, 0x0F, 0x0F, 0x0F}, "E2C4A688"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(Util::FormNumberFromBytes(bytes), expected);

    // Through the platform byte form 00112233-4455-6677-8899-aabbccddeeff folds to 0x22222222;
    // the same bytes in text order would fold to 0, so a missed byte swap shows.
    Uuid id;
    for (size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<uint8_t>(i * 0x11);
    // The platform form reverses the first three fields, giving the words 00112233, 66774455,
    // BBAA9988 and FFEEDDCC. The first two fold to 66666666, the last two to 44444444, and
    // together to 22222222.
    EXPECT_EQ(Util::FormNumberFromBytes(id.ToPlatformBytes()), "22222222");
    EXPECT_EQ(Util::FormNumberFromBytes(id.bytes), "0");
}

TEST(UtilFormNumberTest, FreshNumbersAreShortUpperHex) {
    const std::regex form("^(0|[1-9A-F][0-9A-F]{0,7})$");
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        const std::string number = Util::GetFormNumber();
        EXPECT_TRUE(std::regex_match(number, form)) << number;
        seen.insert(number);
    }
    // Two numbers may fold to the same 32 bits, so a few repeats among the 300 are tolerated.
    EXPECT_GT(seen.size(), 290u);
}

TEST(UtilBase64Test, KnownEncodingsPerTextEncoding) {
    struct Case {
        const char* text;
        std::optional<TextEncoding> encoding;
        const char* base64;
    };
    // The text is UTF-8 on both sides; the encoding picks the bytes that go into Base64, and no
    // encoding gives the same result as UTF-8. "A" in UTF-16 is 41 00, hence "QQA=". The die lies
    // above U+FFFF and needs the surrogate pair 3C D8 B2 DF.
    const Case cases[] = {
        {"", std::nullopt, ""},
        {"", TextEncoding::Utf16Le, ""},
        {"foobar", std::nullopt, "Zm9vYmFy"},
        {"\xC3\xA9", std::nullopt, "w6k="},
        {"\xC3\xA9", TextEncoding::Utf8, "w6k="},
        {"\xC3\xA9", TextEncoding::Utf16Le, "6QA="},
        {"\xC3\xA9", TextEncoding::Latin1, "6Q=="},
        {"A", TextEncoding::Utf16Le, "QQA="},
        {"\xF0\x9F\x8E\xB2", std::nullopt, "8J+Osg=="},
        {"\xF0\x9F\x8E\xB2", TextEncoding::Utf16Le, "PNiy3w=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::Base64Encoding(c.text, c.encoding), c.base64) << c.text;
        EXPECT_EQ(Util::Base64Decoding(c.base64, c.encoding), c.text) << c.base64;
    }
}

TEST(UtilBase64Test, RoundTripsTextTheEncodingCanHold) {
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it.
    const std::string everywhere[] = {"", "Floor 70!", "Gr\xC3\xBC\xC3\x9F" "e \xC2\xBD \xC3\xBF", "tab\tnew\nline"};
    // The explicit length of 10 keeps the part after the NUL, which a plain C string would cut
    // off.
    const std::string unicodeOnly[] = {"\xE2\x82\xAC 5", "\xE3\x82\xB5\xE3\x82\xA4\xE3\x82\xB3\xE3\x83\xAD",
                                       "dice \xF0\x9F\x8E\xB2\xF0\x9F\x8E\xB2", std::string("nul\0inside", 10)};
    for (const auto& text : everywhere) {
        EXPECT_EQ(Util::Base64Decoding(Util::Base64Encoding(text)), text);
        for (auto e : {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Latin1}) {
            EXPECT_EQ(Util::Base64Decoding(Util::Base64Encoding(text, e), e), text) << static_cast<int>(e);
        }
    }
    for (const auto& text : unicodeOnly) {
        EXPECT_EQ(Util::Base64Decoding(Util::Base64Encoding(text)), text);
        EXPECT_EQ(Util::Base64Decoding(Util::Base64Encoding(text, TextEncoding::Utf16Le), TextEncoding::Utf16Le), text);
    }
    // What Latin-1 cannot hold comes back as '?'.
    EXPECT_EQ(Util::Base64Decoding(Util::Base64Encoding("\xE2\x82\xAC 5", TextEncoding::Latin1), TextEncoding::Latin1),
              "? 5");
}

TEST(UtilBase64Test, DecodingErrorsReachTheCaller) {
    // Three malformed shapes: a length that is not a multiple of four, a character outside the
    // alphabet, and padding before the end.
    EXPECT_THROW(Util::Base64Decoding("abc"), std::invalid_argument);
    EXPECT_THROW(Util::Base64Decoding("ab*d", TextEncoding::Latin1), std::invalid_argument);
    EXPECT_THROW(Util::Base64Decoding("a=bc"), std::invalid_argument);
    // Bytes that are not UTF-8 are not an error: they decode to U+FFFD.
    EXPECT_EQ(Util::Base64Decoding("/w=="), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace bv
