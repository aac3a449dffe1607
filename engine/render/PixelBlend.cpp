#include "engine/render/PixelBlend.h"

#include <cstring>

namespace bv {

namespace {

// Four pixels at once (16 bytes: a vector register of every x86-64), each byte in 16 bits of
// its own: products of two bytes fit, and (v + 1 + v / 256) / 256 is v / 255 rounded down for
// every one of them. The compiler turns these into the machine's vector instructions where it
// has them, and plain ones where not.
constexpr int kLanes = 4;
using Pixels = std::uint32_t __attribute__((vector_size(kLanes * 4)));
using Bytes = std::uint16_t __attribute__((vector_size(kLanes * 4)));

inline Bytes Div255(Bytes v) { return (v + 1 + (v >> 8)) >> 8; }

// The even bytes of each pixel (0 and 2) and the odd ones (1 and 3), each in 16 bits.
inline Bytes Even(Pixels p) { return reinterpret_cast<Bytes>(p & 0x00FF00FFu); }
inline Bytes Odd(Pixels p) { return reinterpret_cast<Bytes>((p >> 8) & 0x00FF00FFu); }
inline Pixels Join(Bytes even, Bytes odd) {
    return reinterpret_cast<Pixels>(even) | reinterpret_cast<Pixels>(odd) << 8;
}

// No pixel of the group lets anything of itself show.
inline bool Clear(Pixels s) {
    std::uint32_t all = 0;
    for (int k = 0; k < kLanes; ++k) all |= s[k];
    return all >> 24 == 0;
}

inline Pixels Load(const std::uint32_t* p) {
    Pixels v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(std::uint32_t* p, Pixels v) { std::memcpy(p, &v, sizeof v); }

// Runs `blend` on every whole group of pixels, and on the last few through a group of scratch.
template <typename Blend>
void EachGroup(std::uint32_t* row, const std::uint32_t* src, int n, Blend blend) {
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) Store(row + x, blend(Load(row + x), src ? Load(src + x) : Pixels{}));
    if (x == n) return;
    std::uint32_t d[kLanes] = {}, s[kLanes] = {};
    const auto rest = static_cast<std::size_t>(n - x) * 4;
    std::memcpy(d, row + x, rest);
    if (src) std::memcpy(s, src + x, rest);
    Store(d, blend(Load(d), Load(s)));
    std::memcpy(row + x, d, rest);
}

}  // namespace

void BlendColourRow(std::uint32_t* row, int n, std::uint32_t premultiplied, std::uint8_t alpha) {
    const Pixels colour = Pixels{} + premultiplied;
    const Bytes inverse = Bytes{} + static_cast<std::uint16_t>(255 - alpha);
    const Bytes addEven = Even(colour), addOdd = Odd(colour);
    EachGroup(row, nullptr, n, [&](Pixels d, Pixels) {
        return Join(Div255(Even(d) * inverse) + addEven, Div255(Odd(d) * inverse) + addOdd);
    });
}

void BlendFadedRow(std::uint32_t* row, const std::uint32_t* src, int n, std::uint8_t fade, bool rowAlpha) {
    const Bytes faded = Bytes{} + fade;
    EachGroup(row, src, n, [&](Pixels d, Pixels s) {
        if (Clear(s)) return d;  // a glow's clear margins: nothing to blend
        // Each pixel's faded alpha in both of its halves, to multiply its even and its odd bytes.
        const Bytes a = Div255(reinterpret_cast<Bytes>(s >> 24 | ((s >> 8) & 0x00FF0000u)) * faded);
        const Bytes i = 255 - a;
        const Pixels alpha = reinterpret_cast<Pixels>(a) & 0xFFu;
        const Bytes sourceOdd = reinterpret_cast<Bytes>((s >> 8) & 0xFFu);  // not its alpha
        const Pixels even = reinterpret_cast<Pixels>(Div255(Even(s) * a) + Div255(Even(d) * i));
        Pixels odd = reinterpret_cast<Pixels>(Div255(sourceOdd * a) + Div255(Odd(d) * i));
        odd = rowAlpha ? (odd & 0xFFu) | (alpha + (odd >> 16)) << 16 : odd & 0xFFu;
        const Pixels blended = even | odd << 8;
        const Pixels untouched = reinterpret_cast<Pixels>(alpha == 0);
        return (d & untouched) | (blended & ~untouched);
    });
}

}  // namespace bv
