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
//   ExactSingleSum(a, b, d)  a + b of two singles as a double where that
//                            is exact, as the extended sum is (both
//                            backends: the offers' spans, the bounds'
//                            spans of new leftovers).
//   SingleOfLinear(...)      ((s + e) p + l m) c + k, the profit formula:
//                            first in double with a bound of its error
//                            (TEnclosure, numeric/DoubleEnclosure.h), which
//                            decides the single unless the value lies that
//                            close to a rounding boundary (or cancels
//                            down to it); then TSoftExtended::
//                            TrySingleOfLinear, in integers (the sum
//                            before * c by shifts where it is exact).
//   SaturatedBound(...)      the plan bounds' two sums of products
//   FittedBounds(...)        (engine/search/PlanRegions.cpp): in double with a
//                            bound of the error, as the profit, else the
//                            expressions; ...InDouble the shortcuts alone,
//                            for callers that keep their inputs in double.
//   BelowSaturated(...)      the test of FittedBelowSaturated (the same
//                            file), decrease >= slack: both sides enclosed
//                            in double, compared where the enclosures lie
//                            apart (TEnclosure::Compare), else the
//                            expression.
//
// The double shortcuts need double arithmetic rounded once per operation
// (FLT_EVAL_METHOD 0: any IEEE double unit but the x87's own); elsewhere the
// portable backend runs the expressions. `portable_formulas` is compiled in
// every build so the tests can hold it against the hardware.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include "numeric/DoubleEnclosure.h"
#include "numeric/Extended.h"
#include "numeric/SoftExtended.h"

#if defined(__GNUC__) || defined(__clang__)
#define GAZETY_FORMULA_INLINE [[gnu::always_inline]]
#else
#define GAZETY_FORMULA_INLINE
#endif

namespace gazety {

namespace portable_formulas_detail {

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

}  // namespace portable_formulas_detail

// The expressions themselves, for either backend.
template <class X>
constexpr X LinearFormula(float s, float e, float p, float l, float m, X c, X k) {
  return ((static_cast<X>(s) + e) * p + static_cast<X>(l) * m) * c + k;
}
// a + b of two singles in double where that is their exact sum, and so
// bit for bit static_cast<TExtended>(a) + b on either backend: both finite,
// their binades at most 28 apart (each is below 2^(top + 1) and a multiple
// of 2^(bottom - 23), the sum below 2^(top + 2): top - bottom + 25 <= 53
// bits; a zero is left out of the spread, and an exact zero sum has the
// sign the extended one has). False elsewhere, with `sum` unset.
inline bool ExactSingleSum(float a, float b, double& sum) {
  if constexpr (!portable_formulas_detail::kDoubleShortcuts) return false;
  const unsigned fa = portable_formulas_detail::SingleField(a), fb = portable_formulas_detail::SingleField(b);
  if (fa == 0xff || fb == 0xff) return false;
  const unsigned za = a == 0.0f ? fb : fa, zb = b == 0.0f ? fa : fb;
  if ((za > zb ? za - zb : zb - za) > 28) return false;
  sum = static_cast<double>(a) + static_cast<double>(b);
  return true;
}

// The bounds' formulas; c is 0.01 and tiny 2^-54 in the callers. Each
// evaluates its sums left to right, as written.
template <class X>
constexpr float SaturatedBoundFormula(X baseMax, X baseMag, X lStar, float prod, float muk, X c, X tiny) {
  const X p = prod, m = muk;
  const X margin = p - m;
  const X mag = baseMag + Abs(lStar) * (Abs(p) + Abs(m) + Abs(margin)) * c;
  return static_cast<float>(baseMax + lStar * margin * c + mag * tiny);
}
// `w` always; `ws` where withSaturated.
template <class X>
constexpr void FittedBoundsFormula(X baseMax, X baseMag, X xW, X xAbs, X rMax, float prod, float muk, X sat,
                                   X satRounding, X c, X tiny, bool withSaturated, float& w, float& ws) {
  const X p = prod, m = muk;
  const X margin = p - m;
  const X mag = baseMag + (xAbs * (Abs(p) + Abs(m) + Abs(margin)) + rMax * Abs(m)) * c;
  w = static_cast<float>(baseMax + (xW * margin + rMax * Abs(m)) * c + mag * tiny);
  if (withSaturated) ws = static_cast<float>(sat + satRounding + rMax * Abs(m) * c + mag * tiny);
}
// FittedBelowSaturated's test (engine/search/PlanRegions.cpp, where its argument
// stands): with prod, muk the prices' magnitudes and margin = prod - muk > 0,
//   mag      = baseMag + (xAbs (prod + muk + |margin|) + rMax muk) c
//   step     = max(|L|min 2^-25, 2^-149, (lMin - eTop) / 2 where lMin > eTop)
//   decrease = step margin 2^-2 c
//   slack    = satRounding + (mag + baseMag + |L|max |margin| c) 2^-52
// and true where decrease >= slack. The powers of two are singles, exact.
template <class X>
constexpr bool BelowSaturatedFormula(X baseMag, X margin, X xAbs, X rMax, float prodAbs, float mukAbs,
                                     float leftoverAbsMin, float leftoverMin, float eTop, float leftoverAbsMax,
                                     X satRounding, X c) {
  const X prod = prodAbs, muk = mukAbs;
  const X marginAbs = margin < 0 ? -margin : margin;  // |margin|, for long double in either build
  const X mag = baseMag + (xAbs * (prod + muk + marginAbs) + rMax * muk) * c;
  X step = static_cast<X>(leftoverAbsMin) * static_cast<X>(0x1p-25f);
  if (step < static_cast<X>(0x1p-149f)) step = static_cast<X>(0x1p-149f);
  if (leftoverMin > eTop) {
    // lMin - eTop > 0 in extended exactly where it is in singles.
    const X half = (static_cast<X>(leftoverMin) - eTop) * static_cast<X>(0x1p-1f);
    if (step < half) step = half;
  }
  const X decrease = step * margin * static_cast<X>(0x1p-2f) * c;
  const X bracketMag = baseMag + static_cast<X>(leftoverAbsMax) * marginAbs * c;
  const X slack = satRounding + (mag + bracketMag) * static_cast<X>(0x1p-52f);
  return decrease >= slack;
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
using portable_formulas_detail::kDoubleShortcuts;
using portable_formulas_detail::SingleField;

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

// The enclosures below count their roundings against TEnclosure::kMaxDepth
// (conversions of extended inputs and of c included): the profit 8, the
// saturated bound 16, the fitted ones 22 and 20 (23 and 21 with rMax rounded
// twice, FittedBoundsInDouble).
inline bool DoubleInputsFit(double a, double b, double c) {
  return TEnclosure::Fits(a) && TEnclosure::Fits(b) && TEnclosure::Fits(c);
}

// The profit formula's enclosure, where c and k may enter.
GAZETY_FORMULA_INLINE inline bool LinearEnclosure(float s, float e, float p, float l, float m, TSoftExtended c,
                                                  TSoftExtended k, TEnclosure& v) {
  const double cd = c.ToDouble(), kd = k.ToDouble();
  if (!DoubleInputsFit(cd, kd, 0.0)) [[unlikely]]
    return false;
  using E = TEnclosure;
  v = ((E::Of(s) + E::Of(e)) * E::Of(p) + E::Of(l) * E::Of(m)) * E::Of(cd) + E::Of(kd);
  return true;
}

// Inlined into the row kernel whatever the compiler's estimate: there c
// and the prices are the row's, and the checks on them are made once.
GAZETY_FORMULA_INLINE inline float SingleOfLinear(float s, float e, float p, float l, float m, TSoftExtended c,
                                                  TSoftExtended k) {
  float out = 0.0f;
  // Where sale and return price are the same, the sum of sold and unsold
  // copies times the price cancels against the cost down to the roundings,
  // and the double look cannot decide: it is skipped.
  TEnclosure v;
  if (kDoubleShortcuts && p != m && LinearEnclosure(s, e, p, l, m, c, k, v) && v.SingleNear(out)) [[likely]]
    return out;
  if (TSoftExtended::TrySingleOfLinear(s, e, p, l, m, c, k, out)) [[likely]]
    return out;
  return static_cast<float>(LinearFormula<TSoftExtended>(s, e, p, l, m, c, k));
}

// The two bounds' shortcuts alone, on inputs already in double: each
// extended input converted to nearest once (rMax may be rounded twice, see
// below), the singles exact. True where the enclosure decides the single;
// with orAbove also where it does not, with a single at or above the
// formula's (TEnclosure::SingleAtOrAbove: a bound all the same, a little
// looser, for callers that need no more).
inline bool SaturatedBoundInDouble(double bm, double bg, double ls, float prod, float muk, double cd, double td,
                                   float& out, bool orAbove = false) {
  if constexpr (!kDoubleShortcuts) return false;
  if (!(DoubleInputsFit(bm, bg, ls) && DoubleInputsFit(cd, td, 0.0))) [[unlikely]]
    return false;
  using E = TEnclosure;
  const E p = E::Of(prod), m = E::Of(muk), l = E::Of(ls), cc = E::Of(cd);
  const E margin = p - m;
  const E mag = E::Of(bg) + Abs(l) * (Abs(p) + Abs(m) + Abs(margin)) * cc;
  const E w = E::Of(bm) + l * margin * cc + mag * E::Of(td);
  return w.SingleNear(out) || (orAbove && w.SingleAtOrAbove(out));
}
// rm may be the double nearest an exact value the extended rMax is that
// value rounded once to (NewLeftoverRoundingMax): two roundings from it, one
// more than a conversion, which the counts (22 and 20 with it as one) allow.
inline bool FittedBoundsInDouble(double bm, double bg, double xw, double xa, double rm, float prod, float muk,
                                 double sd, double sr, double cd, double td, bool withSaturated, float& w, float& ws,
                                 bool orAbove = false) {
  if constexpr (!kDoubleShortcuts) return false;
  if (!(DoubleInputsFit(bm, bg, xw) && DoubleInputsFit(xa, rm, sd) && DoubleInputsFit(sr, cd, td))) [[unlikely]]
    return false;
  using E = TEnclosure;
  const E p = E::Of(prod), m = E::Of(muk), r = E::Of(rm), cc = E::Of(cd), t = E::Of(td);
  const E margin = p - m;
  const E mag = E::Of(bg) + (E::Of(xa) * (Abs(p) + Abs(m) + Abs(margin)) + r * Abs(m)) * cc;
  const E fitted = E::Of(bm) + (E::Of(xw) * margin + r * Abs(m)) * cc + mag * t;
  const E saturated = E::Of(sd) + E::Of(sr) + r * Abs(m) * cc + mag * t;
  return (fitted.SingleNear(w) || (orAbove && fitted.SingleAtOrAbove(w))) &&
         (!withSaturated || saturated.SingleNear(ws) || (orAbove && saturated.SingleAtOrAbove(ws)));
}

inline float SaturatedBound(TSoftExtended baseMax, TSoftExtended baseMag, TSoftExtended lStar, float prod, float muk,
                            TSoftExtended c, TSoftExtended tiny) {
  float out = 0.0f;
  if (SaturatedBoundInDouble(baseMax.ToDouble(), baseMag.ToDouble(), lStar.ToDouble(), prod, muk, c.ToDouble(),
                             tiny.ToDouble(), out)) [[likely]]
    return out;
  return SaturatedBoundFormula<TSoftExtended>(baseMax, baseMag, lStar, prod, muk, c, tiny);
}

inline void FittedBounds(TSoftExtended baseMax, TSoftExtended baseMag, TSoftExtended xW, TSoftExtended xAbs,
                         TSoftExtended rMax, float prod, float muk, TSoftExtended sat, TSoftExtended satRounding,
                         TSoftExtended c, TSoftExtended tiny, bool withSaturated, float& w, float& ws) {
  if (FittedBoundsInDouble(baseMax.ToDouble(), baseMag.ToDouble(), xW.ToDouble(), xAbs.ToDouble(), rMax.ToDouble(),
                           prod, muk, sat.ToDouble(), satRounding.ToDouble(), c.ToDouble(), tiny.ToDouble(),
                           withSaturated, w, ws)) [[likely]]
    return;
  FittedBoundsFormula<TSoftExtended>(baseMax, baseMag, xW, xAbs, rMax, prod, muk, sat, satRounding, c, tiny,
                                     withSaturated, w, ws);
}

// The enclosures count 24 roundings: six conversions (baseMag, margin,
// xAbs, rMax, satRounding, c; the singles and the first step are exact in
// double) and 18 operations. The step's maximum is TEnclosure's Max.
inline bool BelowSaturated(TSoftExtended baseMag, TSoftExtended margin, TSoftExtended xAbs, TSoftExtended rMax,
                           float prodAbs, float mukAbs, float leftoverAbsMin, float leftoverMin, float eTop,
                           float leftoverAbsMax, TSoftExtended satRounding, TSoftExtended c) {
  if constexpr (kDoubleShortcuts) {
    const double bg = baseMag.ToDouble(), mg = margin.ToDouble(), xa = xAbs.ToDouble();
    const double rm = rMax.ToDouble(), sr = satRounding.ToDouble(), cd = c.ToDouble();
    if (DoubleInputsFit(bg, mg, xa) && DoubleInputsFit(rm, sr, cd)) [[likely]] {
      using E = TEnclosure;
      const E p = E::Of(prodAbs), m = E::Of(mukAbs), mar = E::Of(mg), cc = E::Of(cd), base = E::Of(bg);
      const E mag = base + (E::Of(xa) * (p + m + Abs(mar)) + E::Of(rm) * m) * cc;
      const double floor = static_cast<double>(leftoverAbsMin) * 0x1p-25;  // exact: at least 2^-174
      E step = E::Of(floor < 0x1p-149 ? 0x1p-149 : floor);
      if (leftoverMin > eTop) step = Max(step, (E::Of(leftoverMin) - E::Of(eTop)) * E::Of(0x1p-1));
      const E decrease = step * mar * E::Of(0x1p-2) * cc;
      const E bracketMag = base + E::Of(leftoverAbsMax) * Abs(mar) * cc;
      const E slack = E::Of(sr) + (mag + bracketMag) * E::Of(0x1p-52);
      const int order = E::Compare(decrease, slack);
      if (order != 0) [[likely]]
        return order > 0;
    }
  }
  return BelowSaturatedFormula<TSoftExtended>(baseMag, margin, xAbs, rMax, prodAbs, mukAbs, leftoverAbsMin, leftoverMin,
                                              eTop, leftoverAbsMax, satRounding, c);
}

// min(w, v) for the single w and a single v at or above SingleOfLinear's:
// w where the formula's enclosure in double lies above w by twice its
// error and more (rounding is monotone), else the single the enclosure
// decides or one at or above it (TEnclosure::SingleAtOrAbove). A look that
// costs a few products, where the formula itself may take the integer path
// (equal sale and return prices); the formula where the inputs do not fit.
// (The hardware computes the formula itself.)
inline float LinearBoundBelow(float s, float e, float p, float l, float m, TSoftExtended c, TSoftExtended k, float w) {
  TEnclosure v;
  if (kDoubleShortcuts && LinearEnclosure(s, e, p, l, m, c, k, v)) {
    if (TEnclosure::Compare(v, TEnclosure::Of(w)) > 0) return w;
    float out = 0.0f;
    if (v.SingleNear(out) || v.SingleAtOrAbove(out)) return out < w ? out : w;
  }
  const float exact = SingleOfLinear(s, e, p, l, m, c, k);
  return exact < w ? exact : w;
}

}  // namespace portable_formulas

#if defined(GAZETY_EXTENDED_PORTABLE)
inline float SingleDifference(float a, float b) { return portable_formulas::SingleDifference(a, b); }
inline float SingleSum3(float a, float b, float c) { return portable_formulas::SingleSum3(a, b, c); }
GAZETY_FORMULA_INLINE inline float SingleOfLinear(float s, float e, float p, float l, float m, TExtended c,
                                                  TExtended k) {
  return portable_formulas::SingleOfLinear(s, e, p, l, m, c, k);
}
inline float SaturatedBound(TExtended baseMax, TExtended baseMag, TExtended lStar, float prod, float muk, TExtended c,
                            TExtended tiny) {
  return portable_formulas::SaturatedBound(baseMax, baseMag, lStar, prod, muk, c, tiny);
}
using portable_formulas::FittedBoundsInDouble;
using portable_formulas::SaturatedBoundInDouble;
inline void FittedBounds(TExtended baseMax, TExtended baseMag, TExtended xW, TExtended xAbs, TExtended rMax, float prod,
                         float muk, TExtended sat, TExtended satRounding, TExtended c, TExtended tiny,
                         bool withSaturated, float& w, float& ws) {
  portable_formulas::FittedBounds(baseMax, baseMag, xW, xAbs, rMax, prod, muk, sat, satRounding, c, tiny, withSaturated,
                                  w, ws);
}
inline bool BelowSaturated(TExtended baseMag, TExtended margin, TExtended xAbs, TExtended rMax, float prodAbs,
                           float mukAbs, float leftoverAbsMin, float leftoverMin, float eTop, float leftoverAbsMax,
                           TExtended satRounding, TExtended c) {
  return portable_formulas::BelowSaturated(baseMag, margin, xAbs, rMax, prodAbs, mukAbs, leftoverAbsMin, leftoverMin,
                                           eTop, leftoverAbsMax, satRounding, c);
}
inline float LinearBoundBelow(float s, float e, float p, float l, float m, TExtended c, TExtended k, float w) {
  return portable_formulas::LinearBoundBelow(s, e, p, l, m, c, k, w);
}
#else
inline bool BelowSaturated(TExtended baseMag, TExtended margin, TExtended xAbs, TExtended rMax, float prodAbs,
                           float mukAbs, float leftoverAbsMin, float leftoverMin, float eTop, float leftoverAbsMax,
                           TExtended satRounding, TExtended c) {
  return BelowSaturatedFormula<TExtended>(baseMag, margin, xAbs, rMax, prodAbs, mukAbs, leftoverAbsMin, leftoverMin,
                                          eTop, leftoverAbsMax, satRounding, c);
}
inline float SingleDifference(float a, float b) { return DifferenceFormula<TExtended>(a, b); }
inline float SingleSum3(float a, float b, float c) { return Sum3Formula<TExtended>(a, b, c); }
inline float SingleOfLinear(float s, float e, float p, float l, float m, TExtended c, TExtended k) {
  return static_cast<float>(LinearFormula<TExtended>(s, e, p, l, m, c, k));
}
inline float SaturatedBound(TExtended baseMax, TExtended baseMag, TExtended lStar, float prod, float muk, TExtended c,
                            TExtended tiny) {
  return SaturatedBoundFormula<TExtended>(baseMax, baseMag, lStar, prod, muk, c, tiny);
}
// The hardware evaluates the expressions: no shortcut to take.
inline float LinearBoundBelow(float s, float e, float p, float l, float m, TExtended c, TExtended k, float w) {
  const float exact = SingleOfLinear(s, e, p, l, m, c, k);
  return exact < w ? exact : w;
}
inline bool SaturatedBoundInDouble(double, double, double, float, float, double, double, float&, bool = false) {
  return false;
}
inline bool FittedBoundsInDouble(double, double, double, double, double, float, float, double, double, double, double,
                                 bool, float&, float&, bool = false) {
  return false;
}
inline void FittedBounds(TExtended baseMax, TExtended baseMag, TExtended xW, TExtended xAbs, TExtended rMax, float prod,
                         float muk, TExtended sat, TExtended satRounding, TExtended c, TExtended tiny,
                         bool withSaturated, float& w, float& ws) {
  FittedBoundsFormula<TExtended>(baseMax, baseMag, xW, xAbs, rMax, prod, muk, sat, satRounding, c, tiny, withSaturated,
                                 w, ws);
}
#endif

}  // namespace gazety

#undef GAZETY_FORMULA_INLINE
