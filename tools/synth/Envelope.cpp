#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace bv::synth {
namespace {

// Level while the key is still down.
double HeldLevel(const Adsr& env, double t) {
    if (t < env.attack) {
        return t / env.attack;
    }
    const double intoDecay = t - env.attack;
    if (intoDecay < env.decay) {
        // Quadratic ease: fast at first, settling gently onto the sustain.
        const double remaining = 1.0 - intoDecay / env.decay;
        return env.sustain + (1.0 - env.sustain) * remaining * remaining;
    }
    return env.sustain;
}

}  // namespace

double Adsr::Level(double t, double held) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < held) {
        return HeldLevel(*this, t);
    }
    const double intoRelease = t - held;
    if (intoRelease >= release) {
        return 0.0;
    }
    const double remaining = 1.0 - intoRelease / release;
    return HeldLevel(*this, held) * remaining * remaining;
}

double ExpDecay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / std::max(tau, 1e-9));
}

}  // namespace bv::synth
