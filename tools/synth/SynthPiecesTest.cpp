// The building blocks behave as their names promise: filters pass and stop
// what they should, oscillators sound at the asked pitch, envelopes and fades
// end on silence, and the encoder never wraps round on loud samples.

#include "Envelope.h"
#include "Mixing.h"
#include "OnePoleFilter.h"
#include "Oscillator.h"
#include "SampleRate.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using namespace bv::synth;

// Steady-state amplitude of a filtered sine, measured after it settles.
template <typename Filter>
double Gain(Filter& filter, double hz) {
    double peak = 0.0;
    const int settle = SamplesFor(0.1);
    for (int i = 0; i < settle + SamplesFor(0.05); ++i) {
        const double out = filter.Process(std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate));
        if (i >= settle) {
            peak = std::max(peak, std::abs(out));
        }
    }
    return peak;
}

TEST(SynthPiecesTest, OnePoleFiltersPassAndStopTheRightEnd) {
    struct Case {
        bool lowPass;
        double signalHz;
        double minGain;
        double maxGain;
    };
    // With a 1 kHz cutoff: a decade away is ~-20 dB, at the cutoff ~-3 dB.
    const Case cases[] = {
        {true, 100.0, 0.97, 1.0},   {true, 1000.0, 0.62, 0.80},  {true, 10000.0, 0.05, 0.16},
        {false, 100.0, 0.05, 0.14}, {false, 1000.0, 0.62, 0.80}, {false, 10000.0, 0.97, 1.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.lowPass ? "low-pass " : "high-pass ") + std::to_string(c.signalHz));
        OnePoleLowPass low(1000.0);
        OnePoleHighPass high(1000.0);
        const double gain = c.lowPass ? Gain(low, c.signalHz) : Gain(high, c.signalHz);
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SynthPiecesTest, OscillatorsSoundAtTheAskedPitch) {
    for (Waveform waveform : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(waveform));
        Oscillator osc(waveform, 0.1);
        // Count upward zero crossings over one second: one per cycle.
        int crossings = 0;
        double previous = osc.Next(440.0);
        for (int i = 1; i < kSampleRateHz; ++i) {
            const double value = osc.Next(440.0);
            EXPECT_LE(std::abs(value), 1.1);
            if (previous < 0.0 && value >= 0.0) {
                ++crossings;
            }
            previous = value;
        }
        EXPECT_NEAR(crossings, 440, 1);
    }
}

TEST(SynthPiecesTest, EnvelopeRisesHoldsAndEndsAtZero) {
    const Adsr env{0.01, 0.1, 0.5, 0.2};
    EXPECT_DOUBLE_EQ(env.Level(0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(env.Level(0.01, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(env.Level(0.5, 1.0), 0.5);
    EXPECT_NEAR(env.Level(1.0, 1.0), 0.5, 1e-12);  // release starts where the hold left off
    EXPECT_LT(env.Level(1.1, 1.0), 0.5);
    EXPECT_NEAR(env.Level(env.Length(1.0), 1.0), 0.0, 1e-12);
    EXPECT_EQ(env.Level(env.Length(1.0) + 1e-6, 1.0), 0.0);
    // A note let go during its attack releases from where it got to.
    EXPECT_NEAR(env.Level(0.005, 0.005), 0.5, 1e-12);
    EXPECT_LT(env.Level(0.1, 0.005), 0.5);
}

TEST(SynthPiecesTest, FadesLandOnSilenceAndLeaveTheMiddle) {
    Buffer buffer(1000, 0.8);
    FadeEdges(buffer, 0.001, 0.002);
    EXPECT_DOUBLE_EQ(buffer.front(), 0.0);
    EXPECT_DOUBLE_EQ(buffer.back(), 0.0);
    EXPECT_DOUBLE_EQ(buffer[500], 0.8);
    EXPECT_LT(buffer[20], buffer[40]);
}

TEST(SynthPiecesTest, EncoderClampsLoudSamplesInsteadOfWrapping) {
    const std::vector<std::uint8_t> bytes = EncodeWav({1.7, -1.7, 0.5, -0.25}, kSampleRateHz);
    ASSERT_EQ(bytes.size(), 44u + 8u);
    auto sampleAt = [&](std::size_t index) {
        const std::size_t at = 44 + 2 * index;
        return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    };
    EXPECT_EQ(sampleAt(0), 32767);
    EXPECT_EQ(sampleAt(1), -32767);
    EXPECT_EQ(sampleAt(2), 16384);
    EXPECT_EQ(sampleAt(3), -8192);
}

}  // namespace
