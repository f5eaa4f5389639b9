// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The portable extended type against the x87 unit, bit for bit: every
// operation on edge operands (zeros, denormals, the single and extended
// limits, infinities, NaN) crossed with each other, and on millions of
// random operands built to hit halfway cases and every exponent gap. Also
// the two 128-bit helpers against each other and the named constants.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numeric/DoubleEnclosure.h"
#include "numeric/Extended.h"
#include "numeric/RoundedFormulas.h"
#include "numeric/SoftExtended.h"
#include "numeric/UpperBounds.h"
#include "testsupport/RandomCases.h"
#include "testsupport/X87Bits.h"
#include "numeric/WideInteger.h"

namespace gazety {
namespace {

TEST(WideInteger, HalvesMatchTheCompilersWideType) {
#ifdef __SIZEOF_INT128__
  std::mt19937_64 random(18);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = random() >> (random() % 64), b = random() | (i % 2 ? std::uint64_t{1} << 63 : 0);
    const TWideProduct p = wide_halves::Multiply(a, b), q = wide_int128::Multiply(a, b);
    ASSERT_EQ(p.high, q.high) << a << " * " << b;
    ASSERT_EQ(p.low, q.low) << a << " * " << b;
    if (b == 0) continue;
    const std::uint64_t high = a % b, low = random();
    std::uint64_t r1 = 0, r2 = 0;
    ASSERT_EQ(wide_halves::Divide(high, low, b, r1), wide_int128::Divide(high, low, b, r2));
    ASSERT_EQ(r1, r2);
  }
  std::uint64_t r = 0;
  EXPECT_EQ(wide_halves::Divide(~std::uint64_t{0} - 1, ~std::uint64_t{0}, ~std::uint64_t{0}, r), ~std::uint64_t{0});
  EXPECT_EQ(r, ~std::uint64_t{0} - 1);
#else
  GTEST_SKIP() << "no unsigned __int128 on this compiler";
#endif
}

// A single of random bits, weighted towards subnormals, zeros, infinities
// and NaN; the x87 comparisons and the row kernel's bounds below both draw
// it, so it is defined for every processor.
float RandomBitsSingle(std::mt19937_64& random) {
  const std::uint32_t bits = static_cast<std::uint32_t>(random());
  switch (random() % 8) {
    case 0: return std::bit_cast<float>(bits & 0x807fffffu);                  // subnormal or zero
    case 1: return std::bit_cast<float>((bits & 0x80000000u) | 0x7f800000u);  // infinity
    case 2: return std::bit_cast<float>(bits | 0x7f800000u);                  // NaN or infinity
    default: return std::bit_cast<float>(bits);
  }
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

using TSoft = TSoftExtended;

TSoft SoftOf(long double x) { return SoftBitsOf(x); }

[[maybe_unused]] TSoft SoftOf(TSoft x) { return x; }

std::string Show(long double x) {
  const TSoft s = SoftOf(x);
  char text[80];
  std::snprintf(text, sizeof text, "%04x:%016llx (%La)", s.SignExponent(),
                static_cast<unsigned long long>(s.Significand()), x);
  return text;
}
std::string Show(TSoft s) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", s.SignExponent(), static_cast<unsigned long long>(s.Significand()));
  return text;
}

// Same bits; two NaNs only need both to be NaNs where the x87 picks between
// two NaN operands of equal significand by stack order, which C++ does not fix.
::testing::AssertionResult Same(long double hardware, TSoft soft, bool looseNan = false) {
  const TSoft h = SoftOf(hardware);
  if (h.SignExponent() == soft.SignExponent() && h.Significand() == soft.Significand())
    return ::testing::AssertionSuccess();
  if (looseNan && std::isnan(hardware) && IsNan(soft)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "x87 " << Show(hardware) << ", portable " << Show(soft);
}

long double Bits(std::uint16_t signExponent, std::uint64_t significand) {
  return HardwareBitsOf(TSoft::FromBits(signExponent, significand));
}

std::vector<long double> EdgeOperands() {
  const long double top = std::numeric_limits<long double>::max();
  const long double base[] = {0.0L,
                              std::numeric_limits<long double>::denorm_min(),
                              3 * std::numeric_limits<long double>::denorm_min(),
                              Bits(0, 0x7fffffffffffffff),  // largest denormal
                              LDBL_MIN,
                              LDBL_MIN * (1 + 0x1p-63L),
                              top,
                              top * (1 - 0x1p-63L),
                              0x1p16383L,
                              std::numeric_limits<long double>::infinity(),
                              std::numeric_limits<long double>::quiet_NaN(),
                              FLT_MAX,
                              0x1.ffffffp127L,
                              0x1.fffffep127L + 0x1p103L,
                              FLT_MIN,
                              FLT_TRUE_MIN,
                              0x1p-150L,
                              0x1.8p-150L,
                              0x1p-149L * 1.5L,
                              DBL_MAX,
                              DBL_TRUE_MIN,
                              0x1p-1075L,
                              1.0L,
                              1.0L + 0x1p-63L,
                              0x1p-65L + 0x1p-128L,
                              1.0L + 0x1p-64L * 3,
                              0x1p-64L,
                              0x1p-65L,
                              0.5L,
                              0.1L,
                              0.01L,
                              1.0L / 3,
                              2.0L / 3,
                              3.0L,
                              18446744073709551615.0L,
                              9223372036854775808.0L,
                              16777217.0L,
                              16777216.0L,
                              1e10L,
                              1e-10L,
                              100.0L,
                              0x1.000001p0L,
                              0x1.0000008p0L,
                              0x1.fffffffffffffffep0L,
                              0x1p-16382L,
                              0x1p-16383L,
                              0x1.8p-16445L};
  std::vector<long double> out;
  for (long double x : base) {
    out.push_back(x);
    out.push_back(-x);
  }
  return out;
}

// Random operands that reach the corners: sparse and dense significands
// (ties and carries), exponents anywhere, near the other operand's, near
// the denormal boundary or the top.
class TOperands {
 public:
  explicit TOperands(std::uint64_t seed) : random_(seed) {}

  long double Next(long double other) {
    std::uint64_t significand = random_();
    switch (random_() % 5) {
      case 0: significand = (std::uint64_t{1} << 63) | (std::uint64_t{1} << (random_() % 63)); break;
      case 1: significand = ~std::uint64_t{0} << (random_() % 64); break;
      case 2:
        significand |= std::uint64_t{1} << 63;
        significand &= ~std::uint64_t{0} << (random_() % 64);
        break;
      default: significand |= std::uint64_t{1} << 63; break;
    }
    int field = 0;
    const int otherField = SoftOf(other).SignExponent() & 0x7fff;
    switch (random_() % 6) {
      case 0: field = 1 + int(random_() % 0x7ffe); break;
      case 1:
      case 2: field = otherField + int(random_() % 140) - 70; break;
      case 3: field = int(random_() % 80); break;
      case 4: field = 0x7ffe - int(random_() % 80); break;
      default: field = 0x3fff + int(random_() % 200) - 100; break;
    }
    field = field < 0 ? 0 : field > 0x7ffe ? 0x7ffe : field;
    if (field == 0) significand >>= 1 + random_() % 63;  // a denormal
    const std::uint16_t sign = random_() % 2 ? 0x8000 : 0;
    return Bits(static_cast<std::uint16_t>(sign | field), significand);
  }
  std::mt19937_64& Random() { return random_; }

 private:
  std::mt19937_64 random_;
};

::testing::AssertionResult SameBinary(long double a, long double b) {
  const TSoft x = SoftOf(a), y = SoftOf(b);
  const bool bothNan = std::isnan(a) && std::isnan(b);
  for (int op = 0; op < 4; ++op) {
    const long double h = op == 0 ? a + b : op == 1 ? a - b : op == 2 ? a * b : a / b;
    const TSoft s = op == 0 ? x + y : op == 1 ? x - y : op == 2 ? x * y : x / y;
    if (auto r = Same(h, s, bothNan); !r)
      return r << " for " << Show(a) << " "
               << "+-*/"[op] << " " << Show(b);
  }
  const bool relations[][2] = {{a == b, x == y}, {a != b, x != y}, {a < b, x < y},
                               {a <= b, x <= y}, {a > b, x > y},   {a >= b, x >= y}};
  for (const auto& r : relations)
    if (r[0] != r[1]) return ::testing::AssertionFailure() << "comparison of " << Show(a) << " and " << Show(b);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameUnary(long double a) {
  const TSoft x = SoftOf(a);
  const float hf = static_cast<float>(a), sf = static_cast<float>(x);
  const double hd = static_cast<double>(a), sd = x.ToDouble();
  if (std::memcmp(&hf, &sf, sizeof hf) != 0)
    return ::testing::AssertionFailure() << "to single of " << Show(a) << ": " << hf << " vs " << sf;
  if (std::memcmp(&hd, &sd, sizeof hd) != 0)
    return ::testing::AssertionFailure() << "to double of " << Show(a) << ": " << hd << " vs " << sd;
  if (auto r = Same(-a, -x); !r) return r << " negating";
  if (auto r = Same(std::fabs(a), Abs(x)); !r) return r << " abs";
  if (std::isnan(a) != IsNan(x) || std::isinf(a) != IsInf(x) || std::isfinite(a) != IsFinite(x) ||
      std::signbit(a) != SignBit(x))
    return ::testing::AssertionFailure() << "classifying " << Show(a);
  return ::testing::AssertionSuccess();
}

TEST(SoftExtended, EdgeOperandsMatchTheX87) {
  const std::vector<long double> edges = EdgeOperands();
  for (long double a : edges) {
    EXPECT_TRUE(SameUnary(a));
    for (long double b : edges) EXPECT_TRUE(SameBinary(a, b));
  }
}

TEST(SoftExtended, RandomOperandsMatchTheX87) {
  TOperands operands(20261216);
  long double previous = 1.0L;
  for (int i = 0, n = test_support::RandomCases(1'500'000); i < n; ++i) {
    const long double a = operands.Next(previous);
    const long double b = operands.Next(a);
    ASSERT_TRUE(SameBinary(a, b));
    ASSERT_TRUE(SameUnary(a));
    previous = i % 3 ? a + b : a * b;
    if (!std::isfinite(previous) || previous == 0) previous = 1.0L;
  }
}

// Exact results at or next to a halfway point, where only the sticky bits
// decide: sums at every exponent gap, and products and quotients landing at
// every depth below the normal range (denormalized before rounding). Sums
// at the top of the range too, where rounding up the largest significand
// carries into infinity (the common case's rounding hands over there).
TEST(SoftExtended, HalfwayCasesAtEveryGapAndDenormalDepth) {
  const std::uint64_t patterns[] = {std::uint64_t{1} << 63,
                                    (std::uint64_t{1} << 63) + 1,
                                    (std::uint64_t{3} << 62),
                                    (std::uint64_t{3} << 62) + 1,
                                    ~std::uint64_t{0},
                                    (std::uint64_t{1} << 63) | (std::uint64_t{1} << 32),
                                    (std::uint64_t{1} << 63) | 3,
                                    0xc000000000000001};
  for (int base : {0x3fff, 1, 60, 0x7ffe})
    for (std::uint64_t sx : patterns)
      for (std::uint64_t sy : patterns)
        for (int gap = 0; gap <= 140; ++gap)
          for (std::uint16_t sign : {0, 0x8000}) {
            const long double x = Bits(static_cast<std::uint16_t>(base), sx);
            const long double y = std::ldexp(Bits(static_cast<std::uint16_t>(sign | 0x3fff), sy), base - 0x3fff - gap);
            ASSERT_TRUE(SameBinary(x, y));
            // Products and quotients: about 2^(-16382 - gap).
            const long double a = Bits(static_cast<std::uint16_t>(0x3fff - 8000), sx);
            const long double b = Bits(static_cast<std::uint16_t>(sign | (0x3fff - 8382 - gap)), sy);
            const long double c = Bits(static_cast<std::uint16_t>(sign | (0x3fff + 8382 + gap)), sy);
            ASSERT_TRUE(SameBinary(a, b));
            ASSERT_TRUE(SameBinary(a, c));
          }
}

// Values near the single's and the double's limits and denormals, with the
// tails that decide rounding: below, at and above half a last place.
TEST(SoftExtended, RoundingToSingleAndDoubleAtTheirLimits) {
  std::mt19937_64 random(7);
  const int ranges[][2] = {{-160, -110}, {100, 130}, {-1090, -1010}, {1010, 1030}};
  for (const auto& range : ranges)
    for (int exponent = range[0]; exponent <= range[1]; ++exponent)
      for (int dropped : {40, 11})
        for (std::uint64_t tail : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}})
          for (int k = 0; k < 8; ++k) {
            const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
            const std::uint64_t low = tail == 0 ? 0 : tail == 1 ? half : tail == 2 ? half - 1 : half + 1;
            const std::uint64_t head = (random() | (std::uint64_t{1} << 63)) & ~((half << 1) - 1);
            const std::uint16_t field = static_cast<std::uint16_t>((0x3fff + exponent) | (k % 2 ? 0x8000 : 0));
            ASSERT_TRUE(SameUnary(Bits(field, head | low)));
            ASSERT_TRUE(SameUnary(Bits(field, ~std::uint64_t{0} - (k == 0 ? 0 : low))));
          }
}

TEST(SoftExtended, ConversionsMatchTheX87) {
  std::mt19937_64 random(3);
  const std::int64_t integers[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, (std::int64_t{1} << 53) + 1};
  for (std::int64_t v : integers) EXPECT_TRUE(Same(static_cast<long double>(v), TSoft(v))) << v;
  for (int i = 0; i < 300000; ++i) {
    const std::int64_t v = static_cast<std::int64_t>(random()) >> (random() % 64);
    ASSERT_TRUE(Same(static_cast<long double>(v), TSoft(v))) << v;
    const std::int32_t w = static_cast<std::int32_t>(v);
    ASSERT_TRUE(Same(static_cast<long double>(w), TSoft(w))) << w;
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, 4);
    if (std::isnan(f)) f = std::numeric_limits<float>::quiet_NaN() * (bits >> 31 ? -1.0f : 1.0f);
    ASSERT_TRUE(Same(static_cast<long double>(f), TSoft(f))) << bits;
    // Doubles, subnormal ones every fourth time.
    const std::uint64_t wide = random() >> (random() % 4 == 0 ? 12 : 0);
    double d;
    std::memcpy(&d, &wide, 8);
    if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN() * (wide >> 63 ? -1.0 : 1.0);
    ASSERT_TRUE(Same(static_cast<long double>(d), TSoft::FromDouble(d))) << wide;
  }
  for (double d : {0.0, -0.0, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN, DBL_MAX, -DBL_MAX, 0x1.ffffffffffffep-1023,
                   std::numeric_limits<double>::infinity()})
    EXPECT_TRUE(Same(static_cast<long double>(d), TSoft::FromDouble(d))) << d;
  for (float f : {0.0f, -0.0f, FLT_TRUE_MIN, -FLT_TRUE_MIN, FLT_MIN, FLT_MAX, -FLT_MAX, 0x1.fffffcp-127f,
                  std::numeric_limits<float>::infinity()})
    EXPECT_TRUE(Same(static_cast<long double>(f), TSoft(f))) << f;
}

TEST(SoftExtended, ScalingAndPartsMatchLdexp) {
  std::mt19937_64 random(11);
  for (long double a : EdgeOperands())
    for (int n : {0, 1, -1, 63, -64, 16000, -16000, 40000, -40000, -16445})
      ASSERT_TRUE(Same(std::ldexp(a, n), Scale(SoftOf(a), n))) << Show(a) << " by " << n;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t significand = random() >> (random() % 64);
    const int exponent = int(random() % 33000) - 16500 - 63;
    const bool negative = random() % 2;
    const long double h = std::ldexp(negative ? -static_cast<long double>(significand) : significand, exponent);
    ASSERT_TRUE(Same(h, TSoft::FromParts(negative, significand, exponent))) << significand << "p" << exponent;
  }
}

// Sequences as the engine runs them: sums of products of singles, rounded to
// single and back, over long chains.
TEST(SoftExtended, ChainsOfSingleStoresMatchTheX87) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  for (int chain = 0; chain < 2000; ++chain) {
    float h = 0, s = 0;
    long double hx = 0;
    TSoft sx = 0;
    for (int i = 0; i < 200; ++i) {
      const float w = value(random), d = static_cast<float>(random() % 1000);
      h = static_cast<float>(h + static_cast<long double>(d) * w);
      s = static_cast<float>(TSoft(s) + TSoft(d) * w);
      hx = hx + static_cast<long double>(h) * 0.01L / (d + 1);
      sx = sx + TSoft(s) * TSoft::FromParts(false, 0xa3d70a3d70a3d70a, -70) / (TSoft(d) + 1);
      ASSERT_EQ(std::memcmp(&h, &s, 4), 0) << chain << ":" << i;
      ASSERT_TRUE(Same(hx, sx)) << chain << ":" << i;
    }
  }
}

TEST(SoftExtended, NamedConstantsAreTheDecimalsNearestValues) {
  EXPECT_TRUE(Same(0.01L, TSoft::FromParts(false, 0xa3d70a3d70a3d70a, -70)));
  EXPECT_TRUE(Same(0.5L, TSoft::FromParts(false, 1, -1)));
  EXPECT_TRUE(Same(0.01L, SoftOf(kHundredth)));  // whichever backend this build uses
  EXPECT_TRUE(Same(0.5L, SoftOf(kHalf)));
}

// The portable backend's shortcuts for the engine's single-valued formulas
// (RoundedFormulas.h) against the expressions on the x87: operands as the
// engine makes them (weighted sums of copies, prices in cents, exact
// cancellation on flat prices, where the last sum is exactly zero or rounding
// noise), and random bit patterns (subnormals, zeros, infinities, NaN, far
// apart binades). The engine-like cases must mostly take the shortcut, or
// it would be tested through its fallback only.
bool SameSingle(float hardware, float portable) {
  return std::memcmp(&hardware, &portable, sizeof hardware) == 0 || (std::isnan(hardware) && std::isnan(portable));
}

// The operands of a profit ((s + e) p + l m) c + cost: for kinds 0 to 2 as
// the engine makes them (percent-copies, prices in cents, cost -n x price,
// `leftover` the copies left before the offer e; kind 2 flat, where the
// sums cancel), for kind 3 random bits (`leftover` then any single).
struct TProfitCase {
  float s, e, p, leftover, m;
  long double cost;
};
TProfitCase RandomProfitCase(std::mt19937_64& random, int kind) {
  TProfitCase c{};
  if (kind < 3) {
    const std::int32_t n = static_cast<std::int32_t>(random() % 2000);
    const float price = static_cast<float>(random() % 500) / 100.0f;
    const float weight = kind == 2 ? static_cast<float>(random() % 100) : static_cast<float>(random() % 10000) / 97.0f;
    c.s = static_cast<float>(static_cast<long double>(n) * weight);
    c.e = static_cast<float>(random() % 4000) / 7.0f;
    c.leftover = static_cast<float>(static_cast<long double>(n) * (100 - weight));
    c.p = price;
    c.m = kind == 2 ? price : static_cast<float>(random() % 300) / 100.0f;
    c.cost = static_cast<long double>(-n) * price;
  } else {
    c.s = RandomBitsSingle(random), c.e = RandomBitsSingle(random), c.p = RandomBitsSingle(random);
    c.leftover = RandomBitsSingle(random), c.m = RandomBitsSingle(random);
    c.cost = static_cast<long double>(RandomBitsSingle(random)) * static_cast<long double>(RandomBitsSingle(random));
  }
  return c;
}

TEST(RoundedFormulas, PortableShortcutsMatchTheX87) {
  std::mt19937_64 random(26);
  const TSoft hundredth = SoftOf(kHundredth);
  int taken = 0, engineLike = 0, upperTaken = 0;
  for (int i = 0, n = test_support::RandomCases(600000); i < n; ++i) {
    const int kind = i % 4;
    const TProfitCase op = RandomProfitCase(random, kind);
    const float s = op.s, e = op.e, p = op.p, m = op.m;
    const long double cost = op.cost;
    // The engine's new leftover after the offer; random bits as they come.
    const float l = kind < 3 ? op.leftover - e : op.leftover;
    engineLike += kind < 3 ? 1 : 0;
    const float hardware =
        static_cast<float>(((static_cast<long double>(s) + e) * p + static_cast<long double>(l) * m) * 0.01L + cost);
    float shortcut = 0.0f;
    if (TSoft::TrySingleOfLinear(s, e, p, l, m, hundredth, SoftOf(cost), shortcut)) {
      taken += kind < 3 ? 1 : 0;
      ASSERT_TRUE(SameSingle(hardware, shortcut)) << i << ": " << s << " " << e << " " << p << " " << l << " " << m;
    }
    ASSERT_TRUE(SameSingle(hardware, portable_formulas::SingleOfLinear(s, e, p, l, m, hundredth, SoftOf(cost)))) << i;
    // The region bounds' corner: never below the value nor above the bar,
    // from the look in double where it cannot tell the single too.
    {
      const float bar = kind == 0 ? hardware : RandomBitsSingle(random);
      const float corner = portable_formulas::LinearBoundBelow(s, e, p, l, m, hundredth, SoftOf(cost), bar);
      if (!std::isnan(hardware) && !std::isnan(bar)) {
        ASSERT_FALSE(corner < std::fmin(hardware, bar) || corner > bar) << i << ": " << corner << " " << hardware;
      }
    }
    // The bound the row kernel drops plans by: never below the value, and
    // there for the engine's values, flat prices included.
    const TLinearTerms terms = LinearTermsOf(p, m, static_cast<double>(0.01L));
    const float upper = SingleAtOrAbove(LinearUpperOf(LinearBaseOf(s, terms, static_cast<double>(cost)), terms, e, l));
    if (!std::isnan(hardware)) {
      ASSERT_FALSE(upper < hardware) << i << ": " << upper << " " << hardware;
    }
    upperTaken += kind < 3 && std::isfinite(upper) ? 1 : 0;

    // Differences and three-term sums, the engine's operands and random ones,
    // some at the 27-binade limit of the double shortcut.
    const float a = kind < 3 ? s : RandomBitsSingle(random), b = kind < 3 ? e : RandomBitsSingle(random);
    const float c = kind == 1  ? std::ldexp(a, 27 + static_cast<int>(random() % 3) - 1)
                    : kind < 3 ? l
                               : RandomBitsSingle(random);
    ASSERT_TRUE(
        SameSingle(static_cast<float>(static_cast<long double>(a) - b), portable_formulas::SingleDifference(a, b)))
        << i;
    ASSERT_TRUE(
        SameSingle(static_cast<float>(static_cast<long double>(a) + b + c), portable_formulas::SingleSum3(a, b, c)))
        << a << " " << b << " " << c;
    ASSERT_TRUE(
        SameSingle(static_cast<float>(static_cast<long double>(-a) + c + b), portable_formulas::SingleSum3(-a, c, b)));
  }
  EXPECT_GT(taken, engineLike * 9 / 10);
  EXPECT_EQ(upperTaken, engineLike);
}

// The row kernel's bound for one offer and many entries: never at or below
// a single under the x87 profit, whatever the entry (within the row's
// largest magnitude and leftover, which the test inflates at random), and
// tight enough to decide the engine's values, flat prices included.
TEST(UpperBounds, OfferedUpperHoldsTheProfit) {
  {  // the header's example: one copy at 0.7, flat, costs 0.7
    const TLinearTerms terms = LinearTermsOf(0.7f, 0.7f, static_cast<double>(0.01L));
    const TEnclosure base = LinearBaseOf(50, terms, -static_cast<double>(0.7f));
    const TOfferedUpper row(terms, 1.0f, base.Magnitude(), 50.0f);
    EXPECT_TRUE(row.AtOrBelow(base, 49.0f, 1e-9));
    EXPECT_FALSE(row.AtOrBelow(base, 49.0f, -1e-9));
  }
  std::mt19937_64 random(2317);
  int engineLike = 0, decided = 0;
  for (int i = 0, n = test_support::RandomCases(400000); i < n; ++i) {
    const TProfitCase op = RandomProfitCase(random, i % 4);
    const float s = op.s, e = op.e, p = op.p, leftover = op.leftover, m = op.m;
    const long double cost = op.cost;
    engineLike += i % 4 < 3 ? 1 : 0;
    const float l = SingleDifference(leftover, e);
    const float hardware =
        static_cast<float>(((static_cast<long double>(s) + e) * p + static_cast<long double>(l) * m) * 0.01L + cost);
    if (std::isnan(hardware)) continue;
    const TLinearTerms terms = LinearTermsOf(p, m, static_cast<double>(0.01L));
    const TEnclosure base = LinearBaseOf(s, terms, static_cast<double>(cost));
    const double inflate = random() % 2 == 0 ? 1.0 : 1.0 + static_cast<double>(random() % 1000);
    const TOfferedUpper row(terms, e, base.Magnitude() * inflate,
                            static_cast<float>(std::fabs(leftover) * static_cast<float>(inflate)));
    ASSERT_FALSE(row.AtOrBelow(base, l, static_cast<double>(SingleBelow(hardware))))
        << i << ": " << s << " " << e << " " << p << " " << l << " " << m << " " << static_cast<double>(cost);
    if (i % 4 < 3 && inflate == 1.0) {
      decided += row.AtOrBelow(base, l, static_cast<double>(hardware) + base.Magnitude() * 0x1p-36) ? 1 : 0;
    }
  }
  EXPECT_GT(decided, engineLike / 3);
}

// Two singles summed in double where that is exact, as the offers' and the
// bounds' spans take them: the extended sum's bits (zero signs included),
// with the binades swept across the 28 apart the shortcut allows, and on
// random and edge singles; on either backend.
TEST(RoundedFormulas, ExactSingleSumIsTheExtendedSum) {
  std::mt19937_64 random(2614);
  int taken = 0, tried = 0;
  auto check = [&](float a, float b) {
    ++tried;
    double sum = 0;
    if (!ExactSingleSum(a, b, sum)) return;
    ++taken;
    ASSERT_TRUE(Same(static_cast<long double>(a) + b, TSoft::FromDouble(sum))) << a << " " << b;
  };
  for (int gap = 0; gap <= 40; ++gap) {
    for (float a : {0x1.fffffep0f, 0x1.000002p0f, -0x1.800002p0f}) {
      const float b = std::ldexp(0x1.fffffep0f, -gap);
      check(a, b);
      check(-a, b);
      check(b, a);
      check(std::ldexp(a, -126), std::ldexp(b, -126));  // subnormal ends
    }
  }
  for (float zero : {0.0f, -0.0f}) {
    for (float other : {0.0f, -0.0f, 1.5f, -FLT_TRUE_MIN, FLT_MAX}) {
      check(zero, other);
      check(other, zero);
    }
  }
  for (int i = 0; i < 200000; ++i) {
    const float a = RandomBitsSingle(random);
    check(a, i % 2 ? std::ldexp(a, -static_cast<int>(random() % 40)) : RandomBitsSingle(random));
    check(a, -a);
  }
  if (portable_formulas::kDoubleShortcuts) {
    EXPECT_GT(taken, tried / 4);
  }
}

// The profit's integer shortcut where (s + e) p + l m is summed exactly in
// 63 bits: full significands, the two products' exponents swept across the
// 62-bit limit of the shift and s + e across 2^39, either sign, against the
// x87 unit.
TEST(RoundedFormulas, ExactLinearSumAtItsLimits) {
  const TSoft hundredth = SoftOf(0.01L);
  const float full = 0x1.fffffep0f, odd = 0x1.000002p0f;
  int taken = 0;
  for (int gap = 0; gap <= 40; ++gap) {
    for (int shift = -70; shift <= 70; ++shift) {
      for (int signs = 0; signs < 4; ++signs) {
        const float s = std::ldexp(signs & 1 ? -full : full, gap), e = odd;
        const float p = signs & 2 ? -full : odd, l = std::ldexp(full, shift), m = -odd;
        const long double cost = -1234.5L;
        const float hardware = static_cast<float>(
            ((static_cast<long double>(s) + e) * p + static_cast<long double>(l) * m) * 0.01L + cost);
        float shortcut = 0.0f;
        if (TSoft::TrySingleOfLinear(s, e, p, l, m, hundredth, SoftOf(cost), shortcut)) {
          ++taken;
          ASSERT_TRUE(SameSingle(hardware, shortcut)) << gap << " " << shift << " " << signs;
        }
      }
    }
  }
  EXPECT_GT(taken, 41 * 141 * 4 / 2);
}

// The double look of the portable formulas decides a single only where
// every value within its error bound rounds to it: at a midpoint between
// two singles (a tie) or within the bound of one it must leave the value to
// the extended evaluation, just off it where the bound is small it decides.
TEST(RoundedFormulas, EnclosureDecidesOnlyClearOfMidpoints) {
  const float singles[] = {1.0f, 0.01f, 3.0e7f, FLT_MIN, FLT_TRUE_MIN, 1.5e-40f, 0x1.fffffcp127f, 0x1.fffffep126f};
  for (float f : singles) {
    for (int side : {-1, 1}) {
      const float neighbour = std::nextafter(f, side < 0 ? 0.0f : INFINITY);
      const double midpoint = (static_cast<double>(f) + neighbour) / 2;
      float out = 0.0f;
      // At the midpoint: never, whatever the magnitude behind it.
      EXPECT_FALSE(TEnclosure::Of(midpoint).SingleNear(out)) << f;
      EXPECT_FALSE(TEnclosure::Of(-midpoint).SingleNear(out)) << f;
      // A quarter of the gap from the midpoint toward f: f, with either sign.
      const double inside = midpoint - (midpoint - f) / 2;
      ASSERT_TRUE(TEnclosure::Of(inside).SingleNear(out)) << f;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(out), std::bit_cast<std::uint32_t>(f));
      ASSERT_TRUE(TEnclosure::Of(-inside).SingleNear(out)) << f;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(out), std::bit_cast<std::uint32_t>(-f));
      // The same value as a difference of two large terms: its error bound
      // then covers the midpoint, and nothing is decided.
      const double big = 0x1p30 * (inside < 1 ? 1 : inside);
      EXPECT_FALSE((TEnclosure::Of(inside + big) - TEnclosure::Of(big)).SingleNear(out)) << f;
    }
  }
  float out = 0.0f;
  EXPECT_FALSE(TEnclosure::Of(0.0).SingleNear(out));
  EXPECT_FALSE(TEnclosure::Of(0x1p-160).SingleNear(out));  // rounds to zero
  EXPECT_FALSE(TEnclosure::Of(FLT_MAX).SingleNear(out));
  EXPECT_FALSE(TEnclosure::Of(1e39).SingleNear(out));
  EXPECT_FALSE(TEnclosure::Of(INFINITY).SingleNear(out));
  EXPECT_FALSE(TEnclosure::Of(NAN).SingleNear(out));
  EXPECT_TRUE(TEnclosure::Fits(0.0) && TEnclosure::Fits(0x1p-600) && TEnclosure::Fits(-0x1p599));
  EXPECT_FALSE(TEnclosure::Fits(0x1p-601) || TEnclosure::Fits(0x1p600) || TEnclosure::Fits(INFINITY) ||
               TEnclosure::Fits(NAN));
}

// The plan bounds' formulas: the portable entry points (a double look,
// else the expression) against the expressions on the x87 unit, on values
// as the bounds see them (a summary's base figures from sold and unsold
// copies, offers, prices, and the rounding allowances), flat and cancelling
// prices, and random and edge operands: subnormal singles, zeros,
// infinities, NaN, values near the double range the look refuses.
TEST(RoundedFormulas, BoundShortcutsMatchTheX87) {
  std::mt19937_64 random(2612);
  TOperands operands(2613);
  const std::vector<long double> edges = EdgeOperands();
  const TSoft hundredth = SoftOf(0.01L), tiny = SoftOf(0x1p-54L);
  auto edgeOrRandom = [&](long double other) {
    return random() % 3 == 0 ? edges[random() % edges.size()] : operands.Next(other);
  };
  auto anySingle = [&] {
    return random() % 4 == 0 ? static_cast<float>(edges[random() % edges.size()]) : RandomBitsSingle(random);
  };
  int belowSaturated[2] = {0, 0};
  int inDouble = 0;
  for (int i = 0; i < 300000; ++i) {
    long double baseMax, baseMag, lStar, xW, xAbs, rMax, satRounding;
    int rMaxExponent = 0;
    float prod, muk, sat, leftoverMin, leftoverMax, eTop;
    if (i % 4 != 3) {
      const std::int32_t n = static_cast<std::int32_t>(random() % 3000);
      const float weight = static_cast<float>(random() % 10000) / 97.0f;
      const float sold = static_cast<float>(static_cast<long double>(n) * weight);
      const float leftover = static_cast<float>(static_cast<long double>(n) * (100 - weight));
      prod = static_cast<float>(random() % 500) / 100.0f;
      muk = i % 4 == 2 ? prod : static_cast<float>(static_cast<int>(random() % 400) - 50) / 100.0f;
      const long double cost =
          static_cast<long double>(-n) * (i % 4 == 2 ? prod : static_cast<float>(random() % 300) / 100.0f);
      baseMax = (static_cast<long double>(sold) * prod + static_cast<long double>(leftover) * muk) * 0.01L + cost;
      baseMag = (std::fabs(static_cast<long double>(sold)) * std::fabs(prod) +
                 std::fabs(static_cast<long double>(leftover)) * std::fabs(muk)) *
                    0.01L +
                std::fabs(cost);
      const float offer = static_cast<float>(0.15L * static_cast<long double>(random() % 300000));
      lStar = random() % 2 ? static_cast<long double>(offer) + static_cast<float>(random() % 1000) / 7.0f : leftover;
      xW = offer;
      xAbs = std::fmax(std::fabs(xW), static_cast<long double>(static_cast<float>(random() % 5000) / 3.0f));
      rMaxExponent = -static_cast<int>(random() % 150);
      rMax = std::ldexp(1.0L, rMaxExponent) + xAbs * 0x1p-63L;
      sat = static_cast<float>(baseMax +
                               static_cast<long double>(leftover) * (static_cast<long double>(prod) - muk) * 0.01L);
      satRounding = std::ldexp(1.0L, -static_cast<int>(random() % 150));
      leftoverMax = leftover;
      leftoverMin =
          static_cast<float>(static_cast<long double>(leftover) * static_cast<float>(random() % 101) / 100.0f);
      eTop = random() % 2 ? offer : leftoverMin - static_cast<float>(random() % 64);
    } else {
      baseMax = edgeOrRandom(1.0L), baseMag = std::fabs(edgeOrRandom(baseMax)), lStar = edgeOrRandom(baseMax);
      xW = edgeOrRandom(lStar), xAbs = std::fabs(edgeOrRandom(xW)), rMax = std::fabs(edgeOrRandom(1.0L));
      satRounding = std::fabs(edgeOrRandom(rMax));
      prod = anySingle(), muk = anySingle(), sat = anySingle();
      leftoverMin = anySingle(), leftoverMax = anySingle(), eTop = anySingle();
    }
    const long double p = prod, m = muk, margin = p - m, c = 0.01L, t = 0x1p-54L;
    {
      const long double mag = baseMag + std::fabs(lStar) * (std::fabs(p) + std::fabs(m) + std::fabs(margin)) * c;
      const float hardware = static_cast<float>(baseMax + lStar * margin * c + mag * t);
      const float portable = portable_formulas::SaturatedBound(SoftOf(baseMax), SoftOf(baseMag), SoftOf(lStar), prod,
                                                               muk, hundredth, tiny);
      ASSERT_TRUE(SameSingle(hardware, portable)) << i << ": " << hardware << " " << portable;
      float above = 0.0f;
      if (portable_formulas::SaturatedBoundInDouble(static_cast<double>(baseMax), static_cast<double>(baseMag),
                                                    static_cast<double>(lStar), prod, muk, static_cast<double>(0.01L),
                                                    0x1p-54, above, true)) {
        ASSERT_FALSE(above < hardware) << i << ": " << above << " " << hardware;
      }
    }
    const long double mag =
        baseMag + (xAbs * (std::fabs(p) + std::fabs(m) + std::fabs(margin)) + rMax * std::fabs(m)) * c;
    const float w = static_cast<float>(baseMax + (xW * margin + rMax * std::fabs(m)) * c + mag * t);
    const float ws =
        static_cast<float>(static_cast<long double>(sat) + satRounding + rMax * std::fabs(m) * c + mag * t);
    for (bool withSaturated : {false, true}) {
      float pw = 0.0f, pws = 0.0f;
      portable_formulas::FittedBounds(SoftOf(baseMax), SoftOf(baseMag), SoftOf(xW), SoftOf(xAbs), SoftOf(rMax), prod,
                                      muk, SoftOf(static_cast<long double>(sat)), SoftOf(satRounding), hundredth, tiny,
                                      withSaturated, pw, pws);
      ASSERT_TRUE(SameSingle(w, pw)) << i << ": " << w << " " << pw;
      if (withSaturated) {
        ASSERT_TRUE(SameSingle(ws, pws)) << i << ": " << ws << " " << pws;
      }
      // As the region bounds feed it: rMax as the double nearest the exact
      // 2^-k + xAbs 2^-63 the extended rMax rounds once (two roundings).
      if (i % 4 != 3 && static_cast<long double>(static_cast<float>(xAbs)) == xAbs) {
        const double rm = std::ldexp(1.0, rMaxExponent) + static_cast<double>(xAbs) * 0x1p-63;
        float dw = 0.0f, dws = 0.0f;
        if (portable_formulas::FittedBoundsInDouble(static_cast<double>(baseMax), static_cast<double>(baseMag),
                                                    static_cast<double>(xW), static_cast<double>(xAbs), rm, prod, muk,
                                                    sat, static_cast<double>(satRounding), static_cast<double>(0.01L),
                                                    0x1p-54, withSaturated, dw, dws)) {
          ++inDouble;
          ASSERT_TRUE(SameSingle(w, dw)) << i << ": " << w << " " << dw;
          if (withSaturated) {
            ASSERT_TRUE(SameSingle(ws, dws)) << i << ": " << ws << " " << dws;
          }
        }
        // Where the look cannot tell the singles, singles at or above them.
        if (portable_formulas::FittedBoundsInDouble(static_cast<double>(baseMax), static_cast<double>(baseMag),
                                                    static_cast<double>(xW), static_cast<double>(xAbs), rm, prod, muk,
                                                    sat, static_cast<double>(satRounding), static_cast<double>(0.01L),
                                                    0x1p-54, withSaturated, dw, dws, true)) {
          ASSERT_FALSE(dw < w) << i << ": " << w << " " << dw;
          if (withSaturated) {
            ASSERT_FALSE(dws < ws) << i << ": " << ws << " " << dws;
          }
        }
      }
    }
    {
      const float absMin = leftoverMin > 0 ? leftoverMin : leftoverMax < 0 ? -leftoverMax : 0.0f;
      const float absMax = std::fmax(std::fabs(leftoverMin), std::fabs(leftoverMax));
      const bool hardware =
          BelowSaturatedFormula<long double>(baseMag, margin, xAbs, rMax, std::fabs(prod), std::fabs(muk), absMin,
                                             leftoverMin, eTop, absMax, satRounding, c);
      const bool portable = portable_formulas::BelowSaturated(
          SoftOf(baseMag), SoftOf(margin), SoftOf(xAbs), SoftOf(rMax), std::fabs(prod), std::fabs(muk), absMin,
          leftoverMin, eTop, absMax, SoftOf(satRounding), hundredth);
      ASSERT_EQ(hardware, portable) << i;
      ++belowSaturated[hardware ? 1 : 0];
    }
  }
  // Both answers drawn often, so each side of the comparison is held.
  EXPECT_GT(belowSaturated[0], 1000);
  EXPECT_GT(belowSaturated[1], 1000);
  EXPECT_GT(inDouble, 300000 / 2);
}

#endif  // x87 long double

// The row kernel's first test: u below Sum3Threshold(a, b, best) exactly
// where SingleSum3(a, b, u) is below best, and a double bound v rounds up
// below it exactly where v <= SingleBelow(threshold). The header's worked
// examples, then sums of the engine's size, subnormal, huge and infinite
// operands, checked at the threshold, its neighbours and random singles.
TEST(UpperBounds, Sum3ThresholdSplitsTheSums) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Sum3Threshold(1.0f, 2.0f, 10.0f), 0x1.bffffep2f);
  EXPECT_EQ(Sum3Threshold(0x1p30f, 0.0f, 0x1p30f), -32.0f);
  EXPECT_EQ(Sum3Threshold(3.0f, 4.0f, -kInf), -kInf);
  EXPECT_EQ(SingleBelow(1.0f), 0x1.fffffep-1f);
  EXPECT_EQ(SingleBelow(0.0f), -0x1p-149f);
  EXPECT_EQ(SingleBelow(-0.0f), -0x1p-149f);
  EXPECT_EQ(SingleBelow(-kInf), -kInf);

  std::mt19937_64 random(2612);
  auto operand = [&](int kind) {
    switch (kind % 5) {
      case 0: return static_cast<float>(static_cast<int>(random() % 200001) - 100000) / 64.0f;  // the engine's size
      case 1: return std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x807fffffu);  // subnormal or zero
      case 2:
        return std::ldexp(1.0f + static_cast<float>(random() % 1000) / 1000.0f, 100 + static_cast<int>(random() % 28)) *
               (random() % 2 ? 1.0f : -1.0f);  // near the top of the range
      case 3: return random() % 2 ? kInf : -kInf;
      default: return RandomBitsSingle(random);
    }
  };
  auto below = [](float a, float b, float u, float best) { return SingleSum3(a, b, u) < best; };
  for (int i = 0, n = test_support::RandomCases(20000); i < n; ++i) {
    const float a = operand(static_cast<int>(random() % 8) == 0 ? 3 + i : i);
    const float b = operand(i / 5 + static_cast<int>(random() % 3));
    // best near a sum the threshold must find, or anywhere.
    const float best = i % 3 == 0 ? operand(i + 1) : SingleSum3(a, b, operand(i / 7));
    if (std::isnan(best)) continue;
    const float t = Sum3Threshold(a, b, best);
    ASSERT_FALSE(std::isnan(t)) << a << " " << b << " " << best;
    ASSERT_FALSE(below(a, b, t, best)) << a << " " << b << " " << best << ": " << t;
    const float under = SingleBelow(t);
    if (t != -kInf) {
      ASSERT_TRUE(below(a, b, under, best)) << a << " " << b << " " << best << ": " << t;
    }
    for (int j = 0; j < 8; ++j) {
      const float u = j < 4    ? operand(static_cast<int>(random() % 5))
                      : j == 4 ? -t
                               : std::nextafter(t, j == 5 ? kInf : -kInf);
      if (std::isnan(u)) continue;
      ASSERT_EQ(u < t, below(a, b, u, best)) << a << " " << b << " " << best << " u " << u;
      const double v = static_cast<double>(u) + (j % 2 ? 0x1p-60 : -0x1p-60) * std::fabs(static_cast<double>(u));
      if (std::isfinite(v) && std::fabs(v) < 0x1p125) {
        ASSERT_EQ(v <= under, SingleAtOrAbove(v) < t) << v;
      }
    }
  }
}

}  // namespace
}  // namespace gazety
