// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// TEnclosure: the portable backend's quick look at a formula that ends in a
// rounding to single. The formula is evaluated once more in double, beside
// the sum of the absolute values of its terms; that sum bounds how far the
// double value and the extended one can lie apart. Where every value that
// close to the double one rounds to the same single, that single is the
// formula's, bit for bit, and the extended evaluation is not needed.
//
// Why. Write E for a formula of +, x and |.| (a - b as a + (-b)) over
// inputs x_i, and |E| for the same formula over |x_i| with every - made a
// + and every |.| dropped. Evaluated with rounding to nearest, unit u,
// every operation's result is the exact one on the computed operands times
// (1 + t), |t| <= u, as long as no result leaves the normal range (a sum
// that lands below it is exact). By induction over the formula (a sum's
// errors add, a product's multiply out, |.| moves a value no further from
// its exact one), the computed value lies within g(d, u) |E| of E's exact
// value, g(d, u) = d u / (1 - d u), where d counts every rounding in the
// formula (operations, and conversions of the inputs and constants).
// For the extended evaluation (u = 2^-64, exact inputs) and the double one
// (u = 2^-53, extended inputs and constants converted) with d <= kMaxDepth
// = 32 the two evaluations lie within (g(32, 2^-64) + g(32, 2^-53)) |E| <
// 2^-47.9 |E| of each other. |E| computed in double is all sums and
// products of positive values, so it is at least |E| (1 - g(32, 2^-53)),
// and 2^-45 times it is a safe bound: `Error()`. (Every formula here has
// fewer than 24 roundings, counted at the formula.)
//
// Range. The formulas' inputs are singles (magnitudes 2^-149 to 2^128) and
// extended values that `Fits` keeps to 2^-600 .. 2^600 (or zero); with at
// most four factors of either and the constants 0.01 and 2^-54 no product
// leaves double's normal range (2^-1022 .. 2^1024) in either direction,
// and a non-zero sum of such values is a multiple of their smallest last
// place, far above 2^-1022 too. The extended evaluation never leaves its
// own range (2^-16382 .. 2^16384).
//
// Deciding. `SingleNear` takes the single f nearest to the double value v
// and the midpoints between f and its two neighbours (exact in double: a
// single's neighbours are 2^-24 of it apart, and half their sum has at most
// 26 bits). If v - err lies above the lower midpoint and v + err below the
// upper one (each computed with one rounding, which is monotone, so the
// computed comparison cannot pass where the exact one fails), every value
// within err of v rounds to f, ties excluded. Zero, the largest single,
// infinities and NaNs are left to the extended evaluation.
//
// Comparing. Where a formula ends in a comparison instead (a >= b), the
// two sides are enclosed alike: with each side's extended value within
// Error() of its double one, a.v - 2 Error(a) > b.v + 2 Error(b) (each side
// computed with one rounding, which errs by far less than the second
// Error()) means the extended a exceeds the extended b, and the mirror
// image the reverse; between the two `Compare` leaves it to the extended
// evaluation. Max(a, b) moves neither side's value further from its exact
// one than the larger of their two distances, so it takes the sum of the
// two magnitudes (which bounds that and the value) and no rounding.
//
// Data flow: RoundedFormulas.h builds the formulas' enclosures from their
// inputs and, where `SingleNear` decides, skips the extended evaluation.
#pragma once

#include <bit>
#include <cstdint>

namespace gazety {

class TEnclosure {
 public:
  static constexpr int kMaxDepth = 32;

  constexpr TEnclosure() = default;
  // An input of the formula, exact (a single) or rounded once (an extended
  // value converted to double: one level of depth).
  static constexpr TEnclosure Of(double v) { return TEnclosure(v, v < 0 ? -v : v); }

  friend constexpr TEnclosure operator+(TEnclosure a, TEnclosure b) {
    return TEnclosure(a.value_ + b.value_, a.magnitude_ + b.magnitude_);
  }
  friend constexpr TEnclosure operator-(TEnclosure a, TEnclosure b) {
    return TEnclosure(a.value_ - b.value_, a.magnitude_ + b.magnitude_);
  }
  friend constexpr TEnclosure operator*(TEnclosure a, TEnclosure b) {
    return TEnclosure(a.value_ * b.value_, a.magnitude_ * b.magnitude_);
  }
  // |x|: the same magnitude.
  friend constexpr TEnclosure Abs(TEnclosure a) {
    return TEnclosure(a.value_ < 0 ? -a.value_ : a.value_, a.magnitude_);
  }

  friend constexpr TEnclosure Max(TEnclosure a, TEnclosure b) {
    return TEnclosure(a.value_ < b.value_ ? b.value_ : a.value_, a.magnitude_ + b.magnitude_);
  }

  constexpr double Value() const { return value_; }
  constexpr double Error() const { return magnitude_ * 0x1p-45; }
  constexpr double Magnitude() const { return magnitude_; }

  // Whether an extended input converted to double may enter: zero or a
  // magnitude within 2^-600 .. 2^600 (see Range above).
  static constexpr bool Fits(double v) {
    const std::uint64_t field = (std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff;
    return v == 0 || (field >= 1023 - 600 && field < 1023 + 600);
  }

  // +1 where the extended a surely exceeds the extended b, -1 where it
  // surely lies below, 0 where the enclosures overlap (see Comparing).
  static constexpr int Compare(TEnclosure a, TEnclosure b) {
    const double ea = 2 * a.Error(), eb = 2 * b.Error();
    if (a.value_ - ea > b.value_ + eb) return 1;
    if (a.value_ + ea < b.value_ - eb) return -1;
    return 0;
  }

  // The single every value within Error() of Value() rounds to, in `out`;
  // false where there is none or it is zero, the largest or not finite.
  constexpr bool SingleNear(float& out) const {
    const double v = value_ < 0 ? -value_ : value_;
    const float f = static_cast<float>(v);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    if (bits == 0 || bits >= 0x7f7fffffu) return false;  // zero, the largest, infinity, NaN
    const double fd = f;
    const double below = (fd + static_cast<double>(std::bit_cast<float>(bits - 1))) * 0.5;
    const double above = (fd + static_cast<double>(std::bit_cast<float>(bits + 1))) * 0.5;
    const double err = Error();
    if (!(v - err > below && v + err < above)) return false;
    out = value_ < 0 ? -f : f;
    return true;
  }

  // A single at or above the rounding of every value within Error() of
  // Value(), in `out`: the value 2 Error() above it, rounded to nearest
  // (monotone; that sum's own rounding lies far below the second Error()).
  // False for NaN and beyond 2^127 in magnitude.
  constexpr bool SingleAtOrAbove(float& out) const {
    const double hi = value_ + 2 * Error();
    if (!(hi < 0x1p127 && hi > -0x1p127)) return false;
    out = static_cast<float>(hi);
    return true;
  }

 private:
  constexpr TEnclosure(double value, double magnitude) : value_(value), magnitude_(magnitude) {}
  double value_ = 0;
  double magnitude_ = 0;
};

}  // namespace gazety
