#pragma once

#include <cstddef>
#include <cstdint>

// Every size product of the decoders (width x height x bytes a pixel, a row's bytes x its rows,
// a piece's bytes x the pieces) goes through here: a declared size is outside input, and a
// product that wraps would let a huge picture through as a small one. The product of a, b and c
// in `product`; false, and `product` left alone, where it does not fit in a size_t.
inline bool sizeProduct(uint64_t a, uint64_t b, uint64_t c, size_t& product) {
    uint64_t ab = 0, abc = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc) || abc > SIZE_MAX)
        return false;
    product = size_t(abc);
    return true;
}
