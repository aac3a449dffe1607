// Runs the real bvsynth binary and holds its output to the committed sounds:
// the files in assets/sounds and assets/music must be exactly what the tool
// writes today (the Ogg Vorbis ones too: the encoder's output is the same for
// the same input), and each must be a well-formed clip the game can load and
// play. The music is checked as the game hears it, decoded.

#include "Music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ExpectedClip {
    const char* name;
    const char* file;
    double minSeconds;
    double maxSeconds;
    std::uint32_t rateHz;
};

// The roll sound is a loop of a few seconds, played for as long as the dice
// tumble; the music runs a minute and a half before it repeats, at half rate,
// and is the one clip in Ogg Vorbis.
constexpr ExpectedClip kClips[] = {
    {"click", "sounds/click.wav", 0.04, 0.10, 44100},
    {"dice_roll", "sounds/dice_roll.wav", 4.0, 6.0, 44100},
    {"dice_result", "sounds/dice_result.wav", 0.2, 0.4, 44100},
    {"dice_fly", "sounds/dice_fly.wav", 0.25, 0.45, 44100},
    {"bomb", "sounds/bomb.wav", 0.45, 0.75, 44100},
    {"damage", "sounds/damage.wav", 0.15, 0.3, 44100},
    {"gameover", "sounds/gameover.wav", 1.5, 2.1, 44100},
    {"nextfloor", "sounds/nextfloor.wav", 1.2, 1.8, 44100},
    {"boss", "sounds/boss.wav", 1.0, 2.0, 44100},
    {"bgm", "music/bgm.ogg", 90.0, 120.0, 22050},
};

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Our own reading of the file, independent of the writer, checking every
// header field a player's audio loader relies on.
struct Wav {
    std::string error;
    std::uint32_t sampleRate = 0;
    std::vector<std::int16_t> samples;
};

Wav ParseWav(const std::vector<std::uint8_t>& bytes) {
    Wav wav;
    auto tagAt = [&](std::size_t at) { return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 4)); };
    if (bytes.size() < 44) {
        wav.error = "shorter than a WAV header";
        return wav;
    }
    if (tagAt(0) != "RIFF" || tagAt(8) != "WAVE") {
        wav.error = "not RIFF/WAVE";
    } else if (Le(bytes, 4, 4) != bytes.size() - 8) {
        wav.error = "RIFF size does not match the file size";
    } else if (tagAt(12) != "fmt " || Le(bytes, 16, 4) != 16) {
        wav.error = "no 16-byte fmt chunk first";
    } else if (Le(bytes, 20, 2) != 1 || Le(bytes, 22, 2) != 1 || Le(bytes, 34, 2) != 16) {
        wav.error = "not 16-bit PCM mono";
    } else if (Le(bytes, 28, 4) != Le(bytes, 24, 4) * 2 || Le(bytes, 32, 2) != 2) {
        wav.error = "byte rate or block align inconsistent";
    } else if (tagAt(36) != "data" || Le(bytes, 40, 4) != bytes.size() - 44) {
        wav.error = "data chunk size does not match the file";
    }
    if (!wav.error.empty()) {
        return wav;
    }
    wav.sampleRate = Le(bytes, 24, 4);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)));
    }
    return wav;
}

int PeakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

class SynthOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        renderDir = fs::temp_directory_path() / ("bvsynth-test-" + std::to_string(::getpid()));
        fs::remove_all(renderDir);
        const std::string command = std::string("\"") + BV_SYNTH_EXE + "\" \"" + renderDir.string() + "\" > /dev/null";
        exitCode = std::system(command.c_str());
    }

    static void TearDownTestSuite() {
        fs::remove_all(renderDir);
    }

    // A committed clip's samples: a WAV as it is, an Ogg Vorbis file decoded.
    static Wav Committed(const char* name) {
        for (const ExpectedClip& clip : kClips) {
            if (std::string(clip.name) != name) {
                continue;
            }
            const fs::path file = fs::path(BV_ASSET_DIR) / clip.file;
            if (file.extension() != ".ogg") {
                return ParseWav(ReadBytes(file));
            }
            const fs::path decoded = renderDir.string() + "-" + name + ".wav";
            const std::string command = std::string("\"") + BV_OGGDEC + "\" --quiet --output \"" + decoded.string() +
                                        "\" \"" + file.string() + "\"";
            if (std::system(command.c_str()) != 0) {
                Wav failed;
                failed.error = "oggdec cannot decode " + file.string();
                return failed;
            }
            Wav wav = ParseWav(ReadBytes(decoded));
            fs::remove(decoded);
            return wav;
        }
        Wav unknown;
        unknown.error = std::string("no clip named ") + name;
        return unknown;
    }

    static inline fs::path renderDir;
    static inline int exitCode = -1;
};

TEST_F(SynthOutputTest, WritesExactlyTheGamesClipsAndMatchesTheCommittedBytes) {
    ASSERT_EQ(exitCode, 0);
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(renderDir)) {
        if (entry.is_regular_file()) {
            written.insert(fs::relative(entry.path(), renderDir).string());
        }
    }
    std::set<std::string> expected;
    for (const ExpectedClip& clip : kClips) {
        expected.insert(clip.file);
    }
    EXPECT_EQ(written, expected) << "the encoder's input is not left behind";

    for (const ExpectedClip& clip : kClips) {
        const std::vector<std::uint8_t> fresh = ReadBytes(renderDir / clip.file);
        const std::vector<std::uint8_t> committed = ReadBytes(fs::path(BV_ASSET_DIR) / clip.file);
        ASSERT_FALSE(committed.empty()) << clip.file << " is missing from assets";
        const auto mismatch = std::mismatch(fresh.begin(), fresh.end(), committed.begin(), committed.end());
        EXPECT_TRUE(mismatch.first == fresh.end() && mismatch.second == committed.end())
            << clip.file << " differs from the tool's output at byte " << (mismatch.first - fresh.begin())
            << " (sizes " << fresh.size() << " vs " << committed.size()
            << "); render them again: cmake --build --preset debug --target sounds";
    }
}

TEST_F(SynthOutputTest, EveryClipIsPcmMonoWithItsLengthAndLevel) {
    // -3 dBFS is 23197; allow a little either side, never full scale.
    constexpr int kPeakLow = 20000;
    constexpr int kPeakHigh = 26000;
    for (const ExpectedClip& clip : kClips) {
        SCOPED_TRACE(clip.name);
        const Wav wav = Committed(clip.name);
        ASSERT_EQ(wav.error, "");
        EXPECT_EQ(wav.sampleRate, clip.rateHz);
        const double seconds = static_cast<double>(wav.samples.size()) / clip.rateHz;
        EXPECT_GE(seconds, clip.minSeconds);
        EXPECT_LE(seconds, clip.maxSeconds);
        const int peak = PeakOf(wav.samples);
        EXPECT_GE(peak, kPeakLow);
        EXPECT_LE(peak, kPeakHigh);
    }
}

TEST_F(SynthOutputTest, EffectsStartAndEndInSilence) {
    // A clip that starts or stops away from zero clicks on every play; the
    // fades are a millisecond or more, so the outermost samples are near zero.
    constexpr int kEdge = 3;           // samples checked at each end
    constexpr int kNearSilence = 100;  // about -50 dBFS
    for (const ExpectedClip& clip : kClips) {
        if (std::string(clip.name) == "bgm") {
            continue;
        }
        SCOPED_TRACE(clip.name);
        const Wav wav = Committed(clip.name);
        ASSERT_GT(wav.samples.size(), 2u * kEdge);
        for (int i = 0; i < kEdge; ++i) {
            EXPECT_LE(std::abs(wav.samples[static_cast<std::size_t>(i)]), kNearSilence) << "start sample " << i;
            EXPECT_LE(std::abs(wav.samples[wav.samples.size() - 1 - static_cast<std::size_t>(i)]), kNearSilence)
                << "end sample " << i;
        }
    }
}

double RmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double energy = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        energy += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(energy / static_cast<double>(count));
}

TEST_F(SynthOutputTest, MusicIsAWholeNumberOfBarsThatLoopsWithoutAJump) {
    const Wav wav = Committed("bgm");
    ASSERT_EQ(wav.error, "");
    const std::vector<std::int16_t>& s = wav.samples;
    const std::size_t rate = wav.sampleRate;
    ASSERT_GT(rate, 0u);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(bv::synth::kMusicLoopSeconds * 44100.0)) / 2);

    // Across the join the wave must bend no more sharply than it did in the
    // 50 ms leading up to it: a missing tail or a cut note shows up as a kink
    // (a large second difference) right at the seam.
    auto bend = [&](std::size_t before, std::size_t at, std::size_t after) {
        return std::abs(s[after] - 2 * s[at] + s[before]);
    };
    const std::size_t n = s.size();
    int bendBefore = 0;
    for (std::size_t i = n - rate / 20; i + 1 < n; ++i) {
        bendBefore = std::max(bendBefore, bend(i - 1, i, i + 1));
    }
    EXPECT_LE(bend(n - 2, n - 1, 0), 2 * bendBefore);
    EXPECT_LE(bend(n - 1, 0, 1), 2 * bendBefore);

    // The restart keeps its level: the bar before the seam and the bar after
    // it are within 3 dB of each other.
    const auto bar = static_cast<std::size_t>(std::lround(4.0 * bv::synth::kMusicBeatSeconds * static_cast<double>(rate)));
    const double before = RmsOf(s, n - bar, bar);
    const double after = RmsOf(s, 0, bar);
    EXPECT_LT(std::abs(20.0 * std::log10(after / before)), 3.0) << "last bar " << before << ", first bar " << after;

    // And it plays all the way through: no silent second anywhere.
    for (std::size_t start = 0; start + rate <= s.size(); start += rate) {
        EXPECT_GT(RmsOf(s, start, rate), 1000.0) << "quiet second at " << start / rate;
    }
}

TEST_F(SynthOutputTest, RattleLoopsWithoutAHoleOrALullAtTheSeam) {
    // Played round and round, the seam must sound like any other moment: the
    // quiet between two shakes across it is no longer than the longest inside
    // the clip, and the last second is as loud as the first.
    const Wav wav = Committed("dice_roll");
    ASSERT_EQ(wav.error, "");
    const std::vector<std::int16_t>& s = wav.samples;
    constexpr int kQuiet = 330;  // -40 dBFS
    auto longestQuiet = [&](std::size_t from, std::size_t to) {
        std::size_t longest = 0, run = 0;
        for (std::size_t i = from; i < to; ++i) {
            run = std::abs(s[i % s.size()]) < kQuiet ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    const std::size_t inside = longestQuiet(0, s.size());
    const std::size_t seam = longestQuiet(s.size() - wav.sampleRate / 2, s.size() + wav.sampleRate / 2);
    EXPECT_LE(seam, inside) << "quiet across the seam " << seam << " samples, inside at most " << inside;
    const double first = RmsOf(s, 0, wav.sampleRate);
    const double last = RmsOf(s, s.size() - wav.sampleRate, wav.sampleRate);
    EXPECT_LT(std::abs(20.0 * std::log10(last / first)), 2.0) << "first second " << first << ", last " << last;
}

TEST_F(SynthOutputTest, MusicSectionsAreNotOnePhraseRepeated) {
    // Every section differs from the first one: their normalised correlation
    // stays well below the ~1 of a repeated phrase. The third section brings
    // the theme back with a bell over it, so it is the closest.
    const Wav wav = Committed("bgm");
    ASSERT_EQ(wav.error, "");
    const std::vector<std::int16_t>& s = wav.samples;
    const std::size_t section = s.size() / (bv::synth::kMusicBars / bv::synth::kMusicSectionBars);
    ASSERT_GE(s.size() / section, 4u);
    auto correlation = [&](std::size_t a, std::size_t b) {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (std::size_t i = 0; i < section; ++i) {
            ab += static_cast<double>(s[a + i]) * s[b + i];
            aa += static_cast<double>(s[a + i]) * s[a + i];
            bb += static_cast<double>(s[b + i]) * s[b + i];
        }
        return ab / std::sqrt(aa * bb);
    };
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_LT(correlation(0, k * section), 0.9) << "section " << k;
    }
}

}  // namespace
