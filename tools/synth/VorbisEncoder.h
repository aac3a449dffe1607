#pragma once

#include <string>

namespace bv::synth {

// Encodes a WAV file to Ogg Vorbis with oggenc (Debian's vorbis-tools) at a
// quality of 0 to 10. The stream's serial number is fixed, so the same input
// and the same encoder give the same bytes every time. False, with a message
// on stderr, when the encoder cannot be run or fails.
bool EncodeVorbis(const std::string& oggenc, const std::string& wavPath, const std::string& oggPath, int quality);

}  // namespace bv::synth
