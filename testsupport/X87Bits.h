// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The x87 unit's long double read as the portable type's bits, and back, for
// the tests and the fuzz target that compare the two backends operation by
// operation. Both keep the value in the same memory layout (64-bit
// significand, then sign and exponent), so the conversion is a copy of bits.
// Only where long double is the x87 format.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "numeric/SoftExtended.h"

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

namespace gazety {

inline TSoftExtended SoftBitsOf(long double x) {
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return TSoftExtended::FromBits(signExponent, significand);
}

inline long double HardwareBitsOf(TSoftExtended x) {
  long double out = 0;
  const std::uint64_t significand = x.Significand();
  const std::uint16_t signExponent = x.SignExponent();
  std::memcpy(&out, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&out) + 8, &signExponent, 2);
  return out;
}

}  // namespace gazety

#endif
