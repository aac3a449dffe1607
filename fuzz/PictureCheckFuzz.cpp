// One fuzzed file under either name, against the rule the picture check keeps: what it passes
// decodes as the format it was checked as, at a size within the limits; what it refuses the
// decoder refuses for the same reason (a reading that changed between the two would show).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/PictureCheck.h"

namespace {

[[noreturn]] void Broken(const char* what, bv::PictureFormat named, const std::string& detail = {}) {
    std::fprintf(stderr, "picture rule broken under a %s name: %s %s\n", named == bv::PictureFormat::Svg ? "SVG" : "PNG",
                 what, detail.c_str());
    std::abort();
}

bool WithinLimits(const SDL_Surface& s) {
    return s.w > 0 && s.h > 0 && s.w <= bv::kMaxPictureSide && s.h <= bv::kMaxPictureSide &&
           static_cast<long>(s.w) * s.h <= bv::kMaxPicturePixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bv::PictureFormat named : {bv::PictureFormat::Png, bv::PictureFormat::Svg}) {
        const std::string fault = bv::CheckPictureBytes(bytes, named);
        bv::DecodedPicture ours = bv::DecodePictureBytes(bytes, named);
        if (!fault.empty()) {
            if (ours.surface || ours.fault != fault) Broken("refused by the check, and otherwise by the decoder:", named, fault + " / " + ours.fault);
            continue;
        }
        if (!ours.surface) Broken("passed the check but did not decode:", named, ours.fault);
        if (!WithinLimits(*ours.surface)) Broken("decoded past the size limits", named);
    }
    return 0;
}
