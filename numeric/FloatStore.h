// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Extended-precision arithmetic helpers shared by the engine.
//
// Every formula of the engine is evaluated in TExtended (Extended.h: the x87
// 80-bit format, 64-bit significand, round to nearest) and rounded to `float` only
// where a value is stored. `StoreSingle` is that rounding: it raises
// `EOverflow` when the rounded value leaves the single range, while underflow
// silently gives zero or a denormal. `DivideExtended` raises `EZeroDivide`.
//
//   StoreSingle(0.1)           -> 0.100000001490116119384765625f
//   StoreSingle(3.4028235e38)  -> 3.40282347e38f (rounds down to FLT_MAX)
//   StoreSingle(1e39)          -> throws EOverflow
//   StoreSingle(1e-50)         -> 0.0f
//   DivideExtended(100, 0)     -> throws EZeroDivide
#pragma once

#include <cfloat>
#include <cmath>

#include "numeric/Exceptions.h"
#include "numeric/Extended.h"

static_assert(FLT_MANT_DIG == 24, "float must be IEEE 754 single");

namespace gazety {

[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowZeroDivide();

// FST m32 with the overflow exception unmasked: nearest single, overflow
// (not underflow) raised.
inline float StoreSingle(TExtended value) {
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) [[unlikely]]
    ThrowOverflow();
  return stored;
}

// FDIV with the zero-divide exception unmasked.
inline TExtended DivideExtended(TExtended dividend, TExtended divisor) {
  if (divisor == 0) ThrowZeroDivide();
  return dividend / divisor;
}

}  // namespace gazety
