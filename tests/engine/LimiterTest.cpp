/*
 * Runs synthetic 16-bit signals through Limiter in place and compares what it leaves in the buffer
 * with the input. The output lags the input by Lookahead() samples, so the tests append that much
 * silence where they need the tail, and shift their indices by it. Between them they hold the
 * limiter to three rules: no peak above the ceiling, quiet signals passed on bit for bit, and
 * state carried from one Process call to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/mixer/Limiter.h"

namespace bv {
namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.794f;  // -2 dBFS

std::vector<std::int16_t> Sine(double hz, double amplitude, int count, int silenceFirst = 0) {
    std::vector<std::int16_t> s(static_cast<size_t>(silenceFirst + count), 0);
    for (int i = 0; i < count; ++i)
        s[static_cast<size_t>(silenceFirst + i)] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
    return s;
}

// Widens each sample to int before taking its size, since 32768, the size of -32768, does not fit
// in 16 bits. An empty range gives 0.
int PeakOf(const std::vector<std::int16_t>& s, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

TEST(Limiter, FullScaleInputNeverPassesTheCeilingAndStillSoundsAtIt) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> input;
    };
    std::vector<std::int16_t> square(kRate / 2);
    // The sign flips after 50 samples, so a period is 100 samples, or 441 Hz at this rate, and
    // both ends of the 16-bit range are reached.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? -32768 : 32767;
    std::vector<std::int16_t> spike(2000, 0);
    // The jump comes straight out of silence, so the gain has to be down already when the first of
    // these two samples comes out.
    spike[1000] = 32767;
    spike[1001] = -32768;
    const Case cases[] = {
        {"a full-scale sine", Sine(440.0, 1.0, kRate / 2)},
        {"a full-scale square", square},
        {"one full-scale spike after silence", spike},
        {"a sine at twice the ceiling after a quiet one", [] {
             auto s = Sine(200.0, 0.3, kRate / 4);
             auto loud = Sine(3000.0, 1.0, kRate / 4);
             s.insert(s.end(), loud.begin(), loud.end());
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limiter limiter(kRate, kCeiling);
        std::vector<std::int16_t> out = c.input;
        // Followed by silence, so the delayed tail comes out too.
        out.resize(out.size() + static_cast<size_t>(limiter.Lookahead()), 0);
        limiter.Process(out);
        EXPECT_LE(PeakOf(out), limiter.CeilingSample());
        // Limited, not muted: the loudest part comes out close to the ceiling.
        EXPECT_GE(PeakOf(out), limiter.CeilingSample() * 9 / 10);
    }
}

TEST(Limiter, QuietInputComesOutUntouchedOnlyLate) {
    const auto input = Sine(330.0, 0.7, kRate / 5);  // -3 dBFS, under the ceiling
    Limiter limiter(kRate, kCeiling);
    std::vector<std::int16_t> out = input;
    const auto late = static_cast<size_t>(limiter.Lookahead());
    // With no delay, the loop over the leading zeros below would check nothing.
    ASSERT_GT(late, 0u);
    out.resize(out.size() + late, 0);
    limiter.Process(out);
    for (size_t i = 0; i < late; ++i) ASSERT_EQ(out[i], 0) << i;
    for (size_t i = 0; i < input.size(); ++i) ASSERT_EQ(out[i + late], input[i]) << "sample " << i;
}

TEST(Limiter, GainComesBackAfterAPeakAndBuffersJoinSeamlessly) {
    // A loud burst, then a quiet tone: within the release the tone is held down, a second
    // later it is untouched again. Fed in the mixer's 1024-sample buffers, the output is the
    // same as in one piece: the limiter's state carries across calls.
    auto input = Sine(1000.0, 1.0, kRate / 10);
    const auto quiet = Sine(250.0, 0.5, kRate);
    input.insert(input.end(), quiet.begin(), quiet.end());

    Limiter whole(kRate, kCeiling);
    std::vector<std::int16_t> once = input;
    whole.Process(once);

    Limiter chunked(kRate, kCeiling);
    std::vector<std::int16_t> pieces = input;
    // The 48510 samples make 47 full buffers and a last one of 382; the min keeps subspan from
    // reaching past the end.
    for (size_t at = 0; at < pieces.size(); at += 1024)
        chunked.Process(std::span(pieces).subspan(at, std::min<size_t>(1024, pieces.size() - at)));
    EXPECT_EQ(pieces, once);

    const auto late = static_cast<size_t>(whole.Lookahead());
    // The burst is 4410 samples long and its output ends that much plus the delay into the buffer.
    // No silence is appended here, so the last samples of the tone stay in the limiter and are not
    // compared.
    const size_t quietFrom = kRate / 10 + late;
    const auto tone = [&](size_t i) { return quiet[i - quietFrom]; };
    int heldDown = 0;
    // Looks at 441 samples, or 10 ms. Samples near zero can round to the same value under a
    // reduced gain, so a single smaller one is enough.
    for (size_t i = quietFrom; i < quietFrom + kRate / 100; ++i) heldDown += std::abs(once[i]) < std::abs(tone(i));
    EXPECT_GT(heldDown, 0) << "just after the burst the quiet tone is still held down";
    for (size_t i = quietFrom + kRate / 2; i < once.size(); ++i) ASSERT_EQ(once[i], tone(i)) << "sample " << i;
}

}  // namespace
}  // namespace bv
