#pragma once
#include <cstdint>

namespace bv {

// SDL's software blending sums, done here on rows of 32-bit pixels several pixels at a time,
// to the very same whole numbers: the renderer blends what it blends most (a fader over the
// whole screen, a glow pulsing about the pan) itself, in a fraction of SDL's time.

/// Blends a colour over `n` pixels at `row`, each byte as SDL's fill does:
/// (255 - alpha) * byte / 255 + the colour's byte. `premultiplied` is the colour in the row's
/// own format, each channel already multiplied by alpha / 255.
void BlendColourRow(std::uint32_t* row, int n, std::uint32_t premultiplied, std::uint8_t alpha);

/// Blends `n` pixels of `src` (its alpha in the top byte, its colours where the row has
/// them), faded by `fade`, over `n` pixels at `row`, as SDL's blitter does: alpha =
/// a * fade / 255, colour = c * alpha / 255 + (255 - alpha) * pixel / 255; where the row has
/// alpha in its top byte (`rowAlpha`), alpha + (255 - alpha) * its alpha / 255. Pixels whose
/// faded alpha is nothing stay as they are. For a fade below 255: SDL blends a picture that is
/// not faded with sums of another kind.
void BlendFadedRow(std::uint32_t* row, const std::uint32_t* src, int n, std::uint8_t fade, bool rowAlpha);

}  // namespace bv
