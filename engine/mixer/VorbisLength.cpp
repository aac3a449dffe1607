#include "engine/mixer/VorbisLength.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace bv {
namespace {

// An Ogg page: "OggS", version, flags, granule position (8 bytes), serial number, sequence
// number, checksum (4 each), the number of segments, then their lengths and the data.
constexpr std::size_t kPageHeader = 27;
// The largest page: its header with 255 segments of 255 bytes.
constexpr std::size_t kMaxPage = kPageHeader + 255 + 255 * 255;

std::uint64_t Le(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

bool IsPageAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return at + kPageHeader <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0 && bytes[at + 4] == 0;
}

// The bytes from the page header at `at` to the end of the page; 0 when it does not fit.
std::size_t PageLength(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::size_t segments = bytes[at + 26];
    if (at + kPageHeader + segments > bytes.size()) return 0;
    std::size_t length = kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) length += bytes[at + kPageHeader + i];
    return length;
}

std::vector<std::uint8_t> ReadRange(std::ifstream& in, std::uint64_t from, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    in.clear();  // a read before may have run into the end
    in.seekg(static_cast<std::streamoff>(from));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

}  // namespace

std::optional<std::int64_t> VorbisLengthMicros(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;

    // The first page holds exactly the identification packet: 1, "vorbis", version 0, the
    // number of channels and the sample rate.
    const std::vector<std::uint8_t> head = ReadRange(in, 0, kMaxPage);
    if (!IsPageAt(head, 0)) return std::nullopt;
    const std::size_t firstLength = PageLength(head, 0);
    const std::size_t packet = kPageHeader + head[26];
    constexpr std::size_t kIdentification = 30;
    if (firstLength == 0 || firstLength > head.size() || head[26] != 1 || head[kPageHeader] != kIdentification ||
        packet + kIdentification > head.size())
        return std::nullopt;
    const std::uint8_t* id = head.data() + packet;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || Le(id + 7, 4) != 0 || id[11] == 0) return std::nullopt;
    const std::uint64_t rate = Le(id + 12, 4);
    const std::uint64_t serial = Le(head.data() + 14, 4);
    if (rate == 0) return std::nullopt;

    // The last page ends the file, comes after the headers, belongs to the same stream, and
    // its granule position counts the samples played.
    const std::uint64_t tailFrom = size > kMaxPage ? size - kMaxPage : 0;
    const std::vector<std::uint8_t> tail = ReadRange(in, tailFrom, static_cast<std::size_t>(size - tailFrom));
    if (tail.size() != size - tailFrom) return std::nullopt;
    for (std::size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
        if (!IsPageAt(tail, at) || at + PageLength(tail, at) != tail.size() || PageLength(tail, at) == 0) continue;
        // Only headers, no sound.
        if (tailFrom + at < firstLength) return std::nullopt;
        if (Le(tail.data() + at + 14, 4) != serial) return std::nullopt;
        const std::uint64_t granule = Le(tail.data() + at + 6, 8);
        // All ones marks a page where no packet ends; a last page always has one.
        if (granule > static_cast<std::uint64_t>(INT64_MAX) / 1000000) return std::nullopt;
        return static_cast<std::int64_t>(granule * 1000000 / rate);
    }
    return std::nullopt;
}

}  // namespace bv
