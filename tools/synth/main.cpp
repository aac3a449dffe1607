// bvsynth ASSETDIR: renders every sound of the game into ASSETDIR: the effects
// into sounds/ as WAV, the music into music/ encoded to Ogg Vorbis. The output
// depends on nothing but this code and the encoder, so the committed sounds
// can always be rebuilt byte for byte.

#include "ClipCatalog.h"
#include "VorbisEncoder.h"
#include "WavFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool Write(const bv::synth::ClipRecipe& clip, const bv::synth::Buffer& samples, const fs::path& outDir) {
    const fs::path path = outDir / clip.File();
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "bvsynth: cannot create %s: %s\n", path.parent_path().c_str(), error.message().c_str());
        return false;
    }
    // What the encoder reads is the WAV that would otherwise ship, beside it
    // for as long as it takes.
    const fs::path wav = clip.music ? fs::path(path).replace_extension(".pcm.wav") : path;
    if (!bv::synth::WriteWav(wav.string(), samples, clip.fileRateHz)) {
        std::fprintf(stderr, "bvsynth: cannot write %s\n", wav.c_str());
        return false;
    }
    if (!clip.music) {
        return true;
    }
    const bool encoded = bv::synth::EncodeVorbis(BV_OGGENC, wav.string(), path.string(), bv::synth::kMusicVorbisQuality);
    fs::remove(wav, error);
    return encoded;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: bvsynth ASSETDIR   (writes ASSETDIR/sounds and ASSETDIR/music)\n");
        return argc == 2 ? 0 : 2;
    }
    const fs::path outDir = argv[1];
    for (const bv::synth::ClipRecipe& clip : bv::synth::AllClips()) {
        const bv::synth::Buffer samples = clip.render();
        if (!Write(clip, samples, outDir)) {
            return 1;
        }
        std::printf("%-18s %6.3f s\n", clip.File().c_str(), static_cast<double>(samples.size()) / clip.fileRateHz);
    }
    return 0;
}
