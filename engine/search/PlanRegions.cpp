// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/search/PlanRegions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numeric/FloatStore.h"
#include "numeric/RoundedFormulas.h"

namespace gazety {

namespace {

// Plain expressions only (no library calls on extended values).
inline TExtended Max(TExtended a, TExtended b) { return a < b ? b : a; }
inline float MinF(float a, float b) { return b < a ? b : a; }
inline float MaxF(float a, float b) { return a < b ? b : a; }

const TExtended kInfinity = static_cast<TExtended>(std::numeric_limits<float>::infinity());
// The share of a bound's magnitude added for the roundings (see below).
constexpr TExtended kSlack = ExtendedFromParts(false, 1, -54);
// The two constants in double, exact (2^-54) and rounded once (0.01).
constexpr double kSlackDouble = 0x1p-54;
const double kHundredthDouble = static_cast<double>(kHundredth);
// Every bound here may be any single at or above its formula's (each
// formula's value is a bound, and rounding is monotone): where the look
// in double cannot tell the single (prices that cancel), one at or above
// it is taken rather than the extended evaluation, a little looser by the
// look's error bound.
constexpr bool kBoundsOrAbove = true;

// The largest |N - v| where N is a single rounded to nearest from an exact
// v with |v| <= span: half an ulp of the single binade that holds span
// (span first rounded up to a single, so every such v lies at or below it:
// rounding v can at most reach that single, and the binades below have
// smaller ulps). 2^-149 stands for the lowest binades (half their ulp is
// 2^-150). A span beyond the single range gets 2^-23 of it instead.
float HalfUlpOfBinade(float top) {
  const std::uint32_t biased = (std::bit_cast<std::uint32_t>(top) >> 23) & 0xff;
  // 2^(biased - 151): a normal single above biased 24, a subnormal one down
  // to biased 2.
  const std::uint32_t half = biased > 24 ? (biased - 24) << 23 : biased >= 2 ? 1u << (biased - 2) : 1u;
  return std::bit_cast<float>(half);
}
TExtended SingleRoundingMax(TExtended span) {
  float top = static_cast<float>(span);
  if (top < span) top = std::bit_cast<float>(std::bit_cast<std::uint32_t>(top) + 1);  // the next single up
  if (!std::isfinite(top)) return span * ExtendedFromParts(false, 1, -23);
  return HalfUlpOfBinade(top);
}
// The same for span = |v| of a single v, which is its own single.
TExtended SingleRoundingMax(float v) {
  const float top = std::fabs(v);
  if (!std::isfinite(top)) return SingleRoundingMax(static_cast<TExtended>(top));
  return HalfUlpOfBinade(top);
}

// The largest |L - x| over L in {lMin, lMax} and x in {lo, hi}, each
// difference in extended: in double where all four are exact there (the
// same values, the same choices: Max picks as below, std::fabs clears the
// sign as Abs does).
bool NewLeftoverSpanInDouble(float lMin, float lMax, float lo, float hi, double& span) {
  double d[4];
  if (ExactSingleSum(lMax, -lo, d[0]) && ExactSingleSum(lMax, -hi, d[1]) && ExactSingleSum(lMin, -lo, d[2]) &&
      ExactSingleSum(lMin, -hi, d[3])) [[likely]] {
    auto maxD = [](double a, double b) { return a < b ? b : a; };
    span = maxD(maxD(std::fabs(d[0]), std::fabs(d[1])), maxD(std::fabs(d[2]), std::fabs(d[3])));
    return true;
  }
  return false;
}

// The largest rounding of a new leftover, rMax = SingleRoundingMax(span (1 +
// 2^-63)) + span 2^-63 with span the largest |L - x| above (see the bound's
// argument below). Where the span is a double d below the largest single,
// span (1 + 2^-63) lies one or two extended steps above d (d 2^-63 is one
// to two of them), and every single above d is at least 2^11 steps away (d
// has at most 53 significant bits, a single is a double too): the single it
// rounds up to is the smallest single above d, found without the extended
// product.
//
// The extended value is found when first asked for (Extended()); where the
// span is such a double, Approximate() is the double nearest the exact sum
// HalfUlpOfBinade(top) + d 2^-63, which the extended value is rounded once
// from (for the bounds' shortcuts in double; NaN elsewhere).
class TNewLeftoverRounding {
 public:
  TNewLeftoverRounding(float lMin, float lMax, float lo, float hi) : lMin_(lMin), lMax_(lMax), lo_(lo), hi_(hi) {
    inDouble_ = NewLeftoverSpanInDouble(lMin, lMax, lo, hi, d_);
    if (inDouble_ && d_ < static_cast<double>(std::numeric_limits<float>::max())) [[likely]] {
      float top = static_cast<float>(d_);
      if (static_cast<double>(top) <= d_) top = std::bit_cast<float>(std::bit_cast<std::uint32_t>(top) + 1);
      half_ = HalfUlpOfBinade(top);
      approximate_ = static_cast<double>(half_) + d_ * 0x1p-63;
    }
  }
  double Approximate() const { return approximate_; }
  // Where Approximate() is a number: the largest |L - x| (a double, exact)
  // and half the ulp of the highest binade any L - x computed in extended
  // can lie in.
  double Span() const { return d_; }
  float HalfUlp() const { return half_; }
  TExtended Extended() const {
    if (!known_) {
      value_ = Compute();
      known_ = true;
    }
    return value_;
  }

 private:
  TExtended Compute() const {
    constexpr TExtended kExtendedRounding = ExtendedFromParts(false, 1, -63);
    if (approximate_ == approximate_) return static_cast<TExtended>(half_) + ExtendedFromDouble(d_) * kExtendedRounding;
    const TExtended l0 = lMin_, l1 = lMax_, x0 = lo_, x1 = hi_;
    const TExtended span =
        inDouble_ ? ExtendedFromDouble(d_) : Max(Max(Abs(l1 - x0), Abs(l1 - x1)), Max(Abs(l0 - x0), Abs(l0 - x1)));
    constexpr TExtended kWidened = ExtendedFromParts(false, 0x8000000000000001, -63);  // 1 + 2^-63
    return SingleRoundingMax(span * kWidened) + span * kExtendedRounding;
  }

  float lMin_, lMax_, lo_, hi_;
  bool inDouble_ = false;
  double d_ = 0;
  float half_ = 0.0f;
  double approximate_ = std::numeric_limits<double>::quiet_NaN();
  mutable bool known_ = false;
  mutable TExtended value_ = 0;
};

// v = q unit + rho with q an integer (unit = 2^grid): rho is v less the
// nearest multiple of unit (rint; in another rounding mode another
// multiple, which serves as well: the bounds need only v - rho to be a
// multiple), exact. With t = v / unit (a scaling, exact in double): where
// |t| >= 2^24, v's ulp is at least 2 unit and v itself a multiple, rho = 0;
// elsewhere t - rint(t) is a multiple of t's ulp (at most 2^0) of magnitude
// at most 1, exact, and so is its scaling back.
double ResidueBeside(float v, double unit) {
  const double t = static_cast<double>(v) / unit;
  if (!(std::fabs(t) < 0x1p24)) return 0;
  return (t - std::rint(t)) * unit;
}

TRegionSummary EntrySummary(const TPaperPrices& price, const TPaperEntry& e, double gridUnit) {
  TRegionSummary s;
  s.overflows = e.overflows;
  if (e.overflows) return s;
  s.leftoverResidueLo = s.leftoverResidueHi = ResidueBeside(e.leftover, gridUnit);
  s.spillResidueLo = s.spillResidueHi = ResidueBeside(e.spill, gridUnit);
  s.lowBit = std::min({LowBit(e.sold), LowBit(e.leftover), LowBit(e.spill)});
  s.topBit = std::max({TopBit(e.sold), TopBit(e.leftover), TopBit(e.spill)});
  s.soldMin = s.soldMax = e.sold;
  s.leftoverMin = s.leftoverMax = e.leftover;
  s.spillMin = s.spillMax = e.spill;
  // Each on its own: a `saturated` beyond the single range (copies bought far
  // beyond demand, at a high sale price) leaves `unoffered` a bound of
  // every plan of the entry that nobody switches to.
  const float inf = std::numeric_limits<float>::infinity();
  s.saturatedMax = std::isfinite(e.saturated) ? e.saturated : inf;
  s.unofferedMax = std::isfinite(e.unoffered) ? e.unoffered : inf;
  s.saturatedAbs = std::isfinite(e.saturated) ? Abs(e.saturated) : kInfinity;
  s.unofferedAbs = std::isfinite(e.unoffered) ? Abs(e.unoffered) : kInfinity;
  s.fixedAbs = Max(s.saturatedAbs, s.unofferedAbs);
  s.costMax = e.cost;
  s.costAbs = Abs(e.cost);
  const TExtended sold = e.sold, leftover = e.leftover, prod = price.prod, muk = price.muk;
  s.baseMax = (sold * prod + leftover * muk) * kHundredth + e.cost;
  s.baseMag = (Abs(sold) * Abs(prod) + Abs(leftover) * Abs(muk)) * kHundredth + s.costAbs;
  s.baseAbs = Abs(s.baseMax);
  return s;
}

TRegionSummary Merge(const TRegionSummary& a, const TRegionSummary& b) {
  if (a.overflows || b.overflows) {
    TRegionSummary s = a.overflows ? b : a;
    s.overflows = true;
    return s;
  }
  TRegionSummary s;
  s.soldMin = MinF(a.soldMin, b.soldMin);
  s.soldMax = MaxF(a.soldMax, b.soldMax);
  s.leftoverMin = MinF(a.leftoverMin, b.leftoverMin);
  s.leftoverMax = MaxF(a.leftoverMax, b.leftoverMax);
  s.spillMin = MinF(a.spillMin, b.spillMin);
  s.spillMax = MaxF(a.spillMax, b.spillMax);
  s.saturatedMax = MaxF(a.saturatedMax, b.saturatedMax);
  s.unofferedMax = MaxF(a.unofferedMax, b.unofferedMax);
  s.costMax = Max(a.costMax, b.costMax);
  s.baseMax = Max(a.baseMax, b.baseMax);
  s.baseMag = Max(a.baseMag, b.baseMag);
  s.baseAbs = Max(a.baseAbs, b.baseAbs);
  s.fixedAbs = Max(a.fixedAbs, b.fixedAbs);
  s.saturatedAbs = Max(a.saturatedAbs, b.saturatedAbs);
  s.unofferedAbs = Max(a.unofferedAbs, b.unofferedAbs);
  s.costAbs = Max(a.costAbs, b.costAbs);
  s.lowBit = std::min(a.lowBit, b.lowBit);
  s.topBit = std::max(a.topBit, b.topBit);
  s.leftoverResidueLo = std::min(a.leftoverResidueLo, b.leftoverResidueLo);
  s.leftoverResidueHi = std::max(a.leftoverResidueHi, b.leftoverResidueHi);
  s.spillResidueLo = std::min(a.spillResidueLo, b.spillResidueLo);
  s.spillResidueHi = std::max(a.spillResidueHi, b.spillResidueHi);
  return s;
}

// Where the unsold copies earn clearly less than the sold ones (prod - muk at
// least 2^-20 |muk|), a fitted offer never earns more than `saturated`
// does: true when the fitted profits of every entry of `r` offered extras
// up to eTop are at most saturatedMax. This is what lets a box be skipped
// where every plan of it ties with the best at most (sale = purchase price:
// every plan that sells all its copies earns exactly 0, and the roundings
// the other bounds allow for lie above that).
//
// Why. Let x <= L be the extra of a fitted rule (x = round(a + b), a or b,
// each at most L, and L a single). If x = L, then N = round(L - L) = +0 and
// the profit is ((S + L) prod + 0 muk) 0.01 + C, the very expression the
// entry's `saturated` is (PlanTables.cpp), bit for bit: at most
// saturatedMax. If x < L, write N = L - x + r (r the rounding of N); then,
// exactly,
//   V = ((S + x) prod + N muk) c + C
//     = [(S + L) prod c + C] - (L - x)(prod - muk) c + r muk c,
// and |r| <= 2^-23 (L - x): where |L - x| < 2^-125 the difference of two
// singles (both multiples of 2^-149) has at most 24 significant bits and
// is exact in extended and in single, r = 0; elsewhere the extended
// difference errs by at most 2^-64 of it and its rounding to a normal
// single by at most 2^-24 of it. So
//   V <= [bracket] - (L - x)(margin - 2^-23 |muk|) c,
// and margin - 2^-23 |muk| >= 7/8 margin > margin/2 (margin >= 2^-20 |muk|,
// and the extended margin errs by 2^-64 of it). L - x is at least:
//  - the step from L down to the next single, as x is a single below L:
//    2^-149, and at least 2^-24 |L| for a normal L (2^-24 of the binade's
//    base, half of which is |L|'s): 2^-25 of the smallest |L| of the node;
//  - leftoverMin - eTop, where that is positive (x <= eTop).
// With D the decrease computed below (every factor taken smaller than its
// true value: the extended products and differences err by 2^-64 each,
// covered by a factor 1/2), V < bracket - D. The bracket rounds to the
// entry's `saturated`, so it lies below saturatedMax + SingleRoundingMax(
// |saturatedMax|) (see the third bound below), and the computed profit lies
// within 2^-60 of the operands' magnitudes of V, the computed bracket within
// as much of the bracket's: `slack` holds both with room (2^-52 of `mag`,
// which bounds V's operands, plus 2^-52 of the bracket's own, (|S| + |L|)
// |prod| c + |C| <= baseMag + |L| |margin| c). Where D >= slack, the
// computed V lies below saturatedMax, and rounding to single is monotone.
bool FittedBelowSaturated(const TPaperPrices& price, const TRegionSummary& r, float eTop, TExtended margin,
                          TExtended xAbs, const TNewLeftoverRounding& rMax) {
  const TExtended muk = Abs(static_cast<TExtended>(price.muk));
  if (!(margin > 0) || margin < muk * ExtendedFromParts(false, 1, -20)) return false;
  // The fitted bound's magnitude is formed as RegionReceiverBound forms it
  // (numeric/RoundedFormulas.h: BelowSaturatedFormula).
  const float lMin = r.leftoverMin, lMax = r.leftoverMax;
  const float lAbsMin = lMin > 0 ? lMin : lMax < 0 ? -lMax : 0.0f;
  const float lAbsMax = MaxF(std::fabs(lMin), std::fabs(lMax));
  return BelowSaturated(r.baseMag, margin, xAbs, rMax.Extended(), std::fabs(price.prod), std::fabs(price.muk), lAbsMin,
                        lMin, eTop, lAbsMax, SingleRoundingMax(r.saturatedMax), kHundredth);
}

}  // namespace

int LowBit(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const std::uint32_t biased = (bits >> 23) & 0xff, fraction = bits & 0x7fffff;
  if (biased == 0 && fraction == 0) return kNoLowBit;
  // v = significand x 2^(biased - 150), subnormals as biased 1 without the
  // leading bit.
  const std::uint32_t significand = biased != 0 ? fraction | 0x800000 : fraction;
  return static_cast<int>(biased != 0 ? biased : 1) - 150 + std::countr_zero(significand);
}

int TopBit(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const std::uint32_t biased = (bits >> 23) & 0xff, fraction = bits & 0x7fffff;
  if (biased == 0) return fraction == 0 ? kNoTopBit : -149 + std::bit_width(fraction);
  return static_cast<int>(biased) - 126;
}

void TRegionTree::Build(const TPaperPrices& price, const std::vector<TPaperEntry>& entries, double gridUnit) {
  size_ = static_cast<std::int64_t>(entries.size());
  levels_.clear();
  levels_.emplace_back();
  levels_[0].reserve(entries.size());
  for (const TPaperEntry& e : entries) levels_[0].push_back(EntrySummary(price, e, gridUnit));
  while (levels_.back().size() > 1) {
    const std::vector<TRegionSummary>& below = levels_.back();
    std::vector<TRegionSummary> level((below.size() + 1) / 2);
    for (std::size_t i = 0; i < level.size(); ++i) {
      level[i] = 2 * i + 1 < below.size() ? Merge(below[2 * i], below[2 * i + 1]) : below[2 * i];
    }
    levels_.push_back(std::move(level));
  }
  for (std::vector<TRegionSummary>& level : levels_) {
    for (TRegionSummary& summary : level) {
      summary.baseMaxDouble = static_cast<double>(summary.baseMax);
      summary.baseMagDouble = static_cast<double>(summary.baseMag);
    }
  }
}

// A new leftover round(L - x) (x the extra of a fitted rule: a, b or
// round(a + b), at most |a| + |b| and its rounding) is rounded from an
// extended value of magnitude at most (|L| + |a| + |b|)(1 + 2^-20), below
// 2^e (frexp's e): its binade's ulp is at most 2^(e - 24) where it is normal,
// 2^-149 where it is subnormal, and 2^104 in the single range's highest
// binade. (The bounds check a box's own binades against the grid all the
// same: this choice makes them tight, not sound.)
int ResidueGrid(const TPlanTables& tables) {
  double leftover = 0, spill = 0;
  for (const std::vector<TPaperEntry>& entries : tables.paper) {
    for (const TPaperEntry& e : entries) {
      if (e.overflows) continue;
      leftover = std::max(leftover, static_cast<double>(std::fabs(e.leftover)));
      spill = std::max(spill, static_cast<double>(std::fabs(e.spill)));
    }
  }
  int exponent = 0;
  std::frexp((leftover + 2 * spill) * (1 + 0x1p-20), &exponent);
  return std::clamp(exponent - 24, -149, 104);
}

void BuildRegionTrees(const TPreparedScenario& scenario, const TPlanTables& tables, TRegionTrees& trees) {
  trees.gridUnit = std::ldexp(1.0, ResidueGrid(tables));
  for (int k = 0; k < kPapers; ++k) trees.paper[k].Build(scenario.price[k], tables.paper[k], trees.gridUnit);
}

// Why the bound holds. Write L for a receiver's leftover before allocation,
// S its sold copies, C its cost: all three lie in the node's ranges
// ([leftoverMin, leftoverMax], ..., C <= costMax). Exactly one allocation
// rule applies to each plan, and for each rule that can apply the bound
// takes a value at least as large as the profit:
//  - rule 7 (a = b = 0, possible only when 0 lies in both ranges): the
//    profit is the entry's `unoffered`, at most `unofferedMax`.
//  - rules 2, 4, 6 (the offer exceeds L; possible only when the largest
//    offer exceeds leftoverMin): the profit is `saturated`, at most
//    `saturatedMax`.
//  - rules 1, 3, 5 (the offer fits; possible only when the smallest offer is
//    at most leftoverMax): the extra x sold is b, a or round(a + b), within
//    [extraLo, extraHi], and at most L (the offer is at most L, L is a
//    single and rounding to nearest is monotone), so x lies in
//    [eLo, eTop] with eTop = min(extraHi, leftoverMax); the new leftover
//    N = round(L - x) lies in [round(leftoverMin - eTop), round(leftoverMax -
//    eLo)]. The profit round(((S + x) prod + N muk) 0.01 + C) is, operation
//    by operation, monotone in S and x (by the sign of prod), in N (by the
//    sign of muk) and increasing in C: every extended operation is correctly
//    rounded and so monotone in each operand, and so is the final rounding to
//    single. The same expression at the box's worst corner is a bound
//    (`corner`). It counts the copies sold from the leftover twice where prod
//    and muk are close, and the corner of S and C comes from different
//    quantities; the second bound (`base`) keeps each quantity's own
//    S prod + L muk + C together. With N = L - x + r (r the rounding of N):
//      V = ((S + x) prod + N muk) c + C
//        = [(S prod + L muk) c + C] + (x (prod - muk) + r muk) c,
//    c the extended 0.01. The bracket is at most baseMax plus its own
//    rounding (each of its four operations errs by at most 2^-64 of a partial
//    result, all below baseMag); x (prod - muk) is at most xW (prod - muk)
//    with xW the end of [eLo, eTop] that favours prod - muk; |r| is at most
//    half an ulp of the single binade holding the largest |L - x| (largest
//    at a corner; taken 2^-63 larger, for the extended rounding of L - x),
//    plus that extended rounding itself, 2^-64 of |L - x| (rMax), or
//    less where the residues show it (RoundingFromResidues). The
//    profit before its rounding to single is V within 2^-60 Mag, Mag the
//    magnitude of its operands (below baseMag + the x and r terms), and
//    computing the bound errs by as little again: adding 2^-54 Mag covers
//    all of it with room to spare. Rounding to single is monotone.
//    Where prod >= muk, x <= L also gives V = [(S + L) prod c + C] -
//    (L - x)(prod - muk) c + r muk c <= [(S + L) prod c + C] + r muk c, and
//    the bracket is what `saturated` rounds (a third bound, tight where
//    the corner and `base` take x and S from different quantities).
// Needs finite values in every summary (the callers skip regions only where
// RegionMayOverflow is false, which implies it).
namespace {

// s = x + y in double, and true where that is exact (Fast2Sum: with |x| >=
// |y|, s - x is exact, and equals y exactly where s is).
bool ExactDoubleSum(double x, double y, double& s) {
  s = x + y;
  return std::fabs(x) >= std::fabs(y) ? s - x == y : s - y == x;
}

// s rounded to the nearest multiple of u (a power of two, inverse 1/u), a
// tie up where tiesUp and down elsewhere; false where the quotient is too
// large to follow exactly (|s| / u >= 2^52). Exact: s / u is a scaling,
// floor exact, y - floor(y) exact for y >= 0 (its bits are y's), and q + 1
// below 2^53; a negative s is the mirror of -s, its ties the other way.
bool NearestMultiple(double s, double u, double inverse, bool tiesUp, double& out) {
  const bool negative = s < 0;
  const double y = (negative ? -s : s) * inverse;
  if (!(y < 0x1p52)) return false;
  const double q = std::floor(y), f = y - q;
  const bool up = f > 0.5 || (tiesUp != negative && f == 0.5);
  out = (up ? q + 1 : q) * u;
  if (negative) out = -out;
  return true;
}

// Residues of the extra x of a fitted rule (a, b or round(a + b)), where
// the box lets them be followed through the rounding: [lo, hi] holds a
// residue of every such x. Needs the extended sum a + b exact (every spill
// of both nodes a multiple of 2^lowBit and below 2^topBit, so the sum spans
// at most topBit + 1 - lowBit <= 64 bits), the residue sums exact in double
// and xAbs's binade's ulp at most 2^grid. Then, with a = qa 2^grid + rhoa
// and b likewise, the single a + b is rounded to is, in a binade of ulp u
// at most xAbs's (|a + b| lies no higher, see RoundingFromResidues), and
// u dividing 2^grid, (qa + qb) 2^grid + round_u(rhoa + rhob): a residue of
// x is round_u(rhoa + rhob), monotone in the sum and so between its ends'
// roundings (a tie either way: its parity is qa + qb's where u = 2^grid);
// for x = a (b = 0, of residue 0 in b's range) it is rhoa + 0, a multiple
// of a's ulp u, round_u of itself. Every u from xAbs's binade's ulp down is
// tried until both ends are multiples of it (and of every finer u), at most
// kResidueGrids of them: below the last one tried, u', every rounding lies
// within u'/4 of the sum (each finer u is at most u'/2).
constexpr int kResidueGrids = 8;
bool ExtraResidues(const TRegionSummary& a, const TRegionSummary& b, float xAbs, double gridUnit, double& lo,
                   double& hi) {
  const int low = std::min(a.lowBit, b.lowBit), top = std::max(a.topBit, b.topBit);
  if (low != kNoLowBit && top + 1 - low > 64) return false;
  double sLo = 0, sHi = 0;
  if (!ExactDoubleSum(a.spillResidueLo, b.spillResidueLo, sLo) ||
      !ExactDoubleSum(a.spillResidueHi, b.spillResidueHi, sHi))
    return false;
  double u = 2 * static_cast<double>(HalfUlpOfBinade(xAbs));
  if (!(u <= gridUnit)) return false;
  lo = sLo;
  hi = sHi;
  double inverse = 1 / u;  // exact: a power of two within the double range
  for (int tried = 0; u >= 0x1p-149; ++tried, u *= 0.5, inverse *= 2) {
    if (tried == kResidueGrids) {
      lo = std::min(lo, sLo - u * 0.5);
      hi = std::max(hi, sHi + u * 0.5);
      return true;
    }
    double down = 0, up = 0;
    if (!NearestMultiple(sLo, u, inverse, false, down) || !NearestMultiple(sHi, u, inverse, true, up)) return false;
    lo = std::min(lo, down);
    hi = std::max(hi, up);
    if (down == sLo && up == sHi) return true;
  }
  return true;
}

// A bound of |r| from the residues beside 2^grid, where it is below rMax's:
// where sale and return price are the same, every total is the roundings
// of the new leftovers, and the half ulp rMax allows lies above what the
// offers can round off (whole copies and spills a few ulps from whole,
// against a leftover's ulp 2^-7 at 80,000 copies).
//
// Why. Let the box's binades of L - x be those below 2^t, every ulp u of
// them at most 2 HalfUlp() <= 2^grid (checked: u divides 2^grid). Write
// L = qL 2^grid + rhoL (rhoL in the node's leftover residues) and x = qx
// 2^grid + rhox. Where ExtraResidues follows x, rhox lies in its [lo, hi]
// and e = 0 below; elsewhere rhox = rhoa + rhob + e with a, b as L (an
// offer of 0, as in rules 3 and 5, has residue 0 in its range) and e the
// extra's rounding (0 for x = a or b; for round(a + b), the extended sum's
// rounding and then the single's: |e| <= HalfUlpOfBinade(xAbs) + 2^-63
// xAbs, as |a + b| lies in a binade no higher than xAbs's, below 2 xAbs:
// a sum at or above the binade's end would round to it, above xAbs). Let
// v = L - x + h be the extended difference (|h| <= 2^-64 |L - x| <= 2^-64
// Span()). Then v = z (mod u) with z = rhoL - rhox + h, and N = round(v) =
// v - z wherever |z| < u/2 (the multiple of u nearest v is unique then),
// so that r = N - (L - x) = h - z = rhox - rhoL. Where |z| >= u/2, |r| <=
// u/2 + |h| <= |z| + |h|. Either way |r| <= max|rhox - rhoL| + 2 |h|, the
// maximum over the ranges: max(hi, -lo) below, plus |e|. The double sums
// err by at most 2^-52 of `spread` (the ranges' largest magnitudes), and
// the last additions by 2^-51 of the result, covered by the factor.
double RoundingFromResidues(const TRegionSummary& r, const TRegionSummary& a, const TRegionSummary& b, double gridUnit,
                            float xAbs, const TNewLeftoverRounding& rMax) {
  const double whole = rMax.Approximate();
  if (!(whole == whole) || !std::isfinite(xAbs) || !(rMax.HalfUlp() <= gridUnit * 0.5)) return whole;
  // The bound below is at least half the ranges' widths together (the
  // extra's range holds [rhoa + rhob] of the ends, or more): where that is
  // rMax's already, the residues are spread over the grid and show nothing.
  const double widths = (r.leftoverResidueHi - r.leftoverResidueLo) + (a.spillResidueHi - a.spillResidueLo) +
                        (b.spillResidueHi - b.spillResidueLo);
  if (widths * 0.5 >= whole) return whole;
  double xLo = 0, xHi = 0, e = 0;
  if (!ExtraResidues(a, b, xAbs, gridUnit, xLo, xHi)) {
    xLo = a.spillResidueLo + b.spillResidueLo;
    xHi = a.spillResidueHi + b.spillResidueHi;
    e = static_cast<double>(HalfUlpOfBinade(xAbs)) + static_cast<double>(xAbs) * 0x1p-62;
  }
  const double hi = xHi - r.leftoverResidueLo, lo = xLo - r.leftoverResidueHi;
  auto magnitude = [](double x, double y) { return std::max(std::fabs(x), std::fabs(y)); };
  const double spread = magnitude(r.leftoverResidueLo, r.leftoverResidueHi) +
                        magnitude(a.spillResidueLo, a.spillResidueHi) + magnitude(b.spillResidueLo, b.spillResidueHi);
  const double tight = (std::max(hi, -lo) + spread * 0x1p-50 + e + rMax.Span() * 0x1p-62) * (1 + 0x1p-40);
  return tight < whole ? tight : whole;
}

}  // namespace

float RegionReceiverBound(const TPaperPrices& price, const TRegionSummary& r, const TRegionSummary& aNode,
                          const TRegionSummary& bNode, double gridUnit) {
  const TOfferRange a{aNode.spillMin, aNode.spillMax}, b{bNode.spillMin, bNode.spillMax};
  // Both offers 0 in every plan of the box (no switching, or no shortage):
  // rule 7 is the only one that applies, and the profit is the entry's own
  // `unoffered`.
  if (a.min == 0.0f && a.max == 0.0f && b.min == 0.0f && b.max == 0.0f) return r.unofferedMax;
  const TOfferSpan offer = OfferSpan(a, b);
  bool any = false;
  float bound = 0.0f;
  auto take = [&](float v) {
    if (!any || v > bound) bound = v;
    any = true;
  };
  if (offer.unoffered) take(r.unofferedMax);
  // margin = prod - muk >= 0 in extended exactly where prod >= muk: the
  // difference of two singles is zero only where they are equal, and its
  // rounding never crosses zero. (The extended margin is formed only where
  // FittedBelowSaturated needs it.)
  const bool marginUp = price.prod >= price.muk;
  if (offer.HiAbove(r.leftoverMin)) {
    // Only entries with L < offHi saturate: `saturated` = [(S prod + L muk) c
    // + C] + L (prod - muk) c before its rounding, so it is at most baseMax
    // + L* (prod - muk) c with L* = min(offHi, leftoverMax) where prod >=
    // muk and leftoverMin otherwise, plus the roundings as below.
    const bool offHiBelow = offer.HiBelow(r.leftoverMax);
    // mag = baseMag + |L*| (|prod| + |muk| + |prod - muk|) c,
    // w = baseMax + L* (prod - muk) c + mag 2^-54, rounded to single.
    const double lStarDouble = marginUp ? (offHiBelow ? offer.offHiDouble : r.leftoverMax) : r.leftoverMin;
    float w = 0.0f;
    if (!SaturatedBoundInDouble(r.baseMaxDouble, r.baseMagDouble, lStarDouble, price.prod, price.muk, kHundredthDouble,
                                kSlackDouble, w, kBoundsOrAbove)) {
      const TExtended lStar =
          marginUp ? (offHiBelow ? offer.offHi : r.leftoverMax) : static_cast<TExtended>(r.leftoverMin);
      w = SaturatedBound(r.baseMax, r.baseMag, lStar, price.prod, price.muk, kHundredth, kSlack);
    }
    take(MinF(r.saturatedMax, w));
  }
  const float eLo = offer.extraLo;
  if (offer.LoAtMost(r.leftoverMax) && eLo <= r.leftoverMax) {
    const float eTop = MinF(offer.extraHi, r.leftoverMax);
    const float newLeftoverHi = SingleDifference(r.leftoverMax, eLo);
    const float newLeftoverLo = SingleDifference(r.leftoverMin, eTop);
    const bool prodUp = price.prod >= 0.0f;
    const float cornerSold = prodUp ? r.soldMax : r.soldMin, cornerExtra = prodUp ? eTop : eLo;
    const float cornerLeftover = price.muk >= 0.0f ? newLeftoverHi : newLeftoverLo;

    const float xW = marginUp ? eTop : eLo;
    const TNewLeftoverRounding rMax(r.leftoverMin, r.leftoverMax, eLo, eTop);
    const float xAbs = MaxF(std::fabs(eLo), std::fabs(eTop));  // Max(Abs(lo), Abs(hi))
    // Below: rRound, a bound of |r| no larger than rMax (the same where the
    // residues show nothing tighter).
    // (Looked at only where the allowance for r is a fair share of what
    // the bound adds to the base: elsewhere a tighter one changes little,
    // and the look costs more than the rest of the bound.)
    const double rWhole = rMax.Approximate();
    const double rShare = rWhole * std::fabs(static_cast<double>(price.muk));
    const bool residuesPay =
        rShare >= 0x1p-12 * (std::fabs(r.baseMaxDouble) * 100 +
                             std::fabs(static_cast<double>(xW) * (static_cast<double>(price.prod) - price.muk)));
    const double rRoundDouble = residuesPay ? RoundingFromResidues(r, aNode, bNode, gridUnit, xAbs, rMax) : rWhole;
    const bool residuesTighter = rRoundDouble < rWhole;
    // mag = baseMag + (xAbs (|prod| + |muk| + |prod - muk|) + rMax |muk|) c,
    // w = baseMax + (xW (prod - muk) + rMax |muk|) c + mag 2^-54, and the
    // third bound below, each rounded to single (numeric/RoundedFormulas.h);
    // first from the doubles kept for them.
    const float sat = r.saturatedMax;
    const bool withSaturated = marginUp;
    // SingleRoundingMax(saturatedMax), a single where that is finite.
    const double satRoundingDouble = !withSaturated       ? 0.0
                                     : std::isfinite(sat) ? static_cast<double>(HalfUlpOfBinade(std::fabs(sat)))
                                                          : std::numeric_limits<double>::quiet_NaN();
    float w = 0.0f, ws = 0.0f;
    if (!FittedBoundsInDouble(r.baseMaxDouble, r.baseMagDouble, xW, xAbs, rRoundDouble, price.prod, price.muk, sat,
                              satRoundingDouble, kHundredthDouble, kSlackDouble, withSaturated, w, ws,
                              kBoundsOrAbove)) {
      const TExtended rRound = residuesTighter ? ExtendedFromDouble(rRoundDouble) : rMax.Extended();
      FittedBounds(r.baseMax, r.baseMag, xW, xAbs, rRound, price.prod, price.muk, sat,
                   withSaturated ? SingleRoundingMax(r.saturatedMax) : TExtended{0}, kHundredth, kSlack, withSaturated,
                   w, ws);
    }
    // The corner bounds the profits too; it is formed only where it may be
    // the lower of the two (min(corner, w) is w wherever the corner is at
    // least w), and where its look in double cannot tell its single, a
    // single above it serves.
    float fitted =
        LinearBoundBelow(cornerSold, cornerExtra, price.prod, cornerLeftover, price.muk, kHundredth, r.costMax, w);
    if (withSaturated) {
      // x <= L: V <= [(S + L) prod c + C] + r muk c, and the bracket is the
      // entry's `saturated` before its rounding, plus the extended roundings.
      // A value that rounds to the single v lies below the midpoint between
      // v and the next single up; every entry's `saturated` is at most
      // saturatedMax (a single), so each bracket lies below saturatedMax
      // plus half the gap above it. That gap is at most the ulp of the
      // binade holding |saturatedMax|: SingleRoundingMax(|saturatedMax|) is
      // half of it, and a fixed 2^-149 where saturatedMax is zero or
      // subnormal. (|saturatedMax| 2^-24 is half an ulp only for normal
      // singles: below 2^-126 the gap stays 2^-149 while the product keeps
      // shrinking, and at zero it is nothing.)
      // ws = sat + SingleRoundingMax(|sat|) + rMax |muk| c + mag 2^-54.
      fitted = MinF(fitted, ws);
      // (Only a lower saturatedMax can change `fitted`: the test is skipped
      // where it would not.)
      // (Only where the sale price is above the return price: the margin
      // is positive exactly there, and the extended values are formed only
      // then.)
      if (r.saturatedMax < fitted && price.prod > price.muk &&
          FittedBelowSaturated(price, r, eTop, static_cast<TExtended>(price.prod) - price.muk, xAbs, rMax)) {
        fitted = r.saturatedMax;
      }
    }
    take(fitted);
  }
  // No rule possible means no plan; stay on the safe side all the same.
  return any ? bound : std::numeric_limits<float>::infinity();
}

// total = round((p1 + p2 + p3) in extended) with pk <= Wk: the extended
// sums and the final rounding are monotone, so round(W1 + W2 + W3) bounds it.
// Offers: paper 1 receives a = spill 2, b = spill 3; paper 2 a = spill 1,
// b = spill 3; paper 3 a = spill 2, b = spill 1.
namespace {

// Where sale and return price are the same p and nothing in the box is
// rounded before the multiplication by 0.01, every allocation leaves a
// receiver exactly its profit with nothing offered: with all of S, L and
// the offers a, b multiples of 2^g and below 2^M in magnitude, the extra x
// (a, b or a + b, below 2^(M+1)) and the new leftover N = L - x (below
// 2^(M+2)) are exact singles when M + 2 - g <= 24, so N = L - x exactly;
// and then (S + x) p, N p, their sum, S p, L p and theirs, all multiples of
// 2^(g + pg) below 2^(M + 3 + pt) (p a multiple of 2^pg below 2^pt, and
// pt - pg <= 24 for a single), span at most 22 + 3 + 24 bits: exact in
// extended. Then
// (S + x) p + N p = (S + L) p = S p + L p is the same extended value as
// the one `unoffered` is computed from (and `saturated`, with x = L and
// N = 0), and the remaining steps are the same operations on it, so the
// profit is bit for bit the entry's `unoffered` (a zero's sign aside, which
// no comparison sees): at most unofferedMax, whatever rule applies.
// (On flat landscapes with whole-number weights every total is exactly 0
// and the rounding allowances of the general bound are all there is.)
bool FlatAndExact(const TPaperPrices& price, int lowBit, int topBit) {
  return price.prod == price.muk && (lowBit == kNoLowBit || topBit + 2 - lowBit <= 24);
}

}  // namespace

TBoxBounds::TBoxBounds(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box)
    : scenario_(scenario) {
  for (int k = 0; k < kPapers; ++k) summary_[k] = &trees.paper[k].Summary(box.node[k]);
  gridUnit_ = trees.gridUnit;
  lowBit_ = std::min({summary_[0]->lowBit, summary_[1]->lowBit, summary_[2]->lowBit});
  topBit_ = std::max({summary_[0]->topBit, summary_[1]->topBit, summary_[2]->topBit});
}

float TBoxBounds::Paper(int k) const {
  // Paper 1 receives a = spill 2, b = spill 3; paper 2 a = spill 1, b =
  // spill 3; paper 3 a = spill 2, b = spill 1.
  const TRegionSummary& a = *summary_[k == 1 ? 0 : 1];
  const TRegionSummary& b = *summary_[k == 2 ? 0 : 2];
  const float bound = RegionReceiverBound(scenario_.price[k], *summary_[k], a, b, gridUnit_);
  return FlatAndExact(scenario_.price[k], lowBit_, topBit_) ? MinF(bound, summary_[k]->unofferedMax) : bound;
}

TRegionBounds RegionPaperBounds(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box) {
  const TBoxBounds box3(scenario, trees, box);
  TRegionBounds bounds;
  for (int k = 0; k < kPapers; ++k) bounds.profit[k] = box3.Paper(k);
  bounds.total = SingleSum3(bounds.profit[0], bounds.profit[1], bounds.profit[2]);
  return bounds;
}

// With finite inputs and no entry of the box overflowing on its own, what
// a plan of the box stores beyond its entries' values is: the extra x of
// each receiver (a, b, round(a + b) or L: |x| <= |a| + |b| or |L|, and at
// most the smaller of the two where L, a and b are all >= 0: a fitting
// offer is at most L, and L is taken only where the offer exceeds it), the new
// leftover N (|N| <= |L| + |x|), the three profits and the total (at most
// their sum). A profit is `saturated` or `unoffered` (in `fixedAbs`) or a
// fitted one, bounded two ways: by the magnitudes of its operands,
// ((|S| + |x|) |prod| + |N| |muk|) 0.01 + |C|, and, where purchase and sale
// cancel, as in the `base` bound above: |V| <= |base| + (|x| |prod - muk| +
// |r| |muk|) 0.01 with |r| <= 2^-23 |N|, plus 2^-54 of the magnitudes for the
// roundings. Each figure is taken 2^-20 larger (kMargin) for each rounding
// on its way: a value stored to single grows by at most 2^-24 of itself, and
// the figure's own extended operations err by at most 2^-64 of a partial
// result each (a dozen of them, sums and products of magnitudes, none
// cancelling). So each figure bounds the magnitude of what is stored, after
// its rounding; a value below 2^128 - 2^104 (the largest single) in
// magnitude rounds to a finite single, so all of these must stay below
// kLimit = 2^128 - 2^105, a little lower still.
// (Where N is zero or subnormal its rounding is up to 2^-150, not 2^-23 |N|:
// at most 2^-150 |muk| 0.01 < 1e-7 more, which matters only near the limit,
// where 2^-20 of it, above 1e32, covers it.)
//
// `figure[k]` receives paper k's profit figure (where all are found).
namespace {

bool ProfitFiguresBelowLimit(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box,
                             TExtended figure[kPapers]) {
  const TRegionSummary* s[kPapers];
  for (int k = 0; k < kPapers; ++k) {
    s[k] = &trees.paper[k].Summary(box.node[k]);
    if (s[k]->overflows) return false;
  }
  constexpr TExtended kMargin = ExtendedFromParts(false, 0x8000080000000000, -63);  // 1 + 2^-20
  constexpr TExtended kLimit = ExtendedFromParts(false, 0xfffffe0000000000, 64);    // 2^128 - 2^105
  auto spillAbs = [](const TRegionSummary& r) { return Max(Abs(r.spillMin), Abs(r.spillMax)); };
  TExtended total = 0;
  for (int k = 0; k < kPapers; ++k) {
    const TRegionSummary& r = *s[k];
    const TRegionSummary& a = *s[(k + 1) % kPapers];
    const TRegionSummary& b = *s[(k + 2) % kPapers];
    const TExtended offered = (spillAbs(a) + spillAbs(b)) * kMargin;
    const TExtended leftover = Max(Abs(r.leftoverMin), Abs(r.leftoverMax));
    // With no negative leftover or offer the extra is at most the smaller
    // of the two: 0 (nothing offered), the offer (which fits: at most L), or
    // L (which the offer exceeds).
    const bool signsPlain = r.leftoverMin >= 0.0f && a.spillMin >= 0.0f && b.spillMin >= 0.0f;
    const TExtended extra = signsPlain ? (offered < leftover ? offered : leftover) : Max(offered, leftover);
    const TExtended newLeftover = (leftover + extra) * kMargin;
    if (!(extra < kLimit && newLeftover < kLimit)) return false;
    const TExtended sold = Max(Abs(r.soldMin), Abs(r.soldMax));
    const TPaperPrices& price = scenario.price[k];
    const TExtended prod = Abs(price.prod), muk = Abs(price.muk);
    const TExtended operands = ((sold + extra) * prod + newLeftover * muk) * kHundredth * kMargin + r.costAbs;
    const TExtended margin = Abs(static_cast<TExtended>(price.prod) - price.muk);
    const TExtended cancelled =
        (r.baseAbs + (extra * margin + newLeftover * ExtendedFromParts(false, 1, -23) * muk) * kHundredth +
         (r.baseMag + extra * (prod + muk + margin) * kHundredth) * ExtendedFromParts(false, 1, -54)) *
        kMargin;
    const TExtended fitted = operands < cancelled ? operands : cancelled;
    // The fixed profits a plan of the box can take: with no negative
    // leftover or offer, `unoffered` only where both offers can be 0 (rule
    // 7: both ranges start at 0), `saturated` only where an offer can exceed
    // the leftover (rules 2, 4, 6: a, b and the unrounded a + b are at most
    // `offered`). An entry's fixed profit that no plan takes may overflow
    // on its own (a paper nobody switches to, bought far beyond its demand
    // at a high sale price) without any plan doing so.
    TExtended fixed = r.fixedAbs;
    if (signsPlain) {
      const bool unofferedTaken = a.spillMin == 0.0f && b.spillMin == 0.0f;
      const bool saturatedTaken = !(offered < static_cast<TExtended>(r.leftoverMin));
      fixed = Max(unofferedTaken ? r.unofferedAbs : TExtended{0}, saturatedTaken ? r.saturatedAbs : TExtended{0});
    }
    const TExtended profit = Max(fitted, fixed) * kMargin;
    figure[k] = profit;
    if (!(profit < kLimit)) return false;
    total += profit;
  }
  return total * kMargin < kLimit;
}

}  // namespace

bool RegionMayOverflow(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box) {
  TExtended figure[kPapers] = {};
  return !ProfitFiguresBelowLimit(scenario, trees, box, figure);
}

// The cube split until every part is shown free of overflow: a part the
// test above cannot clear is halved along the paper with the largest profit
// figure among those whose node can still be halved (where one paper's
// prices come near the single range, the parts that may overflow form a slab
// across its quantities, and halving along it reaches the slab's edge in
// about log2(B) steps per level), and a part of one plan is evaluated as the
// direct loop would. A part cleared holds no plan that overflows. Parts
// are taken lowest x1 first, and those whose x1 all lie at or beyond the
// answer found so far are passed over; where the budget runs out, the
// answer is the lowest x1 of any part not yet cleared.
std::int64_t FirstUnitMayOverflow(const TPreparedScenario& scenario, const TRegionTrees& trees, std::int64_t budget) {
  const TRegionTree& first = trees.paper[0];
  std::int64_t answer = first.Last(first.Root()) + 1;
  std::vector<TRegion> open{TRegion{{first.Root(), trees.paper[1].Root(), trees.paper[2].Root()}}};
  for (std::int64_t tested = 0; !open.empty();) {
    const TRegion box = open.back();
    open.pop_back();
    const std::int64_t x1 = first.First(box.node[0]);
    if (x1 >= answer) continue;
    if (tested++ >= budget) {
      answer = x1;
      for (const TRegion& rest : open) answer = std::min(answer, first.First(rest.node[0]));
      break;
    }
    TExtended figure[kPapers] = {-1, -1, -1};
    if (ProfitFiguresBelowLimit(scenario, trees, box, figure)) continue;
    int k = -1;
    for (int j = 0; j < kPapers; ++j) {
      if (box.node[j].level > 0 && (k < 0 || figure[k] < figure[j])) k = j;
    }
    if (k < 0) {
      const TPlanQuantities x{static_cast<std::int32_t>(box.node[0].index),
                              static_cast<std::int32_t>(box.node[1].index),
                              static_cast<std::int32_t>(box.node[2].index)};
      if (!EvaluatePlanOrOverflow(scenario, x)) answer = x1;
      continue;
    }
    TRegion lower = box, upper = box;
    if (Halves(trees.paper[k], box.node[k], lower.node[k], upper.node[k])) open.push_back(upper);
    open.push_back(lower);
  }
  return answer;
}

}  // namespace gazety
