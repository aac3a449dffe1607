// bvcontactsheet: lays PNG screenshots out on one sheet, each scaled to the
// same height and labelled with its file name, in rows of a given length.
//
//   bvcontactsheet --out SHEET.png --font FONT.ttf [--columns N] [--height PX]
//                  [--title TEXT] [--folder-labels] IMAGE.png...
//
// --folder-labels puts each file's folder before its name, for a sheet that
// gathers several folders.
//
// Thumbnails are box-filtered (every source pixel counts), so thin outlines
// and small text survive the shrink instead of flickering in and out as a
// nearest-pixel scale would.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a unique_ptr own SDL surfaces, so the early returns below need no explicit free.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The command line after parsing. Empty out, font or images stop the run before any picture is
// loaded; the images keep their order, which is also their order on the sheet.
struct Args {
    std::string out;
    std::string font;
    std::string title;
    int columns = 6;
    int height = 360;
    bool folderLabels = false;
    std::vector<std::string> images;
};

// Gives back exit code 2, so a caller can print and leave in one statement. With null it prints
// the usage alone, as --help does before returning 0.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "bvcontactsheet: %s\n", problem);
    std::fprintf(stderr,
                 "usage: bvcontactsheet --out SHEET.png --font FONT.ttf [--columns N] [--height PX] "
                 "[--title TEXT] [--folder-labels] IMAGE.png...\n");
    return 2;
}

// Takes ownership of `s` and frees it even when the conversion fails. Null passes straight
// through, so a load or render call can be nested inside and only the result tested. The fixed
// 32-bit format is what lets Shrink read pixels as Uint32.
Surface Rgba(SDL_Surface* s) {
    Surface owned(s);
    if (!owned) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_ABGR8888, 0));
}

// The pitch counts bytes and may include padding after a row, so the step is made on a byte
// pointer before the cast to pixels.
Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Area-average shrink (or plain copy at scale 1) of `src` to width x height.
Surface Shrink(SDL_Surface* src, int width, int height) {
    Surface dst(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!dst) return nullptr;
    const double sx = static_cast<double>(src->w) / width;
    const double sy = static_cast<double>(src->h) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(y * sy);
        // Each output row averages source rows y0 up to but not including y1. From 720 rows to
        // 360, sy is 2 and row 10 covers 20 and 21. When enlarging, the range could be empty: from
        // 100 to 360, row 1 gives 0 to 0, and y0 + 1 keeps one source row in it, so n below is
        // never zero.
        const int y1 = std::max(y0 + 1, std::min(src->h, static_cast<int>((y + 1) * sy)));
        Uint32* out = Row(dst.get(), y);
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, std::min(src->w, static_cast<int>((x + 1) * sx)));
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy) {
                const Uint32* in = Row(src, yy);
                for (int xx = x0; xx < x1; ++xx) {
                    const Uint32 p = in[xx];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            }
            const unsigned long n = static_cast<unsigned long>((y1 - y0) * (x1 - x0));
            Uint32 p = 0;
            // Adding n / 2 rounds to the nearest value instead of down: a sum of 10 over 4 pixels
            // gives 12 / 4 = 3.
            for (int c = 0; c < 4; ++c) p |= static_cast<Uint32>((sum[c] + n / 2) / n) << (8 * c);
            out[x] = p;
        }
    }
    return dst;
}

void Fill(SDL_Surface* s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, red, green, blue, 255));
}

// `maxWidth` 0: any width; otherwise a longer text is shrunk to fit under its picture.
void Text(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int centreX, int top, SDL_Color colour,
          int maxWidth = 0) {
    Surface rendered = Rgba(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!rendered) return;
    // Both sides shrink by the same ratio: a 300 x 20 text under a limit of 200 becomes 200 x 13.
    // The minimum of 1 keeps a very long text from ending with no height.
    if (maxWidth > 0 && rendered->w > maxWidth) {
        rendered = Shrink(rendered.get(), maxWidth, std::max(1, rendered->h * maxWidth / rendered->w));
        if (!rendered) return;
    }
    // Blending by alpha lets the smooth glyph edges mix with the colour already on the sheet.
    SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{centreX - rendered->w / 2, top, rendered->w, rendered->h};
    SDL_BlitSurface(rendered.get(), nullptr, sheet, &at);
}

}  // namespace

// Loads and shrinks every picture before measuring the sheet, because the cell width depends on
// the widest one. Returns 2 for a bad command line, 1 when a later step fails and 0 on success.
int main(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps `i` past the value it takes, so the loop doesn't read it again as an option or an
        // image. The value may itself start with dashes; null means the arguments ran out.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--out" || a == "--font" || a == "--title" || a == "--columns" || a == "--height") {
            const char* v = value();
            if (!v) return Usage((a + " needs a value").c_str());
            if (a == "--out") args.out = v;
            if (a == "--font") args.font = v;
            if (a == "--title") args.title = v;
            // atoi turns text without a leading number into 0, which the range check after the
            // loop refuses.
            if (a == "--columns") args.columns = std::atoi(v);
            if (a == "--height") args.height = std::atoi(v);
        } else if (a == "--folder-labels") {
            args.folderLabels = true;
        } else if (a == "--help") {
            Usage(nullptr);
            return 0;
        } else if (a.starts_with("--")) {
            return Usage(("unknown option " + a).c_str());
        } else {
            args.images.push_back(a);
        }
    }
    if (args.out.empty() || args.font.empty()) return Usage("--out and --font are needed");
    if (args.images.empty()) return Usage("no images given");
    if (args.columns < 1 || args.height < 16) return Usage("--columns must be 1 or more, --height 16 or more");

    // The two calls report success differently: IMG_Init returns the formats it started, so 0 is a
    // failure, while TTF_Init returns 0 when it worked.
    if (IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bvcontactsheet: cannot start SDL_image or SDL_ttf: %s\n", SDL_GetError());
        return 1;
    }
    // Text grows with the pictures: the default height of 360 gives 16 for labels and 32 for the
    // heading. Below a height of 264 the minimum of 12 takes over.
    const int labelSize = std::max(12, args.height / 22);
    TTF_Font* label = TTF_OpenFont(args.font.c_str(), labelSize);
    TTF_Font* heading = TTF_OpenFont(args.font.c_str(), labelSize * 2);
    if (!label || !heading) {
        std::fprintf(stderr, "bvcontactsheet: %s: cannot open the font: %s\n", args.font.c_str(), TTF_GetError());
        return 1;
    }

    std::vector<Surface> thumbs;
    for (const std::string& path : args.images) {
        Surface image = Rgba(IMG_Load(path.c_str()));
        // One unreadable image ends the run before a sheet is written. This also keeps thumbs and
        // args.images in step, which the labels rely on.
        if (!image) {
            std::fprintf(stderr, "bvcontactsheet: %s: not a readable PNG: %s\n", path.c_str(), IMG_GetError());
            return 1;
        }
        // Keeps the proportions: 1920 x 1080 at height 360 becomes 640 wide. A very narrow picture
        // still gets one pixel.
        const int width = std::max(1, image->w * args.height / image->h);
        thumbs.push_back(Shrink(image.get(), width, args.height));
        if (!thumbs.back()) return 1;
    }

    const int gap = std::max(8, args.height / 24);
    const int labelHeight = TTF_FontLineSkip(label) + gap / 2;
    const int titleHeight = args.title.empty() ? 0 : TTF_FontLineSkip(heading) + gap;
    int cellWidth = 0;
    for (const Surface& t : thumbs) cellWidth = std::max(cellWidth, t->w);
    // Fewer images than columns make a narrower sheet, not empty cells. The result is at least 1,
    // since there is an image and --columns was checked, so it can divide below.
    const int columns = std::min<int>(args.columns, static_cast<int>(thumbs.size()));
    // Rounds up so a part-filled last row counts: 7 images in 6 columns give 12 / 6 = 2 rows.
    const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
    // One gap at the left edge and one after each column: three 640-wide cells with a gap of 15
    // need 15 + 3 * 655 = 1980.
    const int sheetW = gap + columns * (cellWidth + gap);
    const int sheetH = gap + titleHeight + rows * (args.height + labelHeight + gap);

    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!sheet) return 1;
    Fill(sheet.get(), {0, 0, sheetW, sheetH}, 0x1e, 0x14, 0x33);
    const SDL_Color cream{0xff, 0xf4, 0xd6, 0xff};
    if (!args.title.empty()) Text(sheet.get(), heading, args.title, sheetW / 2, gap, {0xff, 0xc5, 0x33, 0xff});

    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int cellX = gap + col * (cellWidth + gap);
        const int cellY = gap + titleHeight + row * (args.height + labelHeight + gap);
        // A narrower picture sits in the middle of its cell: 480 wide in a cell of 640 starts 80
        // pixels in.
        SDL_Rect at{cellX + (cellWidth - thumbs[i]->w) / 2, cellY, thumbs[i]->w, thumbs[i]->h};
        SDL_BlitSurface(thumbs[i].get(), nullptr, sheet.get(), &at);
        const std::filesystem::path path(args.images[i]);
        // For shots/menu/title.png the label is "menu/title" with folder labels and "title"
        // without.
        const std::string name = args.folderLabels ? path.parent_path().filename().string() + "/" + path.stem().string()
                                                   : path.stem().string();
        // The cell width is the limit, so a long name can't run into the next column.
        Text(sheet.get(), label, name, cellX + cellWidth / 2, cellY + args.height + gap / 4, cream, cellWidth);
    }

    if (IMG_SavePNG(sheet.get(), args.out.c_str()) != 0) {
        std::fprintf(stderr, "bvcontactsheet: %s: cannot write: %s\n", args.out.c_str(), IMG_GetError());
        return 1;
    }
    // Fonts have to be closed before TTF_Quit shuts down the library that made them.
    TTF_CloseFont(label);
    TTF_CloseFont(heading);
    TTF_Quit();
    IMG_Quit();
    return 0;
}
