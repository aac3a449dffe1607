/*
 * Judges a picture by its raw bytes, without decompressing or drawing it. CheckPictureFile limits
 * the file's size, reads it whole and hands it to CheckPictureBytes, which picks the PNG or the
 * SVG check. Both pass the declared width and height to SizeFault. A check returns the fault as
 * text, and an empty string means that it found none.
 */
#include "engine/assets/PictureCheck.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace bv {

namespace {

// Far more than the largest picture we ship (about 300 KB): reading stays cheap before the
// decoder sees anything.
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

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

std::string CheckPng(const std::string& b) {
    static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (b.size() < kSignature.size() || std::string_view(b).substr(0, kSignature.size()) != kSignature)
        return "not a PNG file (no PNG signature)";
    std::size_t at = kSignature.size();
    bool first = true;
    while (true) {
        // Twelve bytes are the least a chunk takes: four each for length, type and checksum. The
        // subtraction cannot wrap, because at never passes the end.
        if (b.size() - at < 12) return "truncated (ends before its IEND chunk)";
        const std::uint32_t length = BigEndian32(b, at);
        const std::string type = b.substr(at + 4, 4);
        // Compared by subtraction, so a length near 2^32 cannot wrap round and look small.
        if (length > b.size() - at - 12) return "truncated (chunk " + type + " runs past the end of the file)";
        if (first) {
            if (type != "IHDR" || length != 13) return "damaged (the first chunk is not a header)";
            // Width and height open the header's data: with the chunk at 8 they are read at 16 and
            // 20.
            if (std::string fault = SizeFault(BigEndian32(b, at + 8), BigEndian32(b, at + 12)); !fault.empty())
                return fault;
            first = false;
        }
        // The checksum covers type and data but not the length field, hence 4 + length.
        const std::string_view typeAndData = std::string_view(b).substr(at + 4, 4 + length);
        if (Crc32(typeAndData) != BigEndian32(b, at + 8 + length))
            return "damaged (chunk " + type + " fails its checksum)";
        // The header chunk takes 12 + 13 bytes, so the next one starts at 8 + 25 = 33.
        at += 12 + length;
        // Bytes after IEND are not looked at.
        if (type == "IEND") return {};
    }
}

// ---- SVG ----------------------------------------------------------------------------------

/// The value of attribute `name` in the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // White space must come before the name, or "width" would be found inside "stroke-width".
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' ||
                                           tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (!startsWord || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const std::size_t end = tag.find(tag[p], p + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(p + 1, end - p - 1);
    }
    return {};
}

/// A length in pixels at 96 per inch, as the rasteriser reads it; negative when unreadable.
double Length(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || text.empty()) return -1;
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (unit.empty() || unit == "px") return v;
    // 72 points are one inch, so "72pt" gives 96.
    if (unit == "pt") return v * 96.0 / 72.0;
    if (unit == "pc") return v * 16.0;
    if (unit == "mm") return v * 96.0 / 25.4;
    if (unit == "cm") return v * 96.0 / 2.54;
    if (unit == "in") return v * 96.0;
    // "100%" ends here, and CheckSvg then turns to the viewBox.
    return -1;  // relative units: the size would come from somewhere else
}

std::string CheckSvg(const std::string& b) {
    const std::size_t open = b.find("<svg");
    if (open == std::string::npos) return "not an SVG file (no <svg> element)";
    const std::size_t close = b.find('>', open);
    if (close == std::string::npos) return "truncated (the <svg> tag is not closed)";
    // A tag that closes itself with "/>" needs no closing element.
    if (b.find("</svg>", close) == std::string::npos && b[close - 1] != '/')
        return "truncated (no closing </svg>)";
    const std::string_view tag = std::string_view(b).substr(open, close - open);
    double w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    if (w < 0 || h < 0) {
        // Without a size of its own the picture is drawn at its viewBox's.
        std::istringstream box{std::string(Attribute(tag, "viewBox"))};
        double x = 0, y = 0, bw = -1, bh = -1;
        if (!(box >> x >> y >> bw >> bh)) return "declares no size (no width and height, and no viewBox)";
        // Each side is filled in on its own: width="200" with viewBox="0 0 100 50" and no height
        // gives 200 x 50.
        if (w < 0) w = bw;
        if (h < 0) h = bh;
    }
    return SizeFault(w, h);
}

}  // namespace

std::string CheckPictureBytes(const std::string& bytes, bool svg) { return svg ? CheckSvg(bytes) : CheckPng(bytes); }

std::string CheckPictureFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (size > kMaxPictureFileBytes) return std::to_string(size) + " bytes, more than a picture file may hold";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The extension decides, not the content: anything but exactly ".svg" is checked as a PNG.
    return CheckPictureBytes(bytes.str(), file.extension() == ".svg");
}

}  // namespace bv
