// The game's own PNG reading and writing, held to SDL_image's as a second opinion both ways,
// for the pixel layouts a PNG file may hold.
#include "engine/assets/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/FileRead.h"
#include "tests/engine/AssetTestFolder.h"

namespace bv {
namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A null surface gives an empty owner, which frees nothing and tests false, so failed loads can be
// asserted on.
Surface Own(SDL_Surface* s) { return Surface(s, SDL_FreeSurface); }

/// A small picture of distinct pixels (alpha too where the layout has it) in `format`.
Surface Sample(Uint32 format) {
    // 7 pixels of 3 bytes or of 1 do not fill a multiple of four bytes, so rows in the narrower
    // layouts may end in padding.
    Surface s = Own(SDL_CreateRGBSurfaceWithFormat(0, 7, 5, SDL_BITSPERPIXEL(format), format));
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 7), 255};
        // Set before the pixels are drawn, since for an indexed format SDL_MapRGBA picks the
        // nearest entry of the palette.
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    }
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Distinct for all 35 pixels although the last one wraps: (6, 3) gives 255 and (6, 4)
            // gives 266 - 256 = 10.
            const auto v = static_cast<Uint8>(x * 37 + y * 11);
            SDL_Rect one{x, y, 1, 1};
            SDL_FillRect(s.get(), &one, SDL_MapRGBA(s->format, v, static_cast<Uint8>(255 - v), static_cast<Uint8>(v / 2),
                                                    static_cast<Uint8>(40 + x * 30)));
        }
    return s;
}

// Compares in RGBA32, so the two may have different layouts. A failed conversion or a difference
// in size counts as not the same.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    Surface ra = Own(SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0));
    Surface rb = Own(SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0));
    if (!ra || !rb || ra->w != rb->w || ra->h != rb->h) return false;
    // Row by row, because the pitches may differ and padding bytes are not part of the picture.
    for (int y = 0; y < ra->h; ++y)
        if (std::memcmp(static_cast<char*>(ra->pixels) + y * ra->pitch, static_cast<char*>(rb->pixels) + y * rb->pitch,
                        static_cast<std::size_t>(ra->w) * 4) != 0)
            return false;
    return true;
}

TEST(PngCodecTest, ReadsWhatSdlImageWritesAndWritesWhatItReads) {
    test::AssetTestFolder folder;
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_INDEX8}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Surface picture = Sample(format);
        const auto theirs = folder.Root() / "theirs.png";
        ASSERT_EQ(IMG_SavePNG(picture.get(), theirs.c_str()), 0) << IMG_GetError();
        Surface read = Own(DecodePng(ReadWholeFile(theirs, 1u << 20)));
        ASSERT_TRUE(read) << SDL_GetError();
        EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_RGBA32);
        EXPECT_TRUE(SamePixels(read.get(), picture.get()));

        const auto ours = folder.Root() / "ours.png";
        ASSERT_TRUE(SavePng(picture.get(), ours)) << SDL_GetError();
        // SDL_image reads our file, and the result is held to the original picture, so a mistake
        // shared by SavePng and DecodePng cannot cancel itself out.
        Surface back = Own(IMG_Load(ours.c_str()));
        ASSERT_TRUE(back) << IMG_GetError();
        EXPECT_TRUE(SamePixels(back.get(), picture.get()));
    }
}

TEST(PngCodecTest, BytesThatAreNoPngGiveNoPictureAndSayWhy) {
    // SDL keeps its last error until it is replaced or cleared; an old message would otherwise
    // satisfy the check below.
    SDL_ClearError();
    EXPECT_EQ(DecodePng("not a png at all"), nullptr);
    EXPECT_STRNE(SDL_GetError(), "");
}

// The picture has a layout that the round trip above saves, which leaves the missing folder as the
// reason for refusal.
TEST(PngCodecTest, AFileThatCannotBeWrittenIsRefused) {
    Surface picture = Sample(SDL_PIXELFORMAT_RGBA32);
    EXPECT_FALSE(SavePng(picture.get(), "/nonexistent-folder/shot.png"));
    EXPECT_STRNE(SDL_GetError(), "");
}

}  // namespace
}  // namespace bv
