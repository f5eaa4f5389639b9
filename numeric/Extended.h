// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// TExtended: the one name of the 80-bit extended type every formula of the
// engine, the number texts and the plan insight is written in.
//
// Two backends, chosen by the build (CMake option GAZETY_EXTENDED):
//   x87       the hardware `long double` of x86 and x86-64 (the default there,
//             and the fastest);
//   portable  TSoftExtended (SoftExtended.h), the same format and rounding in
//             integers only (the default everywhere else).
// Both give the same bits for every operation; SoftExtendedTest proves it
// against the hardware on x86-64.
//
// Code written against TExtended uses its operators, conversions from
// int32/int64/float, static_cast<float>, and the few functions below
// (ExtendedFromParts for constants and exact values, Abs, IsNan, IsInf,
// IsFinite, SignBit, Scale, ToDouble, ExtendedFromDouble) -- never a `long
// double` literal or a <cmath> function, which only the hardware backend
// has.
//
// The few places that must know which backend is in use: this header; the
// tests that compare the two (SoftExtendedTest, the differential fuzz
// target and the benchmark's backend column); nothing else.
#pragma once

#include <cstdint>

#include "numeric/SoftExtended.h"

#if defined(GAZETY_EXTENDED_PORTABLE)

namespace gazety {

using TExtended = TSoftExtended;
inline constexpr bool kHardwareExtended = false;

// (-1)^negative * significand * 2^exponent rounded to nearest extended.
constexpr TExtended ExtendedFromParts(bool negative, std::uint64_t significand, std::int64_t exponent) {
  return TSoftExtended::FromParts(negative, significand, exponent);
}
constexpr double ToDouble(TExtended x) { return x.ToDouble(); }
// A double, exactly.
constexpr TExtended ExtendedFromDouble(double v) { return TSoftExtended::FromDouble(v); }

}  // namespace gazety

#else

#include <cfloat>
#include <cmath>
#include <type_traits>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the x87 backend needs long double to be the x87 80-bit extended format; "
              "configure with -DGAZETY_EXTENDED=portable");

namespace gazety {

using TExtended = long double;
inline constexpr bool kHardwareExtended = true;

// (-1)^negative * significand * 2^exponent rounded to nearest extended. At
// compile time (named constants) the value must be exact.
constexpr TExtended ExtendedFromParts(bool negative, std::uint64_t significand, std::int64_t exponent) {
  long double v = static_cast<long double>(significand);
  if (std::is_constant_evaluated()) {
    for (; exponent > 0; --exponent) v *= 2;
    for (; exponent < 0; ++exponent) v /= 2;
  } else {
    const std::int64_t e = exponent > 40000 ? 40000 : exponent < -40000 ? -40000 : exponent;
    v = std::ldexp(v, static_cast<int>(e));
  }
  return negative ? -v : v;
}
inline TExtended Abs(TExtended x) { return std::fabs(x); }
inline bool IsNan(TExtended x) { return std::isnan(x); }
inline bool IsInf(TExtended x) { return std::isinf(x); }
inline bool IsFinite(TExtended x) { return std::isfinite(x); }
inline bool SignBit(TExtended x) { return std::signbit(x); }
inline TExtended Scale(TExtended x, std::int64_t n) {
  return std::ldexp(x, static_cast<int>(n > 40000 ? 40000 : n < -40000 ? -40000 : n));
}
constexpr double ToDouble(TExtended x) { return static_cast<double>(x); }
constexpr TExtended ExtendedFromDouble(double v) { return static_cast<TExtended>(v); }

}  // namespace gazety

#endif

namespace gazety {

// Named constants of the formulas (a decimal constant is its nearest
// extended value).
inline constexpr TExtended kHalf = ExtendedFromParts(false, 1, -1);
inline constexpr TExtended kHundredth = ExtendedFromParts(false, 0xa3d70a3d70a3d70a, -70);  // 0.01

// x truncated toward zero, for |x| < 2^63 (callers check the range). Bit by
// bit from the top: each subtraction is exact, so both backends agree.
inline std::int64_t TruncateToInt64(TExtended x) {
  const bool negative = x < 0;
  TExtended rest = negative ? -x : x;
  std::uint64_t whole = 0;
  for (int bit = 62; bit >= 0; --bit) {
    const TExtended power = ExtendedFromParts(false, 1, bit);
    if (rest >= power) {
      rest = rest - power;
      whole |= std::uint64_t{1} << bit;
    }
  }
  return negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
}

}  // namespace gazety
