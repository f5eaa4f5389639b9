// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Bounds of the plan search over regions of the plan cube.
//
// A region is a box of plans: for each paper a range of quantities that is
// one node of a binary tree over 0 .. searchBound (node (level, index) holds
// the quantities index * 2^level .. (index + 1) * 2^level - 1 that exist).
// For every node the tree keeps a summary of its table entries (ranges of
// sold copies, leftover and spill, the largest precomputed profits and
// cost, magnitudes, and what the leftovers and spills leave beside the
// coarsest grid a new leftover is rounded to, which bounds that rounding
// where prices cancel); from the summaries of a box's three nodes come
//   RegionPaperBounds  upper bounds of each paper's profit and of the
//                      total in every plan of the box, and
//   RegionMayOverflow  false only when no plan of the box can store a value
//                      beyond the single range (so skipping the box cannot
//                      hide the plan where the direct loop raises).
// A node of level 0 is one quantity, and its summary is exact, so the bound
// of a single row or plan is as tight as the per-entry bound.
//
// Memory: about two summaries per quantity and paper (O(searchBound)).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/search/PlanTables.h"

namespace gazety {

// The bit positions of a single: v is a multiple of 2^LowBit(v) and |v| <
// 2^TopBit(v); zero has no set bit (kNoLowBit, kNoTopBit).
inline constexpr int kNoLowBit = 1 << 20;
inline constexpr int kNoTopBit = -(1 << 20);
int LowBit(float v);
int TopBit(float v);

// What the entries of one node have in common (entries that overflow on
// their own only set `overflows`; the box is then never skipped, and its
// other fields are not used).
struct TRegionSummary {
  float soldMin = 0.0f, soldMax = 0.0f;
  float leftoverMin = 0.0f, leftoverMax = 0.0f;
  float spillMin = 0.0f, spillMax = 0.0f;
  float saturatedMax = 0.0f;  // largest `saturated` (+inf when one is not finite)
  float unofferedMax = 0.0f;  // largest `unoffered` (likewise)
  TExtended costMax = 0;
  // Largest (sold x prod + leftover x muk) x 0.01 + cost as computed in
  // extended, and the largest (|sold| |prod| + |leftover| |muk|) 0.01 + |cost|
  // (the magnitude its rounding errors are measured against).
  TExtended baseMax = 0;
  TExtended baseMag = 0;
  TExtended baseAbs = 0;   // largest |.| of the same computed value
  TExtended fixedAbs = 0;  // largest |saturated|, |unoffered| (inf when not finite)
  // The same for each alone (inf where that one is not finite).
  TExtended saturatedAbs = 0;
  TExtended unofferedAbs = 0;
  TExtended costAbs = 0;
  // baseMax and baseMag converted to double (to nearest), for the bounds'
  // shortcuts in double (numeric/RoundedFormulas.h).
  double baseMaxDouble = 0;
  double baseMagDouble = 0;
  // Every sold, leftover and spill value of the node is a multiple of
  // 2^lowBit and below 2^topBit in magnitude (kNoLowBit, kNoTopBit when
  // all are 0).
  int lowBit = kNoLowBit;
  int topBit = kNoTopBit;
  // Every leftover (spill) value v of the node is q 2^grid + rho for an
  // integer q and an exact double rho in [leftoverResidueLo,
  // leftoverResidueHi] ([spillResidueLo, spillResidueHi]): what is left of
  // it beside the coarsest grid any new leftover is rounded to (the trees'
  // `gridUnit`, see ResidueGrid).
  double leftoverResidueLo = 0, leftoverResidueHi = 0;
  double spillResidueLo = 0, spillResidueHi = 0;
  bool overflows = false;  // some entry overflows on its own
};

struct TRegionNode {
  int level = 0;
  std::int64_t index = 0;
};

class TRegionTree {
 public:
  // Summaries of paper k's entries and of every node above them, their
  // residues beside gridUnit.
  void Build(const TPaperPrices& price, const std::vector<TPaperEntry>& entries, double gridUnit);

  int RootLevel() const { return static_cast<int>(levels_.size()) - 1; }
  TRegionNode Root() const { return TRegionNode{RootLevel(), 0}; }
  const TRegionSummary& Summary(TRegionNode node) const {
    return levels_[static_cast<std::size_t>(node.level)][static_cast<std::size_t>(node.index)];
  }
  // First and last quantity of a node; a node beyond the last quantity is empty.
  std::int64_t First(TRegionNode node) const { return node.index << node.level; }
  std::int64_t Last(TRegionNode node) const {
    const std::int64_t end = (node.index + 1) << node.level;
    return (end < size_ ? end : size_) - 1;
  }
  bool Exists(TRegionNode node) const { return First(node) < size_; }

 private:
  std::int64_t size_ = 0;
  std::vector<std::vector<TRegionSummary>> levels_;  // levels_[0]: one per quantity
};

// The three papers' trees, their residues all beside the same grid.
struct TRegionTrees {
  TRegionTree paper[kPapers];
  double gridUnit = 1;  // 2^ResidueGrid
};

// The exponent of the coarsest grid a new leftover round(L - x) of some
// plan is rounded to: every such value (and the extended L - x it is
// rounded from) lies in a binade whose ulp is at most 2^grid. From the
// largest |leftover| and |spill| of the entries that do not overflow (an
// entry that does is never in a skipped box).
int ResidueGrid(const TPlanTables& tables);

// The three trees over `tables`, beside ResidueGrid(tables).
void BuildRegionTrees(const TPreparedScenario& scenario, const TPlanTables& tables, TRegionTrees& trees);

// The two halves of a node of `tree`; false where the second does not exist.
inline bool Halves(const TRegionTree& tree, TRegionNode node, TRegionNode& lower, TRegionNode& upper) {
  lower = TRegionNode{node.level - 1, node.index * 2};
  upper = TRegionNode{node.level - 1, node.index * 2 + 1};
  return tree.Exists(upper);
}

// A box of plans: one node per paper.
struct TRegion {
  TRegionNode node[kPapers];
};

// An upper bound of the profit a receiving paper with entries summarised by
// r can make when offered any spill a of the node summarised by `a` and b
// of `b` (see PlanRegions.cpp), the residues beside gridUnit = 2^grid.
float RegionReceiverBound(const TPaperPrices& price, const TRegionSummary& r, const TRegionSummary& a,
                          const TRegionSummary& b, double gridUnit);

// Upper bounds of each paper's profit in every plan of the box (its
// RegionReceiverBound), and of their total; need finite inputs and a box for
// which RegionMayOverflow is false.
struct TRegionBounds {
  float profit[kPapers] = {};
  float total = 0.0f;  // round((profit 1 + profit 2) + profit 3), as the plan's total is summed
};
TRegionBounds RegionPaperBounds(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box);

// The same paper by paper, for a caller that may not need all three: the
// box's summaries and what they have in common are looked up once.
class TBoxBounds {
 public:
  TBoxBounds(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box);
  float Paper(int k) const;  // RegionPaperBounds' profit[k]

 private:
  const TPreparedScenario& scenario_;
  const TRegionSummary* summary_[kPapers];
  int lowBit_, topBit_;
  double gridUnit_;
};

bool RegionMayOverflow(const TPreparedScenario& scenario, const TRegionTrees& trees, const TRegion& box);

// The lowest x1 whose unit may hold a plan that overflows: every plan with
// a lower x1 is shown free of overflow (the parts of the cube that
// RegionMayOverflow cannot clear are halved, down to single plans, which are
// evaluated), searchBound + 1 where no plan of the cube overflows. Once
// `budget` parts have been tested, the lowest x1 of the parts not yet
// cleared. Below it every plan's total is finite, and bounds of a part that
// RegionMayOverflow does not clear are bounds of finite profits there (at
// worst infinite, never too low).
std::int64_t FirstUnitMayOverflow(const TPreparedScenario& scenario, const TRegionTrees& trees, std::int64_t budget);

}  // namespace gazety
