// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The engine's formulas whose extended value is only ever stored as a
// single, each with one entry point for both extended backends: the result
// is static_cast<float> of the expression written in TExtended, bit for
// bit. The hardware backend evaluates exactly that expression; the portable
// one takes shortcuts that give the same single and falls back to the
// expression where they do not apply:
//
//   SingleDifference(a, b)   a - b of two singles: the difference rounded
//                            to double and then to single is the difference
//                            rounded to single (a double holds more than
//                            twice a single's digits, so the second rounding
//                            cannot differ), and so is the extended one.
//   SingleSum3(a, b, c)      (a + b) + c of three singles: exact in double
//                            where their binades lie at most 27 apart, and
//                            then exact in extended too.
//   SingleOfLinear(...)      ((s + e) p + l m) c + k, the profit formula:
//                            TSoftExtended::TrySingleOfLinear, in integers.
//
// The double shortcuts need double arithmetic rounded once per operation
// (FLT_EVAL_METHOD 0: any IEEE double unit but the x87's own); elsewhere the
// portable backend runs the expressions. `portable_formulas` is compiled in
// every build so the tests can hold it against the hardware.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

#include "numeric/Extended.h"
#include "numeric/SoftExtended.h"

namespace gazety {

// The expressions themselves, for either backend.
template <class X>
constexpr X LinearFormula(float s, float e, float p, float l, float m, X c, X k) {
  return ((static_cast<X>(s) + e) * p + static_cast<X>(l) * m) * c + k;
}
template <class X>
constexpr float DifferenceFormula(float a, float b) {
  return static_cast<float>(static_cast<X>(a) - b);
}
template <class X>
constexpr float Sum3Formula(float a, float b, float c) {
  return static_cast<float>(static_cast<X>(a) + b + c);
}

namespace portable_formulas {

#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
inline constexpr bool kDoubleShortcuts = true;
#else
inline constexpr bool kDoubleShortcuts = false;
#endif

// The biased exponent field of a single, 1 for a subnormal.
constexpr unsigned SingleField(float f) {
  const unsigned field = (std::bit_cast<std::uint32_t>(f) >> 23) & 0xff;
  return field == 0 ? 1 : field;
}

inline float SingleDifference(float a, float b) {
  if (kDoubleShortcuts && SingleField(a) != 0xff && SingleField(b) != 0xff) [[likely]]
    return static_cast<float>(static_cast<double>(a) - static_cast<double>(b));
  return DifferenceFormula<TSoftExtended>(a, b);
}

// Each of a, b, c is below 2^(top + 1) and a multiple of 2^(bottom - 23)
// (top, bottom: their largest and smallest unbiased exponents); their sums
// are below 2^(top + 3), so top - bottom <= 27 keeps every sum within 53
// bits. A zero is left out of the spread.
inline float SingleSum3(float a, float b, float c) {
  if constexpr (kDoubleShortcuts) {
    const unsigned fa = SingleField(a), fb = SingleField(b), fc = SingleField(c);
    unsigned top = fa > fb ? fa : fb;
    top = top > fc ? top : fc;
    const unsigned za = a == 0.0f ? 0xff : fa, zb = b == 0.0f ? 0xff : fb, zc = c == 0.0f ? 0xff : fc;
    unsigned bottom = za < zb ? za : zb;
    bottom = bottom < zc ? bottom : zc;
    if (top != 0xff && top <= bottom + 27) [[likely]]
      return static_cast<float>(static_cast<double>(a) + static_cast<double>(b) + static_cast<double>(c));
  }
  return Sum3Formula<TSoftExtended>(a, b, c);
}

inline float SingleOfLinear(float s, float e, float p, float l, float m, TSoftExtended c, TSoftExtended k) {
  float out = 0.0f;
  if (TSoftExtended::TrySingleOfLinear(s, e, p, l, m, c, k, out)) [[likely]]
    return out;
  return static_cast<float>(LinearFormula<TSoftExtended>(s, e, p, l, m, c, k));
}

}  // namespace portable_formulas

#if defined(GAZETY_EXTENDED_PORTABLE)
inline float SingleDifference(float a, float b) { return portable_formulas::SingleDifference(a, b); }
inline float SingleSum3(float a, float b, float c) { return portable_formulas::SingleSum3(a, b, c); }
inline float SingleOfLinear(float s, float e, float p, float l, float m, TExtended c, TExtended k) {
  return portable_formulas::SingleOfLinear(s, e, p, l, m, c, k);
}
#else
inline float SingleDifference(float a, float b) { return DifferenceFormula<TExtended>(a, b); }
inline float SingleSum3(float a, float b, float c) { return Sum3Formula<TExtended>(a, b, c); }
inline float SingleOfLinear(float s, float e, float p, float l, float m, TExtended c, TExtended k) {
  return static_cast<float>(LinearFormula<TExtended>(s, e, p, l, m, c, k));
}
#endif

}  // namespace gazety
