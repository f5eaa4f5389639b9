// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The two 128-bit steps the portable extended type needs: the full product
// of two 64-bit integers and the division of a 128-bit integer by a 64-bit
// one. Written twice: with the compiler's `unsigned __int128` and with
// 64-bit halves only; the one choice between them is `namespace wide` at the
// end of this file. Both are always compiled so the tests can hold them
// against each other.
#pragma once

#include <cstdint>

namespace gazety {

struct TWideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

namespace wide_halves {

// Schoolbook product of 32-bit halves.
constexpr TWideProduct Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
  const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffff) + (hl & 0xffffffff);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffff)};
}

// (high * 2^64 + low) / divisor with high < divisor, one quotient bit a step;
// the remainder goes to `remainder`.
constexpr std::uint64_t Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder) {
  std::uint64_t r = high, q = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = r >> 63;  // r < divisor < 2^64, so 2r + 1 has at most 65 bits
    r = (r << 1) | ((low >> bit) & 1);
    if (carry || r >= divisor) {
      r -= divisor;
      q |= std::uint64_t{1} << bit;
    }
  }
  remainder = r;
  return q;
}

}  // namespace wide_halves

#ifdef __SIZEOF_INT128__
namespace wide_int128 {

constexpr TWideProduct Multiply(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

constexpr std::uint64_t Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder) {
  const unsigned __int128 n = (static_cast<unsigned __int128>(high) << 64) | low;
  remainder = static_cast<std::uint64_t>(n % divisor);
  return static_cast<std::uint64_t>(n / divisor);
}

}  // namespace wide_int128
#endif

// The one place that chooses. WebAssembly has no 64 x 64 -> 128 bit
// multiplication: there the compiler's wide product is a call to a
// 128 x 128 bit routine, slower than the halves inline.
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
namespace wide = wide_int128;
#elif defined(__SIZEOF_INT128__)
namespace wide {
using wide_halves::Multiply;
using wide_int128::Divide;
}  // namespace wide
#else
namespace wide = wide_halves;
#endif

}  // namespace gazety
