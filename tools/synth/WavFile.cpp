/*
 * Turns a buffer of doubles into a complete mono WAV image in memory, then optionally saves it.
 * EncodeWav appends header fields and samples strictly in file order through two small byte
 * writers, so the order of the calls is the file layout. WriteWav encodes first and opens the file
 * afterwards.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bv::synth {
namespace {

// WAV is little-endian whatever machine renders it.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // Lowest byte goes first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

// The array reference admits only four-character literals; the fifth element is the terminator,
// which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Buffer& samples, int sampleRateHz) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto rate = static_cast<std::uint32_t>(sampleRateHz);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size()) * kBytesPerSample;

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. Four samples
    // give 36 + 8 = 44 in a 52-byte file.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);                                  // fmt chunk size
    PutLe(out, 1, 2);                                   // PCM
    PutLe(out, kChannels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * kChannels * kBytesPerSample, 4);  // byte rate
    PutLe(out, kChannels * kBytesPerSample, 2);         // block align
    PutLe(out, 16, 2);                                  // bits per sample
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (double sample : samples) {
        // Clamping must precede the narrowing cast, since 1.7 * 32767 does not fit in 16 bits.
        // Halves round away from zero, so 0.5 gives 16383.5 and then 16384; -1.0 gives -32767, so
        // -32768 is never produced.
        const double scaled = std::round(std::clamp(sample, -1.0, 1.0) * 32767.0);
        const auto value = static_cast<std::int16_t>(scaled);
        PutLe(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

bool WriteWav(const std::string& path, const Buffer& samples, int sampleRateHz) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRateHz);
    // Binary mode keeps sample bytes equal to 0x0A from being expanded to CR LF on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace bv::synth
