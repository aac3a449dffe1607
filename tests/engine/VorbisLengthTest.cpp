/*
 * Checks VorbisLengthMicros against a shipped music file and against altered copies of it. The
 * intact file must give its exact length in microseconds, and each altered, foreign or missing
 * file must give nullopt. The copies are made in memory, written one after another under the same
 * name in a temporary folder and measured there, so the asset itself is never changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/mixer/VorbisLength.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The iterators read to the end of the stream, so a file that can't be opened gives an empty
    // string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisLengthTest, TheMusicLastsExactlyWhatWasRendered) {
    // 96 s at 22050 Hz, to the sample: the encoder writes the end's position and a decoder
    // stops there.
    EXPECT_EQ(VorbisLengthMicros(fs::path(BV_ASSET_DIR) / "music/bgm.ogg"), 96000000);
}

TEST(VorbisLengthTest, ABrokenOrForeignFileHasNoLength) {
    const std::string whole = ReadAll(fs::path(BV_ASSET_DIR) / "music/bgm.ogg");
    // Guards the offsets used below: an unread asset would be empty, with nothing to cut or edit.
    ASSERT_GT(whole.size(), 4000u);
    std::string otherSerial = whole;
    // The last page's serial number.
    const std::size_t lastPage = whole.rfind("OggS");
    ASSERT_NE(lastPage, std::string::npos);
    // The four-byte serial number of an Ogg page starts at byte 14 of its header, so one flipped
    // bit there assigns the page to another stream.
    otherSerial[lastPage + 14] = static_cast<char>(otherSerial[lastPage + 14] ^ 1);
    std::string notVorbis = whole;
    notVorbis[28] = 'X';  // "\x01vorbis" becomes "\x01Xorbis"
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside the last page", whole.substr(0, whole.size() - 1)},
        {"cut in the middle", whole.substr(0, whole.size() / 2)},
        {"only the first page", whole.substr(0, 58)},
        {"not an Ogg page at the start", "P" + whole.substr(1)},
        {"a last page of another stream", otherSerial},
        {"an Ogg stream of something else", notVorbis},
        {"a WAV file", "RIFF\x24\0\0\0WAVEfmt "s + std::string(40, '\0')},
    };
    test::TempFolder folder("vorbis");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("clip.ogg", c.bytes);
        EXPECT_EQ(VorbisLengthMicros(folder.Root() / "clip.ogg"), std::nullopt);
    }
    EXPECT_EQ(VorbisLengthMicros(folder.Root() / "missing.ogg"), std::nullopt);
    // The file whole again: the cases failed for what was done to it.
    folder.Write("clip.ogg", whole);
    EXPECT_EQ(VorbisLengthMicros(folder.Root() / "clip.ogg"), 96000000);
}

}  // namespace
}  // namespace bv
