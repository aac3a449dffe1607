#include "Effects.h"

#include "Envelope.h"
#include "FeedbackDelay.h"
#include "Knock.h"
#include "Noise.h"
#include "OnePoleFilter.h"
#include "Oscillator.h"
#include "PitchSweep.h"
#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bv::synth {
namespace {

double TimeOf(std::size_t sampleIndex) {
    return static_cast<double>(sampleIndex) / kSampleRate;
}

// A small plastic die striking something: bright, fast-dying modes.
KnockShape DieClack(Noise& noise, bool hitsCupWall) {
    const double base = noise.Range(1900.0, 2700.0);
    KnockShape shape;
    shape.modes = {
        {base, noise.Range(0.007, 0.012), 1.0},
        {base * noise.Range(1.52, 1.68), noise.Range(0.005, 0.009), 0.55},
        {base * noise.Range(2.3, 2.6), 0.004, 0.3},
    };
    if (hitsCupWall) {
        // The wooden cup answers with a short hollow ring.
        shape.modes.push_back({noise.Range(430.0, 520.0), noise.Range(0.022, 0.032), 0.7});
        shape.modes.push_back({noise.Range(760.0, 860.0), 0.016, 0.35});
    }
    shape.contactGain = 0.6;
    return shape;
}

// A die landing on the wooden board: more body, lower and longer than a clack.
KnockShape TableKnock(Noise& noise, double weight) {
    KnockShape shape;
    shape.modes = {
        {noise.Range(150.0, 170.0), 0.030 * weight, 0.8},
        {noise.Range(360.0, 400.0), 0.045 * weight, 1.0},
        {noise.Range(900.0, 980.0), 0.022, 0.5},
        {noise.Range(2100.0, 2400.0), 0.009, 0.45},
    };
    shape.contactGain = 0.7;
    shape.contactDecaySeconds = 0.002;
    shape.contactHighPassHz = 800.0;
    shape.contactLowPassHz = 7000.0;
    return shape;
}

}  // namespace

void FinishClip(Buffer& clip, double fadeInSeconds, double fadeOutSeconds, double drive) {
    NormalizePeak(clip, 0.0);
    SoftClip(clip, drive);
    NormalizePeak(clip, kClipPeakDbfs);
    FadeEdges(clip, fadeInSeconds, fadeOutSeconds);
}

Buffer RenderClick() {
    Buffer clip = MakeBuffer(0.06);
    Noise noise(0xC11C);
    Oscillator tone(Waveform::Sine);
    const PitchSweep pitch{{0.0, 1250.0}, {0.03, 650.0}};
    OnePoleLowPass tickColour(3500.0);
    const Adsr shape{0.0015, 0.0, 1.0, 0.0};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double body = tone.Next(pitch.At(t)) * shape.Level(t, 1.0) * ExpDecay(t, 0.011);
        const double tick = tickColour.Process(noise.Next()) * ExpDecay(t, 0.0025);
        clip[i] = body + 0.35 * tick;
    }
    FinishClip(clip, 0.001, 0.012);
    return clip;
}

Buffer RenderDiceRoll() {
    // The game loops this for as long as the dice tumble, so it is a true loop:
    // the shakes are spaced to fill it exactly, the last shake's gap running on
    // into the first, and the hand's swell makes whole cycles in it.
    constexpr double kLength = 5.2;
    constexpr double kSwellCycles = 4.0;
    constexpr double kFirstShake = 0.015;
    Buffer clip = MakeBuffer(kLength);
    Noise noise(0xD1CE);

    // The cup is shaken about six times a second; the gaps drift, so the loop
    // never sounds like a short one.
    std::vector<double> shakes{kFirstShake};
    while (shakes.back() < kLength + kFirstShake) {
        shakes.push_back(shakes.back() + noise.Range(0.145, 0.175));
    }
    const double stretch = kLength / (shakes.back() - kFirstShake);
    shakes.pop_back();  // that one is the first again, one loop later
    for (double& shake : shakes) {
        shake = kFirstShake + (shake - kFirstShake) * stretch;
    }

    // Each shake throws the dice against the wall in a quick cluster, with a
    // stray click after it; the hand's strength swells and eases.
    for (const double shake : shakes) {
        const double swell = 0.82 + 0.18 * std::sin(2.0 * std::numbers::pi * kSwellCycles * shake / kLength);
        double t = shake + noise.Range(-0.012, 0.012);
        const int hits = noise.IntRange(3, 6);
        double loudness = noise.Range(0.8, 1.0) * swell;
        for (int h = 0; h < hits && t < kLength - 0.06; ++h) {
            const KnockShape clack = DieClack(noise, h == 0 || noise.Range(0.0, 1.0) < 0.35);
            MixInto(clip, RenderKnock(clack, noise, 0.06), std::max(0.0, t), loudness);
            t += noise.Range(0.009, 0.032);
            loudness *= noise.Range(0.6, 0.9);
        }
        const double stray = shake + noise.Range(0.09, 0.14);
        if (stray < kLength - 0.06 && noise.Range(0.0, 1.0) < 0.7) {
            // One draw per statement: argument order is up to the compiler,
            // and the bytes must not be.
            const double strayLoudness = noise.Range(0.2, 0.4);
            MixInto(clip, RenderKnock(DieClack(noise, false), noise, 0.05), stray, strayLoudness);
        }
    }

    // Soften the top and drop the rumble so it rattles rather than hisses.
    OnePoleLowPass soften(6500.0);
    OnePoleHighPass dropRumble(180.0);
    for (double& sample : clip) {
        sample = dropRumble.Process(soften.Process(sample));
    }
    FinishClip(clip, 0.003, 0.003, 1.6);
    return clip;
}

Buffer RenderDiceResult() {
    Buffer clip = MakeBuffer(0.3);
    Noise noise(0x5E77);
    // Land, bounce, settle: shrinking gaps and weights.
    struct Hit {
        double time;
        double gain;
        double weight;
    };
    constexpr Hit kHits[] = {{0.004, 1.0, 1.0}, {0.098, 0.62, 0.8}, {0.158, 0.38, 0.6}};
    for (const Hit& hit : kHits) {
        MixInto(clip, RenderKnock(TableKnock(noise, hit.weight), noise, 0.14), hit.time, hit.gain);
    }
    OnePoleHighPass dropRumble(90.0);
    for (double& sample : clip) {
        sample = dropRumble.Process(sample);
    }
    FinishClip(clip, 0.002, 0.03, 1.5);
    return clip;
}

Buffer RenderDiceFly() {
    constexpr double kLength = 0.35;
    Buffer clip = MakeBuffer(kLength);
    Noise noise(0xF1E5);
    // The air opens up as the die rushes past, then closes behind it.
    const PitchSweep lowPassPath{{0.0, 500.0}, {0.15, 4200.0}, {kLength, 650.0}};
    const PitchSweep highPassPath{{0.0, 250.0}, {0.15, 1400.0}, {kLength, 300.0}};
    const PitchSweep swishPitch{{0.0, 320.0}, {0.15, 880.0}, {kLength, 380.0}};
    OnePoleLowPass lowA(500.0);
    OnePoleLowPass lowB(500.0);
    OnePoleHighPass high(250.0);
    Oscillator swish(Waveform::Sine);
    const Adsr swell{0.14, 0.19, 0.0, 0.0};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        lowA.SetCutoff(lowPassPath.At(t));
        lowB.SetCutoff(lowPassPath.At(t));
        high.SetCutoff(highPassPath.At(t));
        const double air = lowB.Process(lowA.Process(high.Process(noise.Next())));
        const double level = swell.Level(t, kLength);
        clip[i] = level * (air + 0.05 * swish.Next(swishPitch.At(t)));
    }
    FinishClip(clip, 0.004, 0.02);
    return clip;
}

Buffer RenderBomb() {
    Buffer clip = MakeBuffer(0.6);
    Noise noise(0xB0B);
    Oscillator thump(Waveform::Sine);
    Oscillator pop(Waveform::Square);
    const PitchSweep thumpPitch{{0.0, 190.0}, {0.18, 48.0}};
    const PitchSweep popPitch{{0.0, 520.0}, {0.1, 130.0}};
    const PitchSweep debrisCutoff{{0.0, 3200.0}, {0.45, 220.0}};
    OnePoleLowPass debrisLowA(3200.0);
    OnePoleLowPass debrisLowB(3200.0);
    OnePoleLowPass popLow(1800.0);
    const Adsr strike{0.002, 0.0, 1.0, 0.0};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double onset = strike.Level(t, 1.0);
        debrisLowA.SetCutoff(debrisCutoff.At(t));
        debrisLowB.SetCutoff(debrisCutoff.At(t));
        const double low = thump.Next(thumpPitch.At(t)) * ExpDecay(t, 0.16);
        // Dark, rolling noise: a puff of smoke, not shrapnel.
        const double debris = debrisLowB.Process(debrisLowA.Process(noise.Next())) * ExpDecay(t, 0.13);
        // A short pitched "pop" on top keeps it a cartoon puff, not a war film.
        const double cartoon = popLow.Process(pop.Next(popPitch.At(t))) * ExpDecay(t, 0.045);
        clip[i] = onset * (1.0 * low + 1.6 * debris + 0.3 * cartoon);
    }
    FinishClip(clip, 0.002, 0.05, 2.0);
    return clip;
}

Buffer RenderDamage() {
    Buffer clip = MakeBuffer(0.2);
    Noise noise(0xDA3A);
    Oscillator toneTri(Waveform::Triangle);
    Oscillator toneSquare(Waveform::Square);
    Oscillator body(Waveform::Sine);
    const PitchSweep tonePitch{{0.0, 560.0}, {0.12, 165.0}};
    const PitchSweep bodyPitch{{0.0, 210.0}, {0.08, 90.0}};
    OnePoleLowPass toneLow(2600.0);
    OnePoleHighPass slapHigh(1100.0);
    OnePoleLowPass slapLow(5000.0);
    const Adsr strike{0.001, 0.0, 1.0, 0.0};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double pitch = tonePitch.At(t);
        const double tone = toneLow.Process(0.6 * toneTri.Next(pitch) + 0.4 * toneSquare.Next(pitch));
        const double slap = slapLow.Process(slapHigh.Process(noise.Next()));
        const double value = tone * ExpDecay(t, 0.05) + 0.7 * slap * ExpDecay(t, 0.008) +
                             0.5 * body.Next(bodyPitch.At(t)) * ExpDecay(t, 0.04);
        clip[i] = strike.Level(t, 1.0) * value;
    }
    FinishClip(clip, 0.001, 0.025, 2.0);
    return clip;
}

Buffer RenderGameOver() {
    constexpr double kLength = 1.8;
    Buffer clip = MakeBuffer(kLength);
    // "Wah wah wah waaah": four falling semitones, the last one long and wobbly.
    struct Note {
        double start;
        double held;
        double midi;
    };
    constexpr Note kNotes[] = {{0.0, 0.3, 67.0}, {0.38, 0.3, 66.0}, {0.76, 0.3, 65.0}, {1.14, 0.46, 64.0}};
    constexpr double kRelease = 0.18;
    const Adsr env{0.03, 0.12, 0.75, kRelease};

    for (std::size_t n = 0; n < std::size(kNotes); ++n) {
        const Note& note = kNotes[n];
        const bool last = n + 1 == std::size(kNotes);
        Buffer voice = MakeBuffer(env.Length(note.held));
        Oscillator saw(Waveform::Saw);
        Oscillator square(Waveform::Square);
        Oscillator sparkle(Waveform::Triangle);
        OnePoleLowPass mouthA(600.0);
        OnePoleLowPass mouthB(600.0);
        for (std::size_t i = 0; i < voice.size(); ++i) {
            const double t = TimeOf(i);
            // A trombone slides into each note from a little below.
            double midi = note.midi - 0.45 * ExpDecay(t, 0.025);
            if (last) {
                const double depth = std::clamp((t - 0.12) / 0.2, 0.0, 1.0) * 0.35;
                midi += depth * std::sin(2.0 * std::numbers::pi * 5.5 * t) - 0.6 * std::clamp((t - 0.3) / 0.3, 0.0, 1.0);
            }
            const double hz = NoteToHz(midi);
            const double level = env.Level(t, note.held);
            // The "wah": the filter opens with the note and closes as it fades.
            const double mouth = 500.0 + 2200.0 * level * (0.6 + 0.4 * ExpDecay(t, 0.08));
            mouthA.SetCutoff(mouth);
            mouthB.SetCutoff(mouth);
            const double raw = 0.6 * saw.Next(hz) + 0.4 * square.Next(hz);
            const double cute = 0.18 * sparkle.Next(hz * 2.0);
            voice[i] = level * (mouthB.Process(mouthA.Process(raw)) + cute);
        }
        MixInto(clip, voice, note.start);
    }
    FinishClip(clip, 0.003, 0.04);
    return clip;
}

Buffer RenderNextFloor() {
    constexpr double kLength = 1.5;
    Buffer clip = MakeBuffer(kLength);
    Noise noise(0x0F100);

    // C major climbing two octaves, each note a bright bell-like pluck.
    constexpr double kArpeggio[] = {72.0, 76.0, 79.0, 84.0, 88.0, 91.0, 96.0};
    constexpr double kStep = 0.075;
    for (std::size_t n = 0; n < std::size(kArpeggio); ++n) {
        const double start = static_cast<double>(n) * kStep;
        const double hz = NoteToHz(kArpeggio[n]);
        const bool top = n + 1 == std::size(kArpeggio);
        const double ring = top ? 0.35 : 0.18;
        Buffer pluck = MakeBuffer(kLength - start);
        Oscillator fundamental(Waveform::Triangle);
        Oscillator shimmer(Waveform::Sine);
        const Adsr onset{0.003, 0.0, 1.0, 0.0};
        for (std::size_t i = 0; i < pluck.size(); ++i) {
            const double t = TimeOf(i);
            const double value = fundamental.Next(hz) * ExpDecay(t, ring) + 0.35 * shimmer.Next(hz * 2.0) * ExpDecay(t, ring * 0.5);
            pluck[i] = onset.Level(t, 10.0) * value;
        }
        FadeEdges(pluck, 0.0, 0.08);
        MixInto(clip, pluck, start, top ? 1.0 : 0.75);
    }

    // The sparkle: a scatter of tiny high pings on the pentatonic scale, rising.
    constexpr double kSparkle[] = {96.0, 98.0, 100.0, 103.0, 105.0, 108.0};
    double t0 = static_cast<double>(std::size(kArpeggio)) * kStep + 0.04;
    for (int p = 0; p < 12; ++p) {
        const int degree = std::min(static_cast<int>(std::size(kSparkle)) - 1, p / 2 + noise.IntRange(0, 1));
        const double hz = NoteToHz(kSparkle[degree]);
        Buffer ping = MakeBuffer(0.2);
        Oscillator osc(Waveform::Sine);
        const Adsr onset{0.002, 0.0, 1.0, 0.0};
        for (std::size_t i = 0; i < ping.size(); ++i) {
            const double t = TimeOf(i);
            ping[i] = onset.Level(t, 1.0) * osc.Next(hz) * ExpDecay(t, 0.045);
        }
        FadeEdges(ping, 0.0, 0.05);
        MixInto(clip, ping, t0, noise.Range(0.18, 0.32));
        t0 += noise.Range(0.025, 0.05);
    }

    FeedbackDelay echo(0.11, 0.35, 0.3, 6000.0);
    echo.ProcessOnce(clip);
    FinishClip(clip, 0.002, 0.2);
    return clip;
}

Buffer RenderBoss() {
    // A boss floor opens: "dun... DUNNN". Two low brass stabs on a diminished
    // chord, the second a semitone lower and held, each on a drum boom, with a
    // dark echo after them. Ominous, but still a cartoon.
    constexpr double kLength = 1.6;
    Buffer clip = MakeBuffer(kLength);
    Noise noise(0xB055);
    struct Stab {
        double start;
        double held;
        double root;  // MIDI note
        double gain;
    };
    constexpr Stab kStabs[] = {{0.0, 0.12, 46.0, 0.75}, {0.3, 0.55, 45.0, 1.0}};
    constexpr double kChord[] = {0.0, 3.0, 6.0, 12.0};  // root, minor third, tritone, octave

    for (const Stab& stab : kStabs) {
        const Adsr env{0.015, 0.2, 0.6, 0.35};
        Buffer brass = MakeBuffer(env.Length(stab.held));
        std::vector<Oscillator> saws(std::size(kChord), Oscillator(Waveform::Saw));
        OnePoleLowPass throatA(400.0);
        OnePoleLowPass throatB(400.0);
        for (std::size_t i = 0; i < brass.size(); ++i) {
            const double t = TimeOf(i);
            const double level = env.Level(t, stab.held);
            double sum = 0.0;
            for (std::size_t n = 0; n < std::size(kChord); ++n) {
                // A slow wobble, a little different per voice, so the chord growls.
                const double wobble = 0.06 * std::sin(2.0 * std::numbers::pi * (4.5 + static_cast<double>(n)) * t);
                sum += saws[n].Next(NoteToHz(stab.root + kChord[n] + wobble));
            }
            // The horn opens with the note's attack and darkens as it fades.
            const double throat = 250.0 + 1900.0 * level * (0.5 + 0.5 * ExpDecay(t, 0.12));
            throatA.SetCutoff(throat);
            throatB.SetCutoff(throat);
            brass[i] = level * throatB.Process(throatA.Process(0.3 * sum));
        }
        MixInto(clip, brass, stab.start, stab.gain);

        Buffer boom = MakeBuffer(0.6);
        Oscillator drum(Waveform::Sine);
        const PitchSweep drumPitch{{0.0, 120.0}, {0.25, 42.0}};
        OnePoleLowPass skin(900.0);
        const Adsr strike{0.002, 0.0, 1.0, 0.0};
        for (std::size_t i = 0; i < boom.size(); ++i) {
            const double t = TimeOf(i);
            const double body = drum.Next(drumPitch.At(t)) * ExpDecay(t, 0.18);
            const double hit = skin.Process(noise.Next()) * ExpDecay(t, 0.02);
            boom[i] = strike.Level(t, 1.0) * (body + 0.5 * hit);
        }
        FadeEdges(boom, 0.0, 0.1);
        MixInto(clip, boom, stab.start, 0.9 * stab.gain);
    }

    FeedbackDelay echo(0.19, 0.3, 0.25, 2500.0);
    echo.ProcessOnce(clip);
    FinishClip(clip, 0.002, 0.25, 1.4);
    return clip;
}

}  // namespace bv::synth
