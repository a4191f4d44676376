#pragma once
// Bit-for-bit equality of the values a renderer keeps its vertices for:
// equal bits give equal vertices, where == would take -0 for 0 and never
// match a NaN. Field by field rather than by memcmp, which padding could
// fool and which reads a value made just before on the stack back in wider
// pieces than it was written (a stall).
#include <bit>
#include <cstdint>

#include "kiln/core/math.h"

namespace kiln {

inline bool BitEqual(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool BitEqual(const Affine2D& a, const Affine2D& b) {
    return BitEqual(a.a, b.a) && BitEqual(a.b, b.b) && BitEqual(a.c, b.c) && BitEqual(a.d, b.d) &&
           BitEqual(a.tx, b.tx) && BitEqual(a.ty, b.ty) && BitEqual(a.tz, b.tz);
}
inline bool BitEqual(const Color& a, const Color& b) {
    return BitEqual(a.r, b.r) && BitEqual(a.g, b.g) && BitEqual(a.b, b.b) && BitEqual(a.a, b.a);
}

}  // namespace kiln
