#pragma once
// A throwaway asset folder for tests: files are written into a fresh temporary directory
// that is removed again with the object.
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace bv::test {

class AssetTestFolder : public TempFolder {
public:
    AssetTestFolder() : TempFolder("assets") {}

    /// A flat rectangle picture of the given raster size.
    void WriteSvg(const std::string& rel, int w, int h, const std::string& fill = "#ff0000") const {
        Write(rel, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                       std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                       "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                       "\" fill=\"" + fill + "\"/></svg>");
    }

    /// The labels' font, copied from the game's assets (a folder has no other).
    void CopyFont() const {
        std::filesystem::create_directories(Root() / "fonts");
        std::filesystem::copy_file(std::filesystem::path(BV_ASSET_DIR) / "fonts/DejaVuSans-Bold.ttf",
                                   Root() / "fonts/DejaVuSans-Bold.ttf");
    }

    /// Mono 16-bit PCM of `frames` samples of silence at `rate` Hz.
    void WriteWav(const std::string& rel, std::uint32_t frames, std::uint32_t rate = 8000) const {
        std::string data;
        auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff); };
        auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff); };
        const std::uint32_t bytes = frames * 2;
        data += "RIFF";
        u32(36 + bytes);
        data += "WAVEfmt ";
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        data += "data";
        u32(bytes);
        data.append(bytes, '\0');
        Write(rel, data);
    }

    /// The two pages of an Ogg Vorbis file that give its length, `frames` at `rate` Hz: the
    /// identification header first and a last page; nothing between them to decode (the
    /// silent backend reads no more).
    void WriteVorbisLength(const std::string& rel, std::uint64_t frames, std::uint32_t rate) const {
        std::string data;
        auto le = [&](std::uint64_t v, int bytes) { for (int i = 0; i < bytes; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff); };
        auto page = [&](int flags, std::uint64_t granule, int sequence, const std::string& packet) {
            data += "OggS";
            le(0, 1);
            le(static_cast<std::uint64_t>(flags), 1);
            le(granule, 8);
            le(0x5eed, 4);  // serial number
            le(static_cast<std::uint64_t>(sequence), 4);
            le(0, 4);  // checksum, which the length does not need
            le(1, 1);
            le(packet.size(), 1);
            data += packet;
        };
        std::string id = "\x01vorbis";
        id.append(4, '\0');  // version
        id += '\x01';         // channels
        for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xff);
        id.append(12, '\0');  // bit rates
        id += "\xb8\x01";     // block sizes, framing
        page(2, 0, 0, id);
        page(4, frames, 1, std::string(10, '\0'));
        Write(rel, data);
    }
};

}  // namespace bv::test
