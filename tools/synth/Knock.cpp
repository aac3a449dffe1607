/*
 * Builds a knock sample by sample from a filtered, decaying noise burst and a bank of decaying
 * sines, then fades its tail. Each output sample takes one draw from the caller's generator, so
 * the knock's length affects what later users of that generator get.
 */
#include "Knock.h"

#include "Envelope.h"
#include "OnePoleFilter.h"
#include "Oscillator.h"
#include "SampleRate.h"

#include <algorithm>

namespace bv::synth {

Buffer RenderKnock(const KnockShape& shape, Noise& noise, double lengthSeconds) {
    Buffer out = MakeBuffer(lengthSeconds);
    OnePoleHighPass contactHigh(shape.contactHighPassHz);
    OnePoleLowPass contactLow(shape.contactLowPassHz);
    // One oscillator per mode, matched by index, because each must carry its own phase from sample
    // to sample.
    std::vector<Oscillator> modes(shape.modes.size(), Oscillator(Waveform::Sine));

    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double contact = contactLow.Process(contactHigh.Process(noise.Next()));
        double value = shape.contactGain * contact * ExpDecay(t, shape.contactDecaySeconds);
        for (std::size_t m = 0; m < modes.size(); ++m) {
            const KnockShape::Mode& mode = shape.modes[m];
            value += mode.gain * modes[m].Next(mode.frequencyHz) * ExpDecay(t, mode.decaySeconds);
        }
        out[i] = value;
    }
    // Whatever still rings at the end of the buffer is eased out, not cut.
    FadeEdges(out, 0.0, std::min(0.02, 0.3 * lengthSeconds));
    return out;
}

}  // namespace bv::synth
