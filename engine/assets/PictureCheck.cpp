#include "engine/assets/PictureCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "engine/assets/PngCodec.h"
#include "engine/core/FileRead.h"

// The SVG parser and rasteriser that SDL_image draws with, built here so that the size checked
// is the parse that is drawn. Theirs, not ours: their warnings are not looked at.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wfloat-conversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"
#pragma GCC diagnostic pop

namespace bv {

namespace {

// A PNG within the size limits, even barely compressed, fits: reading stays cheap before the
// decoder sees anything.
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

PictureFormat ContentFormat(const std::string& b) {
    return std::string_view(b).substr(0, kPngSignature.size()) == kPngSignature ? PictureFormat::Png
                                                                                : PictureFormat::Svg;
}

std::string SizeFault(double w, double h) {
    // Written as "not greater" so that a NaN is refused along with zero and negative sizes.
    if (!(w > 0) || !(h > 0)) return "declares no usable size";
    // The product is taken in double, where two 32-bit sides cannot overflow.
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > static_cast<double>(kMaxPicturePixels)) {
        std::ostringstream s;
        s << "declares " << w << " x " << h << " pixels, past the limit of " << kMaxPictureSide << " a side and "
          << kMaxPicturePixels << " in all";
        return s.str();
    }
    return {};
}

// ---- PNG ----------------------------------------------------------------------------------

std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
    // char may be signed: without the step through uint8_t, a byte of 0x89 would fill the upper
    // bits with ones. The caller makes sure four bytes are there.
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t Crc32(std::string_view bytes) {
    // One entry per byte value, built on the first call. The language makes that safe when two
    // threads arrive together.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (char ch : bytes) c = table[(c ^ std::uint8_t(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

/// The bit depths PNG allows for each colour type (grey, -, RGB, palette, grey+alpha, -, RGBA).
bool DepthAllowed(unsigned colour, unsigned depth) {
    switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

/// A chunk type as a message can show it: its letters as they are, any other byte as \xNN,
/// so a damaged file cannot put control characters into the log.
std::string ShownChunkType(std::string_view type) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : type) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        }
    }
    return shown;
}

/// Whole and well formed, then decoded: what the header alone cannot tell (a damaged image
/// stream) the decoder does, at a size already known to be within the limits.
std::string CheckPng(const std::string& b, std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>& decoded) {
    if (ContentFormat(b) != PictureFormat::Png) return "not a PNG file (no PNG signature)";
    std::size_t at = kPngSignature.size();
    bool first = true;
    std::uint32_t width = 0, height = 0;
    while (true) {
        if (b.size() - at < 12) return "truncated (ends before its IEND chunk)";
        const std::uint32_t length = BigEndian32(b, at);
        const std::string type = b.substr(at + 4, 4);
        if (length > b.size() - at - 12)
            return "truncated (chunk " + ShownChunkType(type) + " runs past the end of the file)";
        if (first) {
            if (type != "IHDR" || length != 13) return "damaged (the first chunk is not a header)";
            width = BigEndian32(b, at + 8);
            height = BigEndian32(b, at + 12);
            if (std::string fault = SizeFault(width, height); !fault.empty()) return fault;
            const unsigned depth = std::uint8_t(b[at + 16]), colour = std::uint8_t(b[at + 17]);
            if (!DepthAllowed(colour, depth))
                return "damaged (colour type " + std::to_string(colour) + " at bit depth " + std::to_string(depth) +
                       " is not a PNG pixel layout)";
            if (b[at + 18] != 0 || b[at + 19] != 0 || (b[at + 20] != 0 && b[at + 20] != 1))
                return "damaged (unknown compression, filter or interlace method)";
            first = false;
        }
        const std::string_view typeAndData = std::string_view(b).substr(at + 4, 4 + length);
        if (Crc32(typeAndData) != BigEndian32(b, at + 8 + length))
            return "damaged (chunk " + ShownChunkType(type) + " fails its checksum)";
        at += 12 + length;
        if (type == "IEND") break;
    }
    decoded.reset(DecodePng(b));
    if (!decoded) return std::string("cannot be decoded (") + SDL_GetError() + ")";
    if (decoded->w != static_cast<int>(width) || decoded->h != static_cast<int>(height)) {
        decoded.reset();
        return "decodes at another size than its header declares";
    }
    return {};
}

// ---- SVG ----------------------------------------------------------------------------------

constexpr float kFarthestShape = 65536;
constexpr float kMostDashes = 20000;

struct SvgImageDeleter {
    void operator()(NSVGimage* image) const { nsvgDelete(image); }
};
using SvgImage = std::unique_ptr<NSVGimage, SvgImageDeleter>;

/// Parses as the rasteriser will draw: the size is the parser's, from whichever tag and
/// attribute it takes, whatever a comment or a repeated attribute says before it.
std::string ParseSvg(const std::string& b, SvgImage& image) {
    if (b.size() > kMaxSvgBytes)
        return std::to_string(b.size()) + " bytes, more than an SVG picture may hold (" + std::to_string(kMaxSvgBytes) +
               ")";
    // These only refuse: the parser would draw a cut file as far as it goes.
    const std::size_t open = b.find("<svg");
    if (open == std::string::npos) return "not an SVG file (no <svg> element)";
    const std::size_t close = b.find('>', open);
    if (close == std::string::npos) return "truncated (the <svg> tag is not closed)";
    if (b.find("</svg>", close) == std::string::npos && b[close - 1] != '/') return "truncated (no closing </svg>)";
    std::string text = b;  // the parser writes into its input
    image.reset(nsvgParse(text.data(), "px", 96.0f));
    if (!image) return "cannot be parsed as SVG";
    if (std::string fault = SizeFault(std::ceil(image->width), std::ceil(image->height)); !fault.empty()) return fault;
    // Far outside the picture the rasteriser's fixed-point edges overflow; nothing drawn
    // there shows anyway.
    for (const NSVGshape* shape = image->shapes; shape; shape = shape->next) {
        const float reach = std::max(1.0f, shape->miterLimit) * shape->strokeWidth;
        const bool near = std::all_of(std::begin(shape->bounds), std::end(shape->bounds),
                                      [](float v) { return std::fabs(v) <= kFarthestShape; });
        if (!near || !(reach <= kFarthestShape))
            return "draws a shape too far outside the picture (past " + std::to_string(long(kFarthestShape)) +
                   " pixels)";
        // Each dash is a stroke of its own, and the rasteriser's work grows with the square of
        // its edges: a fine dash along a long path takes minutes. The path is no longer than
        // its control points' polygon.
        if (shape->strokeDashCount > 0) {
            float period = 0, length = 0;
            for (int i = 0; i < shape->strokeDashCount; ++i) period += shape->strokeDashArray[i];
            for (const NSVGpath* path = shape->paths; path; path = path->next)
                for (int i = 0; i + 1 < path->npts; ++i)
                    length += std::hypot(path->pts[2 * i + 2] - path->pts[2 * i], path->pts[2 * i + 3] - path->pts[2 * i + 1]);
            if (!(length / period * float(shape->strokeDashCount) <= kMostDashes))
                return "dashes a stroke into more than " + std::to_string(long(kMostDashes)) + " pieces";
        }
    }
    return {};
}

// ---- Either -------------------------------------------------------------------------------

/// The one reading behind the check and the decoder; with `pixels`, an SVG is rasterised too,
/// as `view` shows it (a PNG is decoded either way, being checked by decoding).
DecodedPicture Read(const std::string& bytes, PictureFormat named, bool pixels, const PictureView& view) {
    DecodedPicture out;
    const PictureFormat format = ContentFormat(bytes);
    if (format == PictureFormat::Png && named == PictureFormat::Svg) {
        out.fault = "holds a PNG picture under an SVG name";
        return out;
    }
    if (named == PictureFormat::Png) {
        out.fault = CheckPng(bytes, out.surface);
        if (out.surface) {
            out.width = out.surface->w;
            out.height = out.surface->h;
        }
        if (!pixels) out.surface.reset();
        return out;
    }
    SvgImage image;
    out.fault = ParseSvg(bytes, image);
    if (!out.fault.empty()) return out;
    out.width = static_cast<int>(std::ceil(image->width));
    out.height = static_cast<int>(std::ceil(image->height));
    float scale = 1.0f, tx = 0.0f, ty = 0.0f;
    int w = out.width, h = out.height;
    if (view.Whole() && view.pixelsPerUnit < 1.0f) {
        // A whole picture at the pixels it covers: a sprite drawn for a canvas of 1920 units in
        // a window of 960 pixels needs a quarter of its own.
        scale = std::max(view.pixelsPerUnit, 1.0f / 64);
        w = std::max(1, static_cast<int>(std::ceil(image->width * scale)));
        h = std::max(1, static_cast<int>(std::ceil(image->height * scale)));
    } else if (!view.Whole()) {
        // The part that shows, at the pixels it covers on the output: a small window decodes
        // less of a large map, a large one draws it without stretching.
        const float laidHeight = view.laidWidth * image->height / image->width;
        scale = std::min(1.0f, view.laidWidth * view.pixelsPerUnit / image->width);
        const float ppu = scale * image->width / view.laidWidth;
        w = std::max(1, static_cast<int>(std::ceil(view.partWidth * ppu)));
        h = std::max(1, static_cast<int>(std::ceil(view.partHeight * ppu)));
        if (std::string fault = SizeFault(w, h); !fault.empty()) {
            out.fault = "shown as asked, " + fault;
            return out;
        }
        // The part's top left corner, from the laid picture's (the picture's y runs down).
        tx = -(view.laidWidth / 2 + view.partX - view.partWidth / 2) * ppu;
        ty = -(laidHeight / 2 - view.partY - view.partHeight / 2) * ppu;
        out.width = static_cast<int>(std::lround(view.partWidth));
        out.height = static_cast<int>(std::lround(view.partHeight));
    }
    if (!pixels) return out;
    out.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    std::unique_ptr<NSVGrasterizer, void (*)(NSVGrasterizer*)> raster(nsvgCreateRasterizer(), nsvgDeleteRasterizer);
    if (!out.surface || !raster) {
        out.surface.reset();
        out.fault = std::string("cannot be drawn (") + SDL_GetError() + ")";
        return out;
    }
    nsvgRasterize(raster.get(), image.get(), tx, ty, scale, static_cast<unsigned char*>(out.surface->pixels), w, h,
                  out.surface->pitch);
    return out;
}

DecodedPicture FromFile(const std::filesystem::path& file, bool pixels, const PictureView& view) {
    try {
        return Read(ReadWholeFile(file, kMaxPictureFileBytes), NamedFormat(file), pixels, view);
    } catch (const FileReadError& e) {
        DecodedPicture out;
        out.fault = e.Problem();
        return out;
    }
}

}  // namespace

PictureFormat NamedFormat(const std::filesystem::path& file) {
    return file.extension() == ".svg" ? PictureFormat::Svg : PictureFormat::Png;
}

std::string CheckPictureBytes(const std::string& bytes, PictureFormat named) {
    return Read(bytes, named, false, {}).fault;
}

DecodedPicture DecodePictureBytes(const std::string& bytes, PictureFormat named, const PictureView& view) {
    return Read(bytes, named, true, view);
}

std::string CheckPictureFile(const std::filesystem::path& file) { return FromFile(file, false, {}).fault; }

DecodedPicture DecodePictureFile(const std::filesystem::path& file, const PictureView& view) {
    return FromFile(file, true, view);
}

DecodedPicture SizePictureFile(const std::filesystem::path& file, const PictureView& view) {
    return FromFile(file, false, view);
}

}  // namespace bv
