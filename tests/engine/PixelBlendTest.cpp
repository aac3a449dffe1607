/*
 * Blends rows of pixels with BlendColourRow and BlendFadedRow and holds the results to SDL's
 * software drawing, pixel by pixel. Each case makes a random row and a copy of it, lets SDL draw
 * on the one and the row function on the other, then compares the two. The generators have fixed
 * seeds, so a failing case comes back on the next run.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/PixelBlend.h"

namespace bv {
namespace {

// Rows of every length from one pixel to a few groups and a bit, so that each way a row can
// end is taken; in a format with alpha (what screenshots draw into) and one without (a
// window), each checked against what SDL itself puts down in that format.
constexpr int kLongest = 13;
constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};

// The caller owns the surface. All 32 bits are random, so in RGB888 the unused top byte holds
// noise as well. A row is one pixel high, so its pitch never matters.
SDL_Surface* RandomRow(Uint32 format, int n, std::mt19937& random) {
    SDL_Surface* row = SDL_CreateRGBSurfaceWithFormat(0, n, 1, 32, format);
    auto* p = static_cast<std::uint32_t*>(row->pixels);
    for (int x = 0; x < n; ++x) p[x] = static_cast<std::uint32_t>(random());
    return row;
}

std::vector<std::uint32_t> Pixels(const SDL_Surface* row) {
    const auto* p = static_cast<const std::uint32_t*>(row->pixels);
    return {p, p + row->w};
}

TEST(PixelBlend, AColourOverARowGivesWhatSdlsFillGives) {
    std::mt19937 random(7);
    for (Uint32 format : kFormats)
        for (int n = 1; n <= kLongest; ++n)
            for (Uint8 alpha : {Uint8{0}, Uint8{1}, Uint8{128}, Uint8{254}, Uint8{255}}) {
                SDL_Surface* expected = RandomRow(format, n, random);
                // Copied before SDL draws, so that both blends start from the same pixels.
                SDL_Surface* mine = SDL_ConvertSurfaceFormat(expected, format, 0);
                SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
                ASSERT_NE(sdl, nullptr);
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, 200, 31, 77, alpha);
                SDL_RenderFillRect(sdl, nullptr);
                // SDL may queue drawing commands; without the flush the fill might not be in the
                // surface's pixels when they are read below.
                SDL_RenderFlush(sdl);
                // The division rounds down: at alpha 128, 200 becomes 25600 / 255 = 100, and 31
                // becomes 15.
                auto premultiplied = [alpha](int c) { return static_cast<Uint8>(c * alpha / 255); };
                const Uint32 colour = SDL_MapRGBA(mine->format, premultiplied(200), premultiplied(31), premultiplied(77), alpha);
                BlendColourRow(static_cast<std::uint32_t*>(mine->pixels), n, colour, alpha);
                // RGB888 has no alpha, so its top byte means nothing and is left out of the
                // comparison.
                const std::uint32_t mask = mine->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
                const auto want = Pixels(expected), got = Pixels(mine);
                for (int x = 0; x < n; ++x)
                    ASSERT_EQ(got[x] & mask, want[x] & mask) << SDL_GetPixelFormatName(format) << ", " << n
                                                             << " pixels, alpha " << int(alpha) << ", pixel " << x;
                // The renderer draws into `expected`, so it goes before that surface does.
                SDL_DestroyRenderer(sdl);
                SDL_FreeSurface(mine);
                SDL_FreeSurface(expected);
            }
}

TEST(PixelBlend, AFadedPictureOverARowGivesWhatSdlsBlitterGivesAndLeavesItsClearPixels) {
    std::mt19937 random(11);
    for (Uint32 format : kFormats)
        for (int n = 1; n <= kLongest; ++n)
            for (Uint8 fade : {Uint8{1}, Uint8{100}, Uint8{254}}) {
                SDL_Surface* picture = RandomRow(SDL_PIXELFORMAT_ARGB8888, n, random);
                auto* p = static_cast<std::uint32_t*>(picture->pixels);
                p[0] &= 0x00FFFFFFu;  // a clear pixel
                // Only from three pixels on: in a row of one this would be the clear pixel itself,
                // and in a row of two the second keeps its random alpha.
                if (n > 2) p[n - 1] |= 0xFF000000u;  // and an opaque one
                SDL_Surface* expected = RandomRow(format, n, random);
                SDL_Surface* mine = SDL_ConvertSurfaceFormat(expected, format, 0);
                const std::uint32_t clearBefore = static_cast<const std::uint32_t*>(mine->pixels)[0];
                SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceAlphaMod(picture, fade);
                ASSERT_EQ(SDL_BlitSurface(picture, nullptr, expected, nullptr), 0);
                BlendFadedRow(static_cast<std::uint32_t*>(mine->pixels), p, n, fade, mine->format->Amask != 0);
                const auto want = Pixels(expected), got = Pixels(mine);
                // Compared without the mask: under a clear pixel even the unused byte must stay as
                // it was.
                EXPECT_EQ(got[0], clearBefore);
                const std::uint32_t mask = mine->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
                for (int x = 0; x < n; ++x)
                    ASSERT_EQ(got[x] & mask, want[x] & mask) << SDL_GetPixelFormatName(format) << ", " << n
                                                             << " pixels, fade " << int(fade) << ", pixel " << x;
                SDL_FreeSurface(mine);
                SDL_FreeSurface(expected);
                SDL_FreeSurface(picture);
            }
}

}  // namespace
}  // namespace bv
