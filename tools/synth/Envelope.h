#pragma once

namespace bv::synth {

// Attack-decay-sustain-release amplitude shape of one note. Times in seconds.
// The curve is evaluated from the time since the note began and how long the
// key was held, so a note can be rendered in any order and still come out the
// same.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;   // level 0..1 while held after the decay
    double release = 0.1;

    // Amplitude at `t` seconds into a note held for `held` seconds.
    // Eases down to 0 by held + release, so notes never end in a click.
    double Level(double t, double held) const;

    // Seconds from note start until the amplitude is back at zero.
    double Length(double held) const { return held + release; }
};

// Percussive fall-off: 1 at t = 0, 1/e after `tau` seconds.
double ExpDecay(double t, double tau);

}  // namespace bv::synth
