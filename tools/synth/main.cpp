// bvsynth OUTDIR: renders every sound of the game into OUTDIR as WAV files.
// The output depends on nothing but this code, so the committed sounds can
// always be rebuilt byte for byte.

#include "ClipCatalog.h"
#include "WavFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: bvsynth OUTDIR\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "bvsynth: cannot create %s: %s\n", outDir.c_str(), error.message().c_str());
        return 1;
    }
    for (const bv::synth::ClipRecipe& clip : bv::synth::AllClips()) {
        const std::filesystem::path path = outDir / (std::string(clip.name) + ".wav");
        const bv::synth::Buffer samples = clip.render();
        if (!bv::synth::WriteWav(path.string(), samples, clip.fileRateHz)) {
            std::fprintf(stderr, "bvsynth: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-12s %6.3f s\n", std::string(clip.name).c_str(),
                    static_cast<double>(samples.size()) / clip.fileRateHz);
    }
    return 0;
}
