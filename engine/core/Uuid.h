#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace bv {

/// A 128-bit identifier; bytes are held in the order of its text form.
struct Uuid {
    std::array<uint8_t, 16> bytes{};

    /// A fresh version 4 UUID from the system's entropy source, never from the game's
    /// seedable generator: a seeded run must still get fresh names.
    static Uuid NewRandom();

    /// 36 lower-case characters, 8-4-4-4-12.
    std::string ToString() const;

    /// The byte-array form common platforms hand out: the first field as 4 bytes
    /// little-endian, the second and third as 2 bytes little-endian each, the last 8 in order.
    std::array<uint8_t, 16> ToPlatformBytes() const;
};

}  // namespace bv
