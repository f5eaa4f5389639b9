// Extended-precision arithmetic helpers shared by the engine.
//
// Every formula of the engine is evaluated in `long double` (the x87 80-bit
// format, 64-bit significand, round to nearest) and rounded to `float` only
// where a value is stored. `StoreSingle` is that rounding: it raises
// `EOverflow` when the rounded value leaves the single range, while underflow
// silently gives zero or a denormal. `DivideExtended` raises `EZeroDivide`.
//
//   StoreSingle(0.1L)          -> 0.100000001490116119384765625f
//   StoreSingle(3.4028235e38L) -> 3.40282347e38f (rounds down to FLT_MAX)
//   StoreSingle(1e39L)         -> throws EOverflow
//   StoreSingle(1e-50L)        -> 0.0f
//   DivideExtended(100, 0)     -> throws EZeroDivide
#pragma once

#include <cfloat>
#include <cmath>

#include "numeric/Exceptions.h"

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");
static_assert(FLT_MANT_DIG == 24, "float must be IEEE 754 single");

namespace gazety {

[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowZeroDivide();

inline float StoreSingle(long double value) {
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) [[unlikely]] ThrowOverflow();
  return stored;
}

inline long double DivideExtended(long double dividend, long double divisor) {
  if (divisor == 0.0L) ThrowZeroDivide();
  return dividend / divisor;
}

// The nearest extended value to one hundredth, used for percent scaling.
inline constexpr long double kHundredth = 0.01L;

}  // namespace gazety
