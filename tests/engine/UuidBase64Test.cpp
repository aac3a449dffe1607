#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Random.h"
#include "engine/core/TextEncoding.h"
#include "engine/core/Uuid.h"

namespace bv {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(UuidTest, NewRandomIsVersion4WithStandardText) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const Uuid id = Uuid::NewRandom();
        EXPECT_EQ(id.bytes[6] >> 4, 4);
        EXPECT_EQ(id.bytes[8] >> 6, 2);
        const std::string text = id.ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 500u);
}

// Log files are named by UUID: a fixed game seed must not make two runs share a name.
TEST(UuidTest, IgnoresTheGameSeed) {
    Random::Seed(1);
    const std::string first = Uuid::NewRandom().ToString();
    Random::Seed(1);
    EXPECT_NE(Uuid::NewRandom().ToString(), first);
}

TEST(UuidTest, TextAndPlatformBytesOfAFixedId) {
    Uuid id;
    for (size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<uint8_t>(i * 0x11);
    EXPECT_EQ(id.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    const std::array<uint8_t, 16> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                              0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(id.ToPlatformBytes(), expected);
}

TEST(Base64Test, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTripsAtEveryTailLength) {
    std::vector<uint8_t> all;
    for (int b = 255; b >= 0; --b) all.push_back(static_cast<uint8_t>(b));
    const std::string encoded = Base64Encode(all);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    for (size_t n = 0; n <= all.size(); n += 1 + n / 8) {
        const std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << n;
    }
    // '+' and '/' are the standard alphabet, not the URL-safe one.
    EXPECT_EQ(Base64Encode(std::vector<uint8_t>{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, InvalidInputThrows) {
    const char* invalid[] = {
        "Zg=",       // length not a multiple of four
        "Zm9vY",     //   ditto
        "Zm9v!mFy",  // outside the alphabet
        "Zm9-",      // URL-safe alphabet is not ours
        "Zm 9",      // no whitespace either
        "Z===",      // too much padding
        "====",      //   ditto
        "Zg=a",      // padding in the middle
        "Zg==Zm9v",  // padding before the end
    };
    for (const char* text : invalid) {
        EXPECT_THROW(Base64Decode(text), std::invalid_argument) << text;
    }
    try {
        Base64Decode("ab$d");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("offset 2"), std::string::npos) << e.what();
    }
}

// Unicode's worked example of replacement per maximal subpart (the practice of common
// runtimes), plus surrogates, overlongs and code points past U+10FFFF.
TEST(TextEncodingTest, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
        {"\xED\xA0\x80", r + r + r},
        {"\xC0\xAF", r + r},
        {"\xE0\x80\x80", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xF0\x9F\x8E", r},
        {"ok \xF0\x9F\x8E\xB2", "ok \xF0\x9F\x8E\xB2"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(DecodeText(Bytes(input), TextEncoding::Utf8), expected) << Base64Encode(Bytes(input));
    }
}

TEST(TextEncodingTest, Utf16LeAndLatin1) {
    EXPECT_EQ(EncodeText("A\xC3\xA9\xF0\x9F\x8E\xB2", TextEncoding::Utf16Le),
              (std::vector<uint8_t>{0x41, 0x00, 0xE9, 0x00, 0x3C, 0xD8, 0xB2, 0xDF}));
    // A lone surrogate and an odd trailing byte are damage, not text.
    EXPECT_EQ(DecodeText(std::vector<uint8_t>{0x00, 0xD8, 0x41, 0x00, 0x42}, TextEncoding::Utf16Le),
              "\xEF\xBF\xBD" "A" "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeText("caf\xC3\xA9 \xE2\x82\xAC", TextEncoding::Latin1),
              (std::vector<uint8_t>{'c', 'a', 'f', 0xE9, ' ', '?'}));
    EXPECT_EQ(DecodeText(std::vector<uint8_t>{0xFF, 0x41}, TextEncoding::Latin1), "\xC3\xBF" "A");
}

}  // namespace
}  // namespace bv
