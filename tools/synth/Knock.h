#pragma once

#include "Mixing.h"
#include "Noise.h"

#include <vector>

namespace bv::synth {

// A struck hard object: a tiny burst of noise for the contact, then a few
// sine modes that ring down, the way a die, a cup wall or a table top rings.
// Low, slow modes read as wood; high, fast ones as a small plastic die.
struct KnockShape {
    struct Mode {
        double frequencyHz;
        double decaySeconds;
        double gain;
    };

    std::vector<Mode> modes;
    double contactGain = 0.5;
    double contactDecaySeconds = 0.0015;
    double contactHighPassHz = 1500.0;
    double contactLowPassHz = 9000.0;
};

// Renders one knock, `lengthSeconds` long, drawing the contact noise from `noise`.
Buffer RenderKnock(const KnockShape& shape, Noise& noise, double lengthSeconds);

}  // namespace bv::synth
