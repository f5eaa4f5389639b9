// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Between TExtended and the compiler's own long double, for the tests and the
// fuzz properties' reference models (never for the engine, whose results
// must not depend on the compiler's long double). Exact wherever long double
// is the x87 format or wider (IEEE quad on arm64 Linux): a test's long double
// literal of an extended value means that value. A literal that is not one
// (0.1L on a quad processor) comes out as its nearest extended value, like
// the x87 compiler's reading except for a double rounding at exact ties.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/Extended.h"

namespace gazety {

#if defined(GAZETY_EXTENDED_PORTABLE)

inline long double ToLongDouble(TExtended x) {
  const bool negative = SignBit(x);
  long double v = 0;
  if (IsNan(x)) {
    v = std::numeric_limits<long double>::quiet_NaN();
  } else if (IsInf(x)) {
    v = std::numeric_limits<long double>::infinity();
  } else {
    const int field = x.SignExponent() & 0x7fff;
    v = std::ldexp(static_cast<long double>(x.Significand()), (field == 0 ? 1 : field) - 16383 - 63);
  }
  return negative ? -v : v;
}

inline TExtended FromLongDouble(long double v) {
  const bool negative = std::signbit(v);
  if (std::isnan(v)) return TSoftExtended::DefaultNan();
  if (std::isinf(v)) return TSoftExtended::Infinity(negative);
  if (v == 0) return TSoftExtended::Zero(negative);
  int e = 0;
  const long double scaled = std::nearbyint(std::ldexp(std::frexp(std::fabs(v), &e), 64));  // to nearest, ties to even
  if (scaled >= std::ldexp(1.0L, 64)) return TSoftExtended::FromParts(negative, std::uint64_t{1} << 63, e - 63);
  return TSoftExtended::FromParts(negative, static_cast<std::uint64_t>(scaled), e - 64);
}

#else

inline long double ToLongDouble(TExtended x) { return x; }
inline TExtended FromLongDouble(long double v) { return v; }

#endif

}  // namespace gazety
