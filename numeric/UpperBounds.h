// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The row kernel's quick tests (engine/search/RowKernel.h): bounds of a plan's
// profits in double, and the one test a bound of a paper's profit then meets
// in a three-term sum, reduced to one comparison. On the portable backend,
// whose profit costs an integer evaluation wherever sale and return price
// are equal, every profit is bounded first; on the x87 unit paper 3's, along
// a row. Nothing here decides a value: a bound only lets the kernel drop a
// plan the exact profits would drop too.
//
//   TLinearTerms, LinearBaseOf, LinearUpperOf
//       A double at or above the single of the profit formula
//         ((s + e) p + l m) c + k,
//       regrouped as (s (p c) + k) + e (p c) + l (m c): p c and m c are a
//       paper's (its prices, c = 0.01), s (p c) + k an entry's (its sold
//       copies and cost), and a plan adds e and l alone.
//   TOfferedUpper
//       The same bound for one offer and many entries, with one allowance
//       for all of them: three operations an entry.
//   Sum3Threshold(a, b, best), SingleBelow(t)
//       The smallest single u with SingleSum3(a, b, u) not below best: a
//       plan's paper-3 bound u drops it exactly where u < that threshold.
//
// Worked examples (tests/SoftExtendedTest.cpp runs them):
//   Sum3Threshold(1, 2, 10) == 0x1.bffffep2, the single below 7: 3 plus it
//       is 10 - 2^-21, halfway to the single below 10, and the tie goes to
//       the even 10; one step lower the sum is that single
//   Sum3Threshold(0x1p30f, 0, 0x1p30f) == -32: 2^30 + u rounds to 2^30 for
//       u >= -32 (the tie goes to the even 2^30), and to 2^30 - 64 below
//   Sum3Threshold(x, y, -inf)   == -inf     (nothing is below -inf)
//   SingleBelow(1)  == 0x1.fffffep-1;  SingleBelow(0) == -0x1p-149
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "numeric/DoubleEnclosure.h"
#include "numeric/Extended.h"
#include "numeric/RoundedFormulas.h"

namespace gazety {

#if defined(GAZETY_EXTENDED_PORTABLE)
// Where the profit itself may take the integer path, the bounds first let
// most plans below the best go without it.
inline constexpr bool kLinearUpperBoundPays = portable_formulas::kDoubleShortcuts;
#else
// The x87 unit's profit costs no more than a look at it.
inline constexpr bool kLinearUpperBoundPays = false;
#endif

// The smallest single at or above v (double or extended; a NaN for a NaN),
// found by stepping up from the nearest one.
template <class V>
inline float SingleAtOrAbove(V v) {
  const float f = static_cast<float>(v);
  if (!(static_cast<V>(f) < v)) return f;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  if (bits == 0x80000000u) return std::bit_cast<float>(1u);                  // -0: the smallest positive single
  return std::bit_cast<float>(f > 0.0f || bits == 0 ? bits + 1 : bits - 1);  // away from or toward zero
}

// The largest single below t in value (-infinity for t = -infinity; a NaN
// for a NaN). Both zeros have -2^-149 below them.
inline float SingleBelow(float t) {
  if (t == 0.0f) return -0x1p-149f;
  if (t != t || t == -std::numeric_limits<float>::infinity()) return t;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
  return std::bit_cast<float>(t > 0.0f ? bits - 1 : bits + 1);
}

// The smallest single above t in value (+infinity for t = +infinity; a NaN
// for a NaN): for a single v, v > t exactly where v >= SingleAbove(t). Both
// zeros have 2^-149 above them.
inline float SingleAbove(float t) {
  if (t == 0.0f) return 0x1p-149f;
  if (t != t || t == std::numeric_limits<float>::infinity()) return t;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
  return std::bit_cast<float>(t > 0.0f ? bits + 1 : bits - 1);
}

// ---------------------------------------------------------------------------
// The profit's upper bound.
//
// Why regrouping keeps the enclosure. DoubleEnclosure.h bounds the distance
// between a formula's extended value and its double value by 2^-45 |E|,
// where |E| is the formula over the inputs' absolute values, d <= 32
// roundings counted in each evaluation. The extended evaluation stays the
// formula as written; the double one may be any formula with the same exact
// value and the same |E|. Multiplying out, both are
//   s p c + e p c + l m c + k   and   |s||p||c| + |e||p||c| + |l||m||c| + |k|,
// and the regrouped double evaluation counts ten roundings (c and k
// converted, p c, m c, s (p c), + k, e (p c), l (m c), two sums). Its
// magnitude, computed as TEnclosure does alongside, bounds |E| from below by
// no more than the factor Error() allows for. So the extended value lies
// within Error() of the double one, and its single at or below the smallest
// single at or above value + 2 Error() (that sum's one rounding errs by far
// less than Error(); rounding to single is monotone).
//
// Beyond 2^125 in magnitude the bound is +infinity: below it every such
// value is a finite single, and so is any sum of three of them, which no
// overflow check can then miss. A cost (or c) that does not fit double's
// safe range (TEnclosure::Fits) makes the entry's base a NaN, and a NaN
// bound is +infinity too.
struct TLinearTerms {
  TEnclosure perSold;  // p c
  TEnclosure perLeft;  // m c
};

// c and k come converted to double (one rounding each, counted above).
inline TLinearTerms LinearTermsOf(float p, float m, double cd) {
  const TEnclosure cc =
      TEnclosure::Fits(cd) ? TEnclosure::Of(cd) : TEnclosure::Of(std::numeric_limits<double>::quiet_NaN());
  return TLinearTerms{TEnclosure::Of(p) * cc, TEnclosure::Of(m) * cc};
}

// s (p c) + k: what an entry adds whatever it is offered.
inline TEnclosure LinearBaseOf(float s, const TLinearTerms& terms, double kd) {
  if (!TEnclosure::Fits(kd)) return TEnclosure::Of(std::numeric_limits<double>::quiet_NaN());
  return TEnclosure::Of(s) * terms.perSold + TEnclosure::Of(kd);
}

// A double at or above the single of ((s + e) p + l m) c + k, where `base`
// is LinearBaseOf(s, terms, k); +infinity where there is none below 2^125.
inline double LinearUpperOf(TEnclosure base, const TLinearTerms& terms, float e, float l) {
  if constexpr (!portable_formulas::kDoubleShortcuts) return std::numeric_limits<double>::infinity();
  const TEnclosure v = base + TEnclosure::Of(e) * terms.perSold + TEnclosure::Of(l) * terms.perLeft;
  const double err = 2 * v.Error();
  if ((v.Value() < 0 ? -v.Value() : v.Value()) + err < 0x1p125) [[likely]]
    return v.Value() + err;
  return std::numeric_limits<double>::infinity();
}

// LinearUpperOf for one offer e and many entries (paper 3 along a row of
// the plan cube, whose offer is the row's), with one allowance for all of
// them, made from the largest base magnitude and |leftover| among them:
// three operations a plan, and none on the magnitudes.
//
// Why it holds. LinearUpperOf(base, terms, e, l) is v + 2 Error(g) rounded,
// where v is (base + e (p c)) + l (m c) and g the magnitude
// (g_base + |e| g_pc) + |l| g_mc, each operation rounded to nearest. Here v
// is evaluated in the same order, so it is the same double. Rounding to
// nearest is monotone and every operand of g is at least 0, so g is at most
// the same expression over any g_base' >= g_base and l' >= |l|, and the
// allowance 2 Error(that) is at least 2 Error(g): v plus it, rounded, is at
// or above LinearUpperOf's sum, which lies above the formula's extended
// value (the argument above; its 2^125 limit only keeps the conversion to a
// single finite, and a comparison in double needs none). For l' the entry's
// leftover L and the offer give |l| = round(|L - e|) <= round(y), y =
// |L| + |e|; y is 0 or at least 2^-149 (a sum of singles), and 2 y(1 - 2^-53)
// exceeds y + max(2^-24 y, 2^-150), so twice y summed in double will do.
//
// Worked example: one copy bought at p = m = 0.7f and all of it sold or
// left (c = 0.01, s = 50, e = 1, l = 49, k = -0.7f): the profit is 0 but for
// the roundings, and with base = LinearBaseOf(50, terms, -0.7f) as the row's
// largest base magnitude and 50 as its largest leftover,
// AtOrBelow(base, 49, 1e-9) holds and AtOrBelow(base, 49, -1e-9) does not.
class TOfferedUpper {
 public:
  TOfferedUpper() = default;
  TOfferedUpper(const TLinearTerms& terms, float e, double baseMagnitudeMax, float leftoverAbsMax)
      : offer_(TEnclosure::Of(e) * terms.perSold), perLeft_(terms.perLeft.Value()) {
    const double l = 2 * (static_cast<double>(leftoverAbsMax) + (e < 0 ? -static_cast<double>(e) : e));
    allowance_ = 2 * (TEnclosure::Of(baseMagnitudeMax) + offer_ + TEnclosure::Of(l) * terms.perLeft).Error();
  }
  // The single of ((s + e) p + l m) c + k is surely at or below `below` (a
  // double; false on NaNs), where base is LinearBaseOf(s, terms, k) and the
  // entry lies within the row's largest magnitudes.
  bool AtOrBelow(const TEnclosure& base, float l, double below) const {
    if constexpr (!portable_formulas::kDoubleShortcuts) return false;
    return (base.Value() + offer_.Value()) + static_cast<double>(l) * perLeft_ + allowance_ <= below;
  }

 private:
  TEnclosure offer_;  // e (p c)
  double perLeft_ = 0;
  double allowance_ = std::numeric_limits<double>::infinity();
};

// ---------------------------------------------------------------------------
// The threshold of a three-term sum.
//
// SingleSum3(a, b, u) is round(round(round(a + b) + u)): each rounding is
// monotone, so for fixed a and b it never falls as u rises over the singles
// that are not NaNs, infinities included (with a + b finite; where it is
// +infinity or a NaN every sum is +infinity or a NaN, never below best, and
// where it is -infinity every sum is -infinity but that with u = +infinity,
// a NaN). So "not below best" holds from one single on: the threshold t, and
//   SingleSum3(a, b, u) < best   exactly where   u < t.
// u = +infinity always passes, so t exists. t is never +0 where -0 fails (the
// two zeros give equal sums), so the order of values and of bit patterns
// agree at t, and u < t may compare values.
//
// Found from the double estimate best - (a + b) by galloping away from it
// and halving: a few sums where the estimate is near, at most about 70.
inline float Sum3Threshold(float a, float b, float best) {
  // The singles that are not NaNs in their order, as unsigned keys.
  constexpr auto key = [](float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
  };
  constexpr auto single = [](std::uint32_t k) { return std::bit_cast<float>(k & 0x80000000u ? k & 0x7fffffffu : ~k); };
  constexpr std::uint32_t lowest = 0x007fffffu, highest = 0xff800000u;  // -infinity, +infinity
  auto passes = [&](std::uint32_t k) { return !(SingleSum3(a, b, single(k)) < best); };

  float guess = static_cast<float>(static_cast<double>(best) - (static_cast<double>(a) + static_cast<double>(b)));
  if (guess != guess) guess = 0.0f;
  std::uint32_t fail = 0, pass = key(guess);  // pass: a key that passes; fail: one below it that does not
  if (passes(pass)) {
    std::uint32_t step = 1;
    for (;;) {
      if (pass - lowest <= step) {
        if (passes(lowest)) return -std::numeric_limits<float>::infinity();
        fail = lowest;
        break;
      }
      if (!passes(pass - step)) {
        fail = pass - step;
        break;
      }
      pass -= step;
      step *= 2;
    }
  } else {
    fail = pass;
    std::uint32_t step = 1;
    for (;;) {
      if (highest - fail <= step) {
        pass = highest;  // +infinity passes
        break;
      }
      if (passes(fail + step)) {
        pass = fail + step;
        break;
      }
      fail += step;
      step *= 2;
    }
  }
  while (pass - fail > 1) {
    const std::uint32_t mid = fail + (pass - fail) / 2;
    (passes(mid) ? pass : fail) = mid;
  }
  return single(pass);
}

}  // namespace gazety
