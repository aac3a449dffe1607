// bvpredraw ASSETS: draws the pictures that the boot screen shows ahead of time, each SVG into a
// PNG beside it at its own size, through the game's own picture decoder: the first frame then
// reads pixels instead of rasterising them, and they are the pixels it would have rasterised.
// The PNGs are stored unfiltered and lightly compressed, which decodes about three times faster
// than libpng's defaults for a few bytes more.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/PictureCheck.h"

namespace {

namespace fs = std::filesystem;

struct Predrawn {
    const char* svg;
    const char* png;
};

// What Boot.json shows, by the names it shows them under.
constexpr Predrawn kPredrawn[] = {
    {"atlases/ui/title_logo.svg", "atlases/ui/boot_title_logo.png"},
    {"atlases/ui/title_dice.svg", "atlases/ui/boot_title_dice.png"},
};

bool WritePng(const SDL_Surface& rgba, const fs::path& file) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, static_cast<png_uint_32>(rgba.w), static_cast<png_uint_32>(rgba.h), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < rgba.h; ++y) png_write_row(png, static_cast<png_const_bytep>(rgba.pixels) + y * rgba.pitch);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bvpredraw ASSETS\n");
        return 2;
    }
    const fs::path assets = argv[1];
    for (const Predrawn& p : kPredrawn) {
        const bv::DecodedPicture picture = bv::DecodePictureFile(assets / p.svg);
        if (!picture.fault.empty()) {
            std::fprintf(stderr, "bvpredraw: %s: %s\n", (assets / p.svg).c_str(), picture.fault.c_str());
            return 1;
        }
        if (!WritePng(*picture.surface, assets / p.png)) {
            std::fprintf(stderr, "bvpredraw: cannot write %s\n", (assets / p.png).c_str());
            return 1;
        }
        std::printf("%s\n", p.png);
    }
    return 0;
}
