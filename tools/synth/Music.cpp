#include "Music.h"

#include "Envelope.h"
#include "FeedbackDelay.h"
#include "Noise.h"
#include "OnePoleFilter.h"
#include "Oscillator.h"
#include "PitchSweep.h"
#include "SampleRate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace bv::synth {
namespace {

struct Chord {
    double root;                 // bass note
    std::array<double, 3> tones; // voiced around middle C
};

constexpr Chord kC{48.0, {60.0, 64.0, 67.0}};
constexpr Chord kAm{45.0, {60.0, 64.0, 69.0}};
constexpr Chord kF{41.0, {60.0, 65.0, 69.0}};
constexpr Chord kG{43.0, {59.0, 62.0, 67.0}};
constexpr Chord kG7{43.0, {59.0, 62.0, 65.0}};
constexpr Chord kEm{40.0, {59.0, 64.0, 67.0}};
constexpr Chord kDm{38.0, {62.0, 65.0, 69.0}};

// Four eight-bar sections, A B A' C, so a long climb does not hear the same
// phrase every half minute. Each section ends on G or G7, which pulls into
// the next section's opening, and the last one into the first.
enum class Section { Theme, Turn, ThemeAgain, Bridge };

Section SectionOf(int bar) {
    return static_cast<Section>(bar / kMusicSectionBars);
}

constexpr std::array<Chord, kMusicBars> kChords = {{
    kC, kAm, kF, kG, kC, kEm, kF, kG7,   // A: the theme
    kAm, kF, kC, kG, kAm, kF, kDm, kG7,  // B: the turn to the minor
    kC, kAm, kF, kG, kC, kEm, kF, kG7,   // A': the theme with a bell above it
    kF, kG, kEm, kAm, kDm, kG, kF, kG7,  // C: the bridge, quiet and then building
}};

struct MelodyNote {
    int bar;
    double beat;    // within the bar
    double length;  // in beats
    double midi;
};

// The theme: two four-bar phrases; the second climbs higher before coming
// home. Its last bar leaves the last beat empty so the pick-up can breathe.
constexpr MelodyNote kTheme[] = {
    {0, 0.0, 0.5, 67}, {0, 0.5, 0.5, 72}, {0, 1.0, 1.5, 76}, {0, 2.5, 0.5, 74}, {0, 3.0, 1.0, 72},
    {1, 0.0, 0.5, 69}, {1, 0.5, 0.5, 72}, {1, 1.0, 1.0, 76}, {1, 2.0, 1.5, 81}, {1, 3.5, 0.5, 79},
    {2, 0.0, 1.0, 77}, {2, 1.0, 0.5, 76}, {2, 1.5, 0.5, 74}, {2, 2.0, 1.0, 72}, {2, 3.0, 1.0, 69},
    {3, 0.0, 0.5, 71}, {3, 0.5, 0.5, 72}, {3, 1.0, 1.0, 74}, {3, 2.0, 2.0, 67},
    {4, 0.0, 0.5, 67}, {4, 0.5, 0.5, 72}, {4, 1.0, 1.5, 76}, {4, 2.5, 0.5, 77}, {4, 3.0, 1.0, 79},
    {5, 0.0, 0.5, 76}, {5, 0.5, 0.5, 79}, {5, 1.0, 1.5, 83}, {5, 2.5, 0.5, 81}, {5, 3.0, 1.0, 79},
    {6, 0.0, 1.0, 81}, {6, 1.0, 0.5, 79}, {6, 1.5, 0.5, 77}, {6, 2.0, 0.5, 76}, {6, 2.5, 0.5, 74}, {6, 3.0, 1.0, 72},
    {7, 0.0, 1.5, 74}, {7, 1.5, 0.5, 71}, {7, 2.0, 1.0, 74},
};

// The turn: longer notes over the minor chords, reaching the top once.
constexpr MelodyNote kTurn[] = {
    {0, 0.0, 1.5, 76}, {0, 1.5, 0.5, 74}, {0, 2.0, 1.0, 72}, {0, 3.0, 1.0, 69},
    {1, 0.0, 1.0, 72}, {1, 1.0, 1.0, 77}, {1, 2.0, 2.0, 76},
    {2, 0.0, 0.5, 79}, {2, 0.5, 0.5, 76}, {2, 1.0, 1.0, 72}, {2, 2.0, 1.5, 74}, {2, 3.5, 0.5, 76},
    {3, 0.0, 3.0, 74}, {3, 3.0, 0.5, 71}, {3, 3.5, 0.5, 74},
    {4, 0.0, 1.5, 76}, {4, 1.5, 0.5, 77}, {4, 2.0, 1.0, 79}, {4, 3.0, 1.0, 81},
    {5, 0.0, 1.5, 84}, {5, 1.5, 0.5, 81}, {5, 2.0, 2.0, 77},
    {6, 0.0, 1.0, 77}, {6, 1.0, 1.0, 74}, {6, 2.0, 1.0, 81}, {6, 3.0, 1.0, 77},
    {7, 0.0, 2.0, 79}, {7, 2.0, 0.5, 77}, {7, 2.5, 0.5, 74}, {7, 3.0, 0.5, 71},
};

// The bridge: low and sparse, then rising back towards the theme.
constexpr MelodyNote kBridge[] = {
    {0, 0.0, 2.0, 69}, {0, 2.0, 1.0, 72}, {0, 3.0, 1.0, 77},
    {1, 0.0, 3.0, 74}, {1, 3.0, 1.0, 71},
    {2, 0.0, 2.0, 71}, {2, 2.0, 1.0, 67}, {2, 3.0, 1.0, 71},
    {3, 0.0, 3.5, 72},
    {4, 0.0, 1.0, 74}, {4, 1.0, 1.0, 77}, {4, 2.0, 2.0, 81},
    {5, 0.0, 1.5, 79}, {5, 1.5, 0.5, 77}, {5, 2.0, 2.0, 74},
    {6, 0.0, 1.0, 72}, {6, 1.0, 1.0, 74}, {6, 2.0, 1.0, 76}, {6, 3.0, 1.0, 77},
    {7, 0.0, 2.0, 79}, {7, 2.0, 1.0, 74},
};

struct Phrase {
    int firstBar;
    std::span<const MelodyNote> notes;
};

constexpr Phrase kMelody[] = {{0, kTheme}, {8, kTurn}, {16, kTheme}, {24, kBridge}};

// Bass figure per bar: beat, length in beats, interval above the root.
struct BassStep {
    double beat;
    double length;
    double interval;
};
constexpr BassStep kBassFigure[] = {
    {0.0, 0.9, 0.0}, {1.5, 0.45, 7.0}, {2.0, 0.9, 0.0}, {3.0, 0.45, 7.0}, {3.5, 0.45, 12.0},
};
// The quiet half of the bridge holds its roots instead.
constexpr BassStep kBassHeld[] = {{0.0, 3.6, 0.0}};

// Broken chord on eighths: chord tone index, 3 meaning the lowest tone an octave up.
constexpr int kArpeggioFigure[] = {0, 1, 2, 3, 2, 1, 2, 1};
constexpr int kArpeggioTurn[] = {0, 2, 1, 3, 0, 2, 1, 2};

double BeatTime(int bar, double beat) {
    return (bar * 4.0 + beat) * kMusicBeatSeconds;
}

double TimeOf(std::size_t sampleIndex) {
    return static_cast<double>(sampleIndex) / kSampleRate;
}

Buffer LeadNote(double midi, double held) {
    const Adsr env{0.012, 0.15, 0.55, 0.14};
    Buffer out = MakeBuffer(env.Length(held));
    Oscillator square(Waveform::Square);
    Oscillator triangle(Waveform::Triangle);
    OnePoleLowPass soften(2800.0);
    const double hz = NoteToHz(midi);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // Vibrato only on notes held long enough to sing.
        const double depth = std::clamp((t - 0.22) / 0.2, 0.0, 1.0) * 0.004;
        const double f = hz * (1.0 + depth * std::sin(2.0 * std::numbers::pi * 5.2 * t));
        const double raw = 0.35 * square.Next(f) + 0.65 * triangle.Next(f);
        out[i] = env.Level(t, held) * soften.Process(raw);
    }
    return out;
}

Buffer BassNote(double midi, double held) {
    const Adsr env{0.006, 0.12, 0.65, 0.07};
    Buffer out = MakeBuffer(env.Length(held));
    Oscillator triangle(Waveform::Triangle);
    Oscillator sub(Waveform::Sine);
    OnePoleLowPass round(1400.0);
    const double hz = NoteToHz(midi);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        out[i] = env.Level(t, held) * round.Process(0.7 * triangle.Next(hz) + 0.5 * sub.Next(hz));
    }
    return out;
}

Buffer PadChord(const Chord& chord, double held) {
    const Adsr env{0.35, 0.4, 0.8, 0.6};
    Buffer out = MakeBuffer(env.Length(held));
    for (double tone : chord.tones) {
        // Two saws a few cents apart give a slow, warm chorus.
        Oscillator left(Waveform::Saw, 0.0);
        Oscillator right(Waveform::Saw, 0.37);
        OnePoleLowPass warmA(900.0);
        OnePoleLowPass warmB(900.0);
        const double hz = NoteToHz(tone);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            const double raw = left.Next(hz * 0.9965) + right.Next(hz * 1.0035);
            out[i] += env.Level(t, held) * warmB.Process(warmA.Process(raw));
        }
    }
    return out;
}

// A struck tone: a body and one partial, each ringing down at its own rate, easing to zero
// at the end of the buffer so the tail stops silently.
struct StruckTone {
    double seconds;
    Waveform body;
    double bodyDecay;
    double partialRatio;
    double partialGain;
    double partialDecay;
    double attack;
    double fadeOut;
};

Buffer Struck(const StruckTone& tone, double midi) {
    Buffer out = MakeBuffer(tone.seconds);
    Oscillator body(tone.body);
    Oscillator partial(Waveform::Sine);
    const Adsr onset{tone.attack, 0.0, 1.0, 0.0};
    const double hz = NoteToHz(midi);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double value = body.Next(hz) * ExpDecay(t, tone.bodyDecay) +
                             tone.partialGain * partial.Next(tone.partialRatio * hz) * ExpDecay(t, tone.partialDecay);
        const double tail = std::clamp((tone.seconds - t) / tone.fadeOut, 0.0, 1.0);
        out[i] = onset.Level(t, 1.0) * value * tail;
    }
    return out;
}

// A plucked triangle with a short octave shine.
Buffer Pluck(double midi) { return Struck({0.5, Waveform::Triangle, 0.12, 2.0, 0.3, 0.05, 0.004, 0.05}, midi); }

// A soft glockenspiel tone: a sine and its bright partial ringing down.
Buffer Bell(double midi) { return Struck({1.2, Waveform::Sine, 0.35, 2.76, 0.25, 0.08, 0.003, 0.1}, midi); }

Buffer Kick() {
    Buffer out = MakeBuffer(0.3);
    Oscillator osc(Waveform::Sine);
    const PitchSweep pitch{{0.0, 125.0}, {0.09, 50.0}};
    const Adsr shape{0.002, 0.0, 1.0, 0.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double tail = std::clamp((0.3 - t) / 0.05, 0.0, 1.0);
        out[i] = shape.Level(t, 1.0) * osc.Next(pitch.At(t)) * ExpDecay(t, 0.085) * tail;
    }
    return out;
}

Buffer Snare(Noise& noise) {
    Buffer out = MakeBuffer(0.25);
    Oscillator tone(Waveform::Triangle);
    OnePoleHighPass brushHigh(1300.0);
    OnePoleLowPass brushLowA(5500.0);
    OnePoleLowPass brushLowB(5500.0);
    const Adsr shape{0.002, 0.0, 1.0, 0.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double brush = brushLowB.Process(brushLowA.Process(brushHigh.Process(noise.Next()))) * ExpDecay(t, 0.055);
        const double tail = std::clamp((0.25 - t) / 0.05, 0.0, 1.0);
        out[i] = shape.Level(t, 1.0) * (brush + 0.4 * tone.Next(195.0) * ExpDecay(t, 0.035)) * tail;
    }
    return out;
}

Buffer HiHat(Noise& noise) {
    Buffer out = MakeBuffer(0.1);
    OnePoleHighPass airA(6500.0);
    OnePoleHighPass airB(6500.0);
    OnePoleLowPass smooth(12000.0);
    const Adsr shape{0.001, 0.0, 1.0, 0.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double tail = std::clamp((0.1 - t) / 0.03, 0.0, 1.0);
        out[i] = shape.Level(t, 1.0) * smooth.Process(airB.Process(airA.Process(noise.Next()))) * ExpDecay(t, 0.018) * tail;
    }
    return out;
}

}  // namespace

Buffer RenderMusicLoop() {
    const double beat = kMusicBeatSeconds;
    Buffer lead = MakeBuffer(kMusicLoopSeconds);
    Buffer bass = MakeBuffer(kMusicLoopSeconds);
    Buffer harmony = MakeBuffer(kMusicLoopSeconds);
    Buffer drums = MakeBuffer(kMusicLoopSeconds);
    Noise noise(0xB6A1);

    for (const Phrase& phrase : kMelody) {
        for (const MelodyNote& note : phrase.notes) {
            const int bar = phrase.firstBar + note.bar;
            // The theme comes back an octave up, lighter; the bridge's melody is
            // sung a little softer, so the theme that follows lifts.
            const Section section = SectionOf(bar);
            const double octave = section == Section::ThemeAgain ? 12.0 : 0.0;
            const double gain = section == Section::ThemeAgain ? 0.7 : section == Section::Bridge ? 0.8 : 1.0;
            MixIntoLooped(lead, LeadNote(note.midi + octave, note.length * beat * 0.86), BeatTime(bar, note.beat), gain);
        }
    }
    // The echo lands on the dotted eighth, between the melody's own notes.
    FeedbackDelay echo(beat * 0.75, 0.3, 0.25, 3500.0);
    echo.ProcessLooped(lead);

    const Buffer kick = Kick();
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar)];
        const Section section = SectionOf(bar);
        const int inSection = bar % kMusicSectionBars;
        const bool quiet = section == Section::Bridge && inSection < 4;
        const bool lastBar = inSection == kMusicSectionBars - 1;

        for (const BassStep& step : quiet ? std::span<const BassStep>(kBassHeld) : std::span<const BassStep>(kBassFigure)) {
            MixIntoLooped(bass, BassNote(chord.root + step.interval, step.length * beat), BeatTime(bar, step.beat));
        }
        MixIntoLooped(harmony, PadChord(chord, 4.0 * beat - 0.2), BeatTime(bar, 0.0), quiet ? 0.14 : 0.1);
        const int* figure = section == Section::Turn ? kArpeggioTurn : kArpeggioFigure;
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int index = figure[eighth];
            const double midi = index == 3 ? chord.tones[0] + 12.0 : chord.tones[static_cast<std::size_t>(index)];
            MixIntoLooped(harmony, Pluck(midi + 12.0), BeatTime(bar, eighth * 0.5), quiet ? 0.34 : 0.42);
        }
        if (section == Section::ThemeAgain) {
            // A bell rings the chord's top tone two octaves up on beats 1 and 3.
            MixIntoLooped(harmony, Bell(chord.tones[2] + 24.0), BeatTime(bar, 0.0), 0.16);
            MixIntoLooped(harmony, Bell(chord.tones[1] + 24.0), BeatTime(bar, 2.0), 0.12);
        }

        if (!quiet) {
            if (section == Section::Turn) {
                // Half time: kick on 1 and the and of 2, the brush on 3.
                MixIntoLooped(drums, kick, BeatTime(bar, 0.0), 1.0);
                MixIntoLooped(drums, kick, BeatTime(bar, 1.5), 0.7);
                MixIntoLooped(drums, Snare(noise), BeatTime(bar, 2.0), 0.45);
            } else {
                // Soft kick on 1 and 3, a brush on 2 and 4.
                MixIntoLooped(drums, kick, BeatTime(bar, 0.0), 1.0);
                MixIntoLooped(drums, kick, BeatTime(bar, 2.0), 0.85);
                if (bar % 4 == 3) {
                    MixIntoLooped(drums, kick, BeatTime(bar, 2.5), 0.6);
                }
                MixIntoLooped(drums, Snare(noise), BeatTime(bar, 1.0), 0.4);
                MixIntoLooped(drums, Snare(noise), BeatTime(bar, 3.0), 0.4);
            }
            if (lastBar) {
                MixIntoLooped(drums, Snare(noise), BeatTime(bar, 3.5), 0.22);
            }
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            // In the quiet bars only the off-beat hats keep time.
            if (quiet && eighth % 2 == 0) {
                continue;
            }
            const double accent = eighth % 2 == 1 ? 0.28 : 0.16;
            const double velocity = accent * noise.Range(0.85, 1.0);  // drawn before the hat's own noise
            MixIntoLooped(drums, HiHat(noise), BeatTime(bar, eighth * 0.5), quiet ? 0.7 * velocity : velocity);
        }
    }

    // Balanced by ear-less measure: the melody leads, bass and broken chords
    // sit about half as loud, pad and drums lower still.
    Buffer mix = MakeBuffer(kMusicLoopSeconds);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        mix[i] = lead[i] + 0.5 * bass[i] + harmony[i] + drums[i];
    }
    // No fades: the loop's ends already meet, and the closing bars are as full
    // as the opening ones, so the restart keeps its level. Only level and
    // peaks are set.
    NormalizePeak(mix, 0.0);
    SoftClip(mix, 1.1);
    NormalizePeak(mix, -3.0);
    return mix;
}

}  // namespace bv::synth
