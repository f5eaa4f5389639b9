// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// TSoftExtended: the 80-bit extended format of the x87 unit, computed with
// integers only, so that its results do not depend on the processor, the
// compiler or any floating-point setting.
//
// Layout as the x87 keeps it in memory: a 64-bit significand with an explicit
// integer bit and 16 bits of sign and biased exponent (bias 16383). Values
// are always canonical: a normal has its integer bit set; a denormal has
// exponent field 0, integer bit clear and the value significand * 2^-16445;
// zero keeps its sign; infinities and NaNs have exponent field 0x7fff.
//
// Every operation rounds its exact result once, to nearest with ties to even
// at 64 bits (the x87 with precision control "extended" and all exceptions
// masked, as C and C++ programs run it): overflow gives infinity, a result
// below 2^-16382 is denormalized before it is rounded (so it may round up to
// the smallest normal or down to zero), an invalid operation gives the x87's
// default NaN ("real indefinite": negative, significand 0xc000000000000000).
//
// Data flow: the engine sees this type only through TExtended (Extended.h)
// when the build selects the portable backend; SoftExtendedTest checks it
// against the hardware operation by operation.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/WideInteger.h"

// The rare cases of an operation (infinities, NaNs, denormals, results
// outside the normal range) live in functions of their own, kept out of the
// inlined common case.
// The common case's steps are inlined into their callers whatever the
// compiler's estimate: a call would pass the value through memory where the
// target has no two-register return (WebAssembly).
#if defined(__GNUC__) || defined(__clang__)
#define GAZETY_SOFT_RARE [[gnu::cold, gnu::noinline]]
#define GAZETY_SOFT_HOT [[gnu::always_inline]]
#else
#define GAZETY_SOFT_RARE
#define GAZETY_SOFT_HOT
#endif

namespace gazety {

class TSoftExtended {
 public:
  static constexpr int kBias = 16383;
  static constexpr int kMinExponent = -16382;  // of the normals; denormals share it
  static constexpr int kMaxExponent = 16383;
  static constexpr std::uint16_t kSpecialField = 0x7fff;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  constexpr TSoftExtended() = default;
  // Integers and singles convert exactly (x87 FILD, FLD m32); a signalling
  // single NaN comes out quiet, as FLD leaves it.
  constexpr TSoftExtended(std::int32_t v) : TSoftExtended(FromInteger(v)) {}  // NOLINT: implicit like long double
  constexpr TSoftExtended(std::int64_t v) : TSoftExtended(FromInteger(v)) {}  // NOLINT
  constexpr TSoftExtended(float v) : TSoftExtended(FromSingle(v)) {}          // NOLINT
  // No silent detour through a double: the program's values are singles,
  // integers or extended.
  TSoftExtended(double) = delete;
  TSoftExtended(long double) = delete;

  // The raw fields, x87 layout.
  GAZETY_SOFT_HOT static constexpr TSoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    TSoftExtended x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }
  constexpr std::uint16_t SignExponent() const { return signExponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  // (-1)^negative * significand * 2^exponent rounded to nearest extended,
  // as FILD of the significand followed by FSCALE.
  static constexpr TSoftExtended FromParts(bool negative, std::uint64_t significand, std::int64_t exponent) {
    if (significand == 0) return Zero(negative);
    const int lz = std::countl_zero(significand);
    return Round(negative, ClampExponent(63 - lz + exponent), significand << lz, 0);
  }

  // A double, exactly (FLD m64): every double is an extended value. A
  // signalling NaN comes out quiet, as FLD leaves it.
  static constexpr TSoftExtended FromDouble(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const bool negative = bits >> 63;
    const std::uint64_t field = (bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (field - 1 < 0x7fe) [[likely]]
      return FromBits(static_cast<std::uint16_t>(sign | (field - 1023 + kBias)), (fraction | (std::uint64_t{1} << 52))
                                                                                     << 11);
    if (field == 0x7ff) {
      if (fraction == 0) return Infinity(negative);
      return FromBits(static_cast<std::uint16_t>(sign | kSpecialField), kIntegerBit | kQuietBit | (fraction << 11));
    }
    if (fraction == 0) return Zero(negative);
    const int lz = std::countl_zero(fraction);  // a denormal: value = fraction * 2^-1074
    return FromBits(static_cast<std::uint16_t>(sign | (kBias + 63 - lz - 1074)), fraction << lz);
  }

  // x * 2^n rounded to nearest (FSCALE): exact unless the result leaves the
  // normal range.
  friend constexpr TSoftExtended Scale(TSoftExtended x, std::int64_t n) {
    if (IsNan(x)) return PropagateNan(x, x);  // quieted
    if (x.Field() == kSpecialField || x.IsZero()) return x;
    const TUnpacked u = x.Unpack();
    return Round(x.Negative(), ClampExponent(u.exponent + n), u.significand, 0);
  }

  // Rounding to single (FST m32) and to double (FST m64): nearest, ties to
  // even, denormals of the narrow format, overflow to infinity; a NaN keeps
  // its sign and the top bits of its payload.
  GAZETY_SOFT_HOT explicit constexpr operator float() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ToIeee<24, -126, 127>()));
  }
  constexpr double ToDouble() const { return std::bit_cast<double>(ToIeee<53, -1022, 1023>()); }
  explicit constexpr operator double() const { return ToDouble(); }

  // FCHS and FABS: the sign bit alone, NaNs included.
  constexpr TSoftExtended operator-() const { return FromBits(signExponent_ ^ 0x8000, significand_); }
  friend constexpr TSoftExtended Abs(TSoftExtended x) { return FromBits(x.signExponent_ & 0x7fff, x.significand_); }

  friend constexpr bool IsNan(TSoftExtended x) { return x.Field() == kSpecialField && (x.significand_ << 1) != 0; }
  friend constexpr bool IsInf(TSoftExtended x) { return x.Field() == kSpecialField && (x.significand_ << 1) == 0; }
  friend constexpr bool IsFinite(TSoftExtended x) { return x.Field() != kSpecialField; }
  friend constexpr bool SignBit(TSoftExtended x) { return x.Negative(); }

  // FADD, FSUB, FMUL, FDIV: the exact result rounded once.
  GAZETY_SOFT_HOT friend constexpr TSoftExtended operator+(TSoftExtended a, TSoftExtended b) {
    return Add(a, b, false);
  }
  GAZETY_SOFT_HOT friend constexpr TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return Add(a, b, true); }
  GAZETY_SOFT_HOT friend constexpr TSoftExtended operator*(TSoftExtended a, TSoftExtended b) { return Multiply(a, b); }
  friend constexpr TSoftExtended operator/(TSoftExtended a, TSoftExtended b) { return Divide(a, b); }
  constexpr TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
  constexpr TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
  constexpr TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
  constexpr TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

  // FCOM: -0 equals +0, a NaN is unordered (every relation false but !=).
  // Of two values of one sign, the larger magnitude has the larger
  // (exponent field, significand) pair.
  GAZETY_SOFT_HOT friend constexpr bool operator==(TSoftExtended a, TSoftExtended b) {
    if (Unordered(a, b)) [[unlikely]]
      return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
  }
  GAZETY_SOFT_HOT friend constexpr bool operator<(TSoftExtended a, TSoftExtended b) {
    if (Unordered(a, b)) [[unlikely]]
      return false;
    if (a.Negative() != b.Negative()) return a.Negative() && !(a.IsZero() && b.IsZero());
    return a.Negative() ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
  }
  GAZETY_SOFT_HOT friend constexpr bool operator<=(TSoftExtended a, TSoftExtended b) {
    if (Unordered(a, b)) [[unlikely]]
      return false;
    if (a.Negative() != b.Negative()) return a.Negative() || (a.IsZero() && b.IsZero());
    return a.Negative() ? !MagnitudeLess(a, b) : !MagnitudeLess(b, a);
  }
  GAZETY_SOFT_HOT friend constexpr bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
  GAZETY_SOFT_HOT friend constexpr bool operator>=(TSoftExtended a, TSoftExtended b) { return b <= a; }

  // ((s + e) * p + l * m) * c + k with every operation rounded as by the
  // operators, then rounded to single: static_cast<float> of that
  // expression, for singles s, e, p, l, m, a normal c within 2^+-1000 and a
  // normal or zero k within 2^+-4000. True with the single in `out`; false,
  // having decided nothing, where an operand is not finite, s and e lie
  // more than 38 binades apart, or a step before the last gives zero (its
  // sign would need the operators' zero rules): the caller then runs the
  // expression.
  // Faster than the operators because s + e, (s + e) * p (mostly) and l * m
  // are exact in 64-bit integers, every value stays unpacked between the
  // steps, and operands this small keep every step inside the normal range,
  // so no step checks for leaving it.
  static constexpr bool TrySingleOfLinear(float s, float e, float p, float l, float m, TSoftExtended c, TSoftExtended k,
                                          float& out) {
    TSingleParts ps = SplitSingle(s), pe = SplitSingle(e);
    const TSingleParts pp = SplitSingle(p), pl = SplitSingle(l), pm = SplitSingle(m);
    if (!(ps.finite && pe.finite && pp.finite && pl.finite && pm.finite)) return false;
    if (!c.IsNormal() || static_cast<unsigned>(c.Field() - (kBias - 1000)) > 2000u) return false;
    const bool kZero = k.IsZero();
    if (!kZero && (!k.IsNormal() || static_cast<unsigned>(k.Field() - (kBias - 4000)) > 8000u)) return false;
    // s + e = a * 2^low exactly, |a| < 2^63.
    if (ps.significand == 0) ps.exponent = pe.exponent;
    if (pe.significand == 0) pe.exponent = ps.exponent;
    const int low = ps.exponent < pe.exponent ? ps.exponent : pe.exponent;
    if (ps.exponent - low > 38 || pe.exponent - low > 38) return false;
    const std::int64_t a = ps.Signed(ps.exponent - low) + pe.Signed(pe.exponent - low);
    if (a == 0) return false;
    TUnpacked sum{};
    bool sumNegative = false;
    if (!ExactLinearSum(a, low, pp, pl, pm, sum, sumNegative)) {
      if (!RoundedLinearSum(a, low, pp, pl, pm, sum, sumNegative)) return false;
    }
    // * c, + k, each rounded.
    const TExact scaled = ProductUnpacked(sumNegative != c.Negative(), sum, c.UnpackNormal());
    TUnpacked result = RoundNear(scaled);
    bool negative = scaled.negative;
    if (!kZero) {
      TExact exact{};
      if (!SumUnpacked(negative, result, k.Negative(), k.UnpackNormal(), exact)) {
        out = 0.0f;  // x - x is +0 when rounding to nearest
        return true;
      }
      result = RoundNear(exact);
      negative = exact.negative;
    }
    out = static_cast<float>(
        FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (result.exponent + kBias)), result.significand));
    return true;
  }

  // The x87's default NaN, the result of an invalid operation.
  static constexpr TSoftExtended DefaultNan() { return FromBits(0xffff, kIntegerBit | kQuietBit); }
  static constexpr TSoftExtended Infinity(bool negative) {
    return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kSpecialField), kIntegerBit);
  }
  static constexpr TSoftExtended Zero(bool negative) { return FromBits(negative ? 0x8000 : 0, 0); }

 private:
  // A finite non-zero value as significand * 2^(exponent - 63), the
  // significand's top bit set (denormals normalized, exponent below -16382).
  struct TUnpacked {
    std::int64_t exponent;
    std::uint64_t significand;
  };
  // An exact result before its rounding: (-1)^negative * (high + low *
  // 2^-64) * 2^(exponent - 63), high's top bit set, bit 0 of low sticky.
  struct TExact {
    bool negative;
    std::int64_t exponent;
    std::uint64_t high;
    std::uint64_t low;
  };

  // A finite single as (-1)^negative * significand * 2^exponent, the
  // significand below 2^24 (zero for a zero).
  struct TSingleParts {
    bool finite;
    bool negative;
    std::uint64_t significand;
    int exponent;
    constexpr std::int64_t Signed(int shift) const {
      const std::int64_t v = static_cast<std::int64_t>(significand << shift);
      return negative ? -v : v;
    }
  };
  GAZETY_SOFT_HOT static constexpr TSingleParts SplitSingle(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    const std::uint32_t field = (bits >> 23) & 0xff;
    const std::uint64_t fraction = bits & 0x7fffff;
    return TSingleParts{field != 0xff, (bits >> 31) != 0, field != 0 ? fraction | 0x800000 : fraction,
                        static_cast<int>(field != 0 ? field : 1) - 150};
  }

  // (s + e) * p + l * m as TrySingleOfLinear rounds it, s + e = a * 2^low
  // (a != 0), unpacked with its sign; false where it is zero.
  //
  // ExactLinearSum, the common case: |a| below 2^39 makes |a| * p below
  // 2^63, l * m is below 2^48, and where both, shifted to the lower of
  // their two exponents, stay below 2^62, the sum is an integer below 2^63
  // at that exponent: every step is exact, so rounding changes nothing, and
  // the sum is two shifts and an addition. False (deciding nothing) where
  // these do not hold, a product is zero, or the sum is.
  GAZETY_SOFT_HOT static constexpr bool ExactLinearSum(std::int64_t a, int low, const TSingleParts& pp,
                                                       const TSingleParts& pl, const TSingleParts& pm, TUnpacked& sum,
                                                       bool& negative) {
    const std::uint64_t magnitude = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    if (magnitude >> 39 != 0) return false;
    const std::uint64_t t1 = magnitude * pp.significand, t2 = pl.significand * pm.significand;
    if (t1 == 0 || t2 == 0) return false;
    const int q1 = low + pp.exponent, q2 = pl.exponent + pm.exponent;
    const int q = q1 < q2 ? q1 : q2;
    const int d1 = q1 - q, d2 = q2 - q;
    if (d1 + static_cast<int>(std::bit_width(t1)) > 62 || d2 + static_cast<int>(std::bit_width(t2)) > 62) return false;
    const std::int64_t v1 = static_cast<std::int64_t>(t1 << d1), v2 = static_cast<std::int64_t>(t2 << d2);
    const std::int64_t x = ((a < 0) != pp.negative ? -v1 : v1) + (pl.negative != pm.negative ? -v2 : v2);
    if (x == 0) return false;
    const std::uint64_t xMagnitude = x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    const int lz = std::countl_zero(xMagnitude);
    sum = TUnpacked{q + 63 - lz, xMagnitude << lz};
    negative = x < 0;
    return true;
  }

  // Every other case: (s + e) * p rounded, plus the exact l * m, rounded.
  static constexpr bool RoundedLinearSum(std::int64_t a, int low, const TSingleParts& pp, const TSingleParts& pl,
                                         const TSingleParts& pm, TUnpacked& sum, bool& sumNegative) {
    // (s + e) * p, rounded.
    const bool sumZero = pp.significand == 0;
    if (!sumZero) {
      const std::uint64_t magnitude = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
      sumNegative = (a < 0) != pp.negative;
      sum = RoundNear(WholeTimes(magnitude, pp.significand, low + pp.exponent));
    }
    // l * m, exact: 48 bits at most.
    const std::uint64_t lm = pl.significand * pm.significand;
    if (lm != 0) {
      const int lz = std::countl_zero(lm);
      const TUnpacked product{pl.exponent + pm.exponent + 63 - lz, lm << lz};
      const bool productNegative = pl.negative != pm.negative;
      if (sumZero) {
        sum = product;
        sumNegative = productNegative;
      } else {
        TExact exact{};
        if (!SumUnpacked(sumNegative, sum, productNegative, product, exact)) return false;
        sum = RoundNear(exact);
        sumNegative = exact.negative;
      }
    } else if (sumZero) {
      return false;
    }
    return true;
  }

  // The whole number magnitude * factor (both non-zero, magnitude below
  // 2^63, factor below 2^24) times 2^exponent, exactly, as a TExact.
  GAZETY_SOFT_HOT static constexpr TExact WholeTimes(std::uint64_t magnitude, std::uint64_t factor,
                                                     std::int64_t exponent) {
    // magnitude and factor are not zero; below 2^40 the product fits in 64
    // bits.
    const TWideProduct wide =
        magnitude >> 40 == 0 ? TWideProduct{0, magnitude * factor} : wide::Multiply(magnitude, factor);
    if (wide.high == 0) {
      const int lz = std::countl_zero(wide.low);
      return TExact{false, exponent + 63 - lz, wide.low << lz, 0};
    }
    const int lz = std::countl_zero(wide.high);  // at least 41: the product is below 2^87
    return TExact{false, exponent + 127 - lz, (wide.high << lz) | (wide.low >> (64 - lz)), wide.low << lz};
  }

  // Round's step inside the normal range, the result kept unpacked.
  GAZETY_SOFT_HOT static constexpr TUnpacked RoundNear(const TExact& x) {
    const bool up = (x.low | (x.high & 1)) > kIntegerBit;
    const std::uint64_t high = x.high + (up ? 1 : 0);
    if (up && high == 0) [[unlikely]]
      return TUnpacked{x.exponent + 1, kIntegerBit};  // carried out of the significand
    return TUnpacked{x.exponent, high};
  }

  constexpr std::uint16_t Field() const { return signExponent_ & 0x7fff; }
  constexpr bool Negative() const { return signExponent_ >> 15; }
  constexpr bool IsZero() const { return Field() == 0 && significand_ == 0; }
  // Exponent field 1 to 0x7ffe: a finite normal, the common case every
  // operation tries first.
  constexpr bool IsNormal() const { return static_cast<unsigned>(Field()) - 1 < unsigned{kSpecialField} - 1; }

  constexpr TUnpacked Unpack() const {
    if (Field() == 0) {
      const int lz = std::countl_zero(significand_);
      return {kMinExponent - lz, significand_ << lz};
    }
    return UnpackNormal();
  }
  GAZETY_SOFT_HOT constexpr TUnpacked UnpackNormal() const { return {std::int64_t{Field()} - kBias, significand_}; }

  GAZETY_SOFT_HOT static constexpr bool Unordered(TSoftExtended a, TSoftExtended b) {
    return (a.Field() == kSpecialField || b.Field() == kSpecialField) && (IsNan(a) || IsNan(b));
  }
  // (a's field, a's significand) < (b's field, b's significand), without a
  // branch: the significands' borrow carried into the fields' comparison.
  GAZETY_SOFT_HOT static constexpr bool MagnitudeLess(TSoftExtended a, TSoftExtended b) {
    const unsigned borrow = a.significand_ < b.significand_ ? 1 : 0;
    return unsigned{a.Field()} < unsigned{b.Field()} + borrow;
  }

  // Far enough outside the range to overflow or vanish, near enough that no
  // shift or sum below can wrap.
  static constexpr std::int64_t ClampExponent(std::int64_t e) {
    return e > 2 * kMaxExponent ? 2 * kMaxExponent : e < 4 * kMinExponent ? 4 * kMinExponent : e;
  }

  template <class Int>
  static constexpr TSoftExtended FromInteger(Int v) {
    if (v == 0) return Zero(false);
    const bool negative = v < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const int lz = std::countl_zero(magnitude);
    return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (kBias + 63 - lz)), magnitude << lz);
  }

  GAZETY_SOFT_HOT static constexpr TSoftExtended FromSingle(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    const bool negative = bits >> 31;
    const std::uint32_t field = (bits >> 23) & 0xff;
    const std::uint64_t fraction = bits & 0x7fffff;
    if (field - 1 < 0xfe) [[likely]]
      return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (field - 127 + kBias)),
                      ((fraction | 0x800000) << 40));
    if (field == 0xff) {
      if (fraction == 0) return Infinity(negative);
      return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kSpecialField),
                      kIntegerBit | kQuietBit | (fraction << 40));
    }
    if (fraction == 0) return Zero(negative);
    const int lz = std::countl_zero(fraction);  // a denormal: value = fraction * 2^-149
    return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (kBias + 63 - lz - 149)), fraction << lz);
  }

  // The one rounding step of every operation. The exact value is
  // (-1)^negative * (high + low * 2^-64) * 2^(exponent - 63) with high's top
  // bit set, where a set bit 0 of `low` may stand for any non-zero tail
  // (sticky). Within the normal range: to nearest, ties to even, at high's
  // last bit; the rest in RoundOutside.
  GAZETY_SOFT_HOT static constexpr TSoftExtended Round(bool negative, std::int64_t exponent, std::uint64_t high,
                                                       std::uint64_t low) {
    if (static_cast<std::uint64_t>(exponent - kMinExponent) > std::uint64_t{kMaxExponent - kMinExponent}) [[unlikely]]
      return RoundOutside(negative, exponent, high, low);  // below or above the normal range
    // Up when the tail is above half, or exactly half and high odd: then and
    // only then is (low | odd) above 2^63.
    const bool up = (low | (high & 1)) > kIntegerBit;
    high += up ? 1 : 0;
    if (up && high == 0) [[unlikely]] {  // carried out of the significand
      high = kIntegerBit;
      if (++exponent > kMaxExponent) return Infinity(negative);
    }
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (!(high >> 63)) [[unlikely]]
      return FromBits(sign, high);  // only for a high without its top bit
    return FromBits(static_cast<std::uint16_t>(sign | (exponent + kBias)), high);
  }

  // Round for any exponent: overflow gives infinity; below the normal range
  // the value is first shifted to the denormals' last place 2^-16445, then
  // rounded to nearest, ties to even.
  GAZETY_SOFT_RARE static constexpr TSoftExtended RoundOutside(bool negative, std::int64_t exponent, std::uint64_t high,
                                                               std::uint64_t low) {
    if (exponent > kMaxExponent) return Infinity(negative);
    if (exponent < kMinExponent) {
      const std::int64_t shift = kMinExponent - exponent;
      if (shift >= 128) {
        low = 1;  // high is non-zero
        high = 0;
      } else if (shift >= 64) {
        const int s = static_cast<int>(shift - 64);
        const bool sticky = low != 0 || (s != 0 && (high << (64 - s)) != 0);
        low = (high >> s) | (sticky ? 1 : 0);
        high = 0;
      } else {
        const int s = static_cast<int>(shift);
        const bool sticky = (low << (64 - s)) != 0;
        low = (high << (64 - s)) | (low >> s) | (sticky ? 1 : 0);
        high >>= s;
      }
      exponent = kMinExponent;
    }
    const bool roundBit = low >> 63;
    const bool rest = (low << 1) != 0;
    if (roundBit && (rest || (high & 1))) {
      ++high;
      if (high == 0) {  // carried out of the significand
        high = kIntegerBit;
        if (++exponent > kMaxExponent) return Infinity(negative);
      }
    }
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (!(high >> 63)) return FromBits(sign, high);  // denormal or zero
    return FromBits(static_cast<std::uint16_t>(sign | (exponent + kBias)), high);
  }

  // x87 NaN operands: the NaN operand comes back quiet; of two, the one with
  // the larger significand.
  static constexpr TSoftExtended PropagateNan(TSoftExtended a, TSoftExtended b) {
    TSoftExtended r = !IsNan(a)                                                     ? b
                      : !IsNan(b)                                                   ? a
                      : (b.significand_ | kQuietBit) > (a.significand_ | kQuietBit) ? b
                                                                                    : a;
    r.significand_ |= kQuietBit;
    return r;
  }

  // a + b, or a - b when `subtract`. Two normals come first, then zeros,
  // then everything else.
  GAZETY_SOFT_HOT static constexpr TSoftExtended Add(TSoftExtended a, TSoftExtended b, bool subtract) {
    const TSoftExtended c = subtract ? -b : b;
    if (a.IsNormal() && c.IsNormal()) [[likely]]
      return AddUnpacked(a.Negative(), a.UnpackNormal(), c.Negative(), c.UnpackNormal());
    if (a.Field() != kSpecialField && c.Field() != kSpecialField) {
      if (c.IsZero()) return a.IsZero() ? Zero(a.Negative() && c.Negative()) : a;
      if (a.IsZero()) return c;
    }
    return AddRare(a, b, subtract);
  }

  GAZETY_SOFT_RARE static constexpr TSoftExtended AddRare(TSoftExtended a, TSoftExtended b, bool subtract) {
    if (IsNan(a) || IsNan(b)) return PropagateNan(a, b);  // FSUB leaves a NaN's sign alone
    if (subtract) b = -b;
    if (a.Field() == kSpecialField || b.Field() == kSpecialField) {
      if (IsInf(a) && IsInf(b) && a.Negative() != b.Negative()) return DefaultNan();
      return IsInf(a) ? a : b;
    }
    if (b.IsZero()) return a.IsZero() ? Zero(a.Negative() && b.Negative()) : a;
    if (a.IsZero()) return b;
    return AddUnpacked(a.Negative(), a.Unpack(), b.Negative(), b.Unpack());
  }

  // The sum of two finite non-zero values, rounded. The steps that depend on
  // the digits (carry, normalization) are written without branches, which
  // the processor could not predict.
  GAZETY_SOFT_HOT static constexpr TSoftExtended AddUnpacked(bool aNegative, TUnpacked a, bool bNegative, TUnpacked b) {
    TExact sum{};
    if (!SumUnpacked(aNegative, a, bNegative, b, sum)) return Zero(false);  // x - x is +0 when rounding to nearest
    return Round(sum.negative, sum.exponent, sum.high, sum.low);
  }

  // The exact sum of two finite non-zero values before its rounding, in
  // `sum`; false where it is zero.
  GAZETY_SOFT_HOT static constexpr bool SumUnpacked(bool aNegative, TUnpacked a, bool bNegative, TUnpacked b,
                                                    TExact& sum) {
    const bool sameSign = aNegative == bNegative;
    // x the larger magnitude (a on a tie), y the other: (a.exponent,
    // a.significand) < (b.exponent, b.significand) with the significands'
    // borrow carried into the exponents' comparison.
    const bool swap = a.exponent < b.exponent + (a.significand < b.significand ? 1 : 0);
    const bool negative = swap ? bNegative : aNegative;
    const TUnpacked x{swap ? b.exponent : a.exponent, swap ? b.significand : a.significand};
    const TUnpacked y{swap ? a.exponent : b.exponent, swap ? a.significand : b.significand};
    // y aligned to x: 128 bits, anything further down as a sticky bit 0.
    const std::uint64_t gap = static_cast<std::uint64_t>(x.exponent - y.exponent);
    std::uint64_t yHigh = 0, yLow = 0;
    if (gap < 64) [[likely]] {
      yHigh = y.significand >> gap;
      yLow = gap == 0 ? 0 : y.significand << ((64 - gap) & 63);
    } else if (gap < 128) {
      const int s = static_cast<int>(gap - 64);
      yLow = (y.significand >> s) | ((s != 0 && (y.significand << (64 - s)) != 0) ? 1 : 0);
    } else {
      yLow = 1;
    }
    std::int64_t exponent = x.exponent;
    std::uint64_t high = 0, low = 0;
    if (sameSign) {
      high = x.significand + yHigh;
      // A carry out of the top (c = 1) moves everything one place down,
      // keeping the lowest bit as sticky.
      const std::uint64_t c = high < x.significand ? 1 : 0;
      low = (yLow >> c) | ((high & c) << 63) | (yLow & c);
      high = (high >> c) | (c << 63);
      exponent += static_cast<std::int64_t>(c);
    } else {
      low = 0 - yLow;
      high = x.significand - yHigh - (yLow != 0 ? 1 : 0);
      if (high == 0 && low == 0) return false;
      if (high == 0) {
        high = low;
        low = 0;
        exponent -= 64;
      }
      // Normalized: lz may be 0, where (low >> 1) >> 63 is 0 as it must be.
      const int lz = std::countl_zero(high);
      high = (high << lz) | ((low >> 1) >> (63 - lz));
      low <<= lz;
      exponent -= lz;
    }
    sum = TExact{negative, exponent, high, low};
    return true;
  }

  // Two normals first, then zeros, then everything else.
  GAZETY_SOFT_HOT static constexpr TSoftExtended Multiply(TSoftExtended a, TSoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNormal() && b.IsNormal()) [[likely]]
      return MultiplyUnpacked(negative, a.UnpackNormal(), b.UnpackNormal());
    if (a.Field() != kSpecialField && b.Field() != kSpecialField && (a.IsZero() || b.IsZero())) return Zero(negative);
    return MultiplyRare(a, b);
  }

  GAZETY_SOFT_RARE static constexpr TSoftExtended MultiplyRare(TSoftExtended a, TSoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (a.Field() == kSpecialField || b.Field() == kSpecialField) {
      if (IsNan(a) || IsNan(b)) return PropagateNan(a, b);
      if (a.IsZero() || b.IsZero()) return DefaultNan();  // 0 x infinity
      return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    return MultiplyUnpacked(negative, a.Unpack(), b.Unpack());
  }

  // The product of two finite non-zero values, rounded.
  GAZETY_SOFT_HOT static constexpr TSoftExtended MultiplyUnpacked(bool negative, TUnpacked x, TUnpacked y) {
    const TExact p = ProductUnpacked(negative, x, y);
    return Round(p.negative, p.exponent, p.high, p.low);
  }

  // The exact product of two finite non-zero values before its rounding.
  GAZETY_SOFT_HOT static constexpr TExact ProductUnpacked(bool negative, TUnpacked x, TUnpacked y) {
    const TWideProduct p = wide::Multiply(x.significand, y.significand);  // in [2^126, 2^128)
    // Shifted up one place (shift = 1) when below 2^127, without a branch.
    const std::uint64_t shift = 1 - (p.high >> 63);
    const std::uint64_t high = (p.high << shift) | ((p.low >> 63) & shift);
    const std::uint64_t low = p.low << shift;
    return TExact{negative, x.exponent + y.exponent + 1 - static_cast<std::int64_t>(shift), high, low};
  }

  static constexpr TSoftExtended Divide(TSoftExtended a, TSoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (a.Field() == kSpecialField || b.Field() == kSpecialField) {
      if (IsNan(a) || IsNan(b)) return PropagateNan(a, b);
      if (IsInf(a) && IsInf(b)) return DefaultNan();
      return IsInf(a) ? Infinity(negative) : Zero(negative);
    }
    if (b.IsZero()) return a.IsZero() ? DefaultNan() : Infinity(negative);
    if (a.IsZero()) return Zero(negative);
    const TUnpacked x = a.Unpack(), y = b.Unpack();
    // x / y = (q + q2 * 2^-64 + r2 / y * 2^-64) * 2^-64, q < 2^65.
    std::uint64_t numerator = x.significand;
    const bool top = numerator >= y.significand;
    if (top) numerator -= y.significand;
    std::uint64_t r = 0;
    const std::uint64_t q = wide::Divide(numerator, 0, y.significand, r);
    std::uint64_t r2 = 0;
    const std::uint64_t q2 = wide::Divide(r, 0, y.significand, r2);
    std::int64_t exponent = x.exponent - y.exponent;
    std::uint64_t high = 0, low = 0;
    if (top) {  // quotient in [1, 2): 1.q q2
      high = kIntegerBit | (q >> 1);
      low = (q << 63) | (q2 >> 1) | (((q2 & 1) != 0 || r2 != 0) ? 1 : 0);
    } else {  // quotient in (1/2, 1): 0.q q2
      high = q;
      low = q2 | (r2 != 0 ? 1 : 0);
      --exponent;
    }
    return Round(negative, exponent, high, low);
  }

  // Nearest value of an IEEE binary format with `Precision` significand bits
  // and normal exponents EMin..EMax, as its bits. First a value in the
  // format's normal range, then zero, then everything else.
  template <int Precision, int EMin, int EMax>
  GAZETY_SOFT_HOT constexpr std::uint64_t ToIeee() const {
    constexpr int kFraction = Precision - 1;
    constexpr int kExponentBits = std::bit_width(static_cast<unsigned>(EMax - EMin + 2));
    constexpr std::uint64_t kInfinity = static_cast<std::uint64_t>(EMax - EMin + 2) << kFraction;
    constexpr int kShift = 64 - Precision;
    const std::uint64_t sign = static_cast<std::uint64_t>(Negative()) << (kFraction + kExponentBits);
    const unsigned biased = static_cast<unsigned>(Field()) - unsigned{EMin + kBias};
    if (biased <= unsigned{EMax - EMin}) [[likely]] {
      std::uint64_t kept = significand_ >> kShift;
      const std::uint64_t dropped = significand_ << (64 - kShift);
      kept += (dropped | (kept & 1)) > kIntegerBit ? 1 : 0;                    // as in Round
      const std::uint64_t bits = (std::uint64_t{biased} << kFraction) + kept;  // a carry moves into the exponent
      return sign | (bits >= kInfinity ? kInfinity : bits);
    }
    if (IsZero()) return sign;
    return ToIeeeRare<Precision, EMin, EMax>(*this);
  }

  // Static, with the value as an argument: a member function would need the
  // value's address, and so its copy in memory, on the common path too.
  template <int Precision, int EMin, int EMax>
  GAZETY_SOFT_RARE static constexpr std::uint64_t ToIeeeRare(TSoftExtended x) {
    constexpr int kFraction = Precision - 1;
    constexpr int kExponentBits = std::bit_width(static_cast<unsigned>(EMax - EMin + 2));
    const std::uint64_t sign = static_cast<std::uint64_t>(x.Negative()) << (kFraction + kExponentBits);
    constexpr std::uint64_t kInfinity = static_cast<std::uint64_t>(EMax - EMin + 2) << kFraction;
    if (x.Field() == kSpecialField) {
      if ((x.significand_ << 1) == 0) return sign | kInfinity;
      const std::uint64_t payload = (x.significand_ << 1) >> (64 - kFraction);
      return sign | kInfinity | payload | (std::uint64_t{1} << (kFraction - 1));
    }
    if (x.IsZero()) return sign;
    const TUnpacked u = x.Unpack();
    if (u.exponent > EMax) return sign | kInfinity;
    std::int64_t shift = 64 - Precision;
    if (u.exponent < EMin) shift += EMin - u.exponent;
    if (shift > 64) return sign;  // below half the smallest denormal
    std::uint64_t kept = shift == 64 ? 0 : u.significand >> shift;
    const bool roundBit = (u.significand >> (shift - 1)) & 1;
    const bool rest = shift > 1 && (u.significand << (65 - shift)) != 0;
    if (roundBit && (rest || (kept & 1))) ++kept;
    const std::uint64_t biased = u.exponent < EMin ? 0 : static_cast<std::uint64_t>(u.exponent - EMin);
    const std::uint64_t bits = (biased << kFraction) + kept;  // a carry moves into the exponent
    return sign | (bits >= kInfinity ? kInfinity : bits);
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

// Visible to ordinary lookup too, so a single or an integer converts.
constexpr TSoftExtended Abs(TSoftExtended x);
constexpr bool IsNan(TSoftExtended x);
constexpr bool IsInf(TSoftExtended x);
constexpr bool IsFinite(TSoftExtended x);
constexpr bool SignBit(TSoftExtended x);
constexpr TSoftExtended Scale(TSoftExtended x, std::int64_t n);

}  // namespace gazety

#undef GAZETY_SOFT_RARE
#undef GAZETY_SOFT_HOT
