// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Constants of the fast plan search that its parts share: how often long
// loops look at the stop request, and up to which bound per-paper tables
// are built.
#pragma once

#include <cstdint>

namespace gazety {

// How often long loops look at the stop request (and a long row hands its
// kept plans over). Each is a power of two, small enough that the loop
// answers a stop well within 50 ms even where every step is an EvaluatePlan.
inline constexpr std::int64_t kPlansPerStopCheck = 1 << 12;    // plans in a row
inline constexpr std::int64_t kEntriesPerStopCheck = 1 << 10;  // table entries
inline constexpr std::int64_t kRegionsPerStopCheck = 1 << 8;   // regions bounded (each at most a chunk of plans)

// True on every `interval`-th step i (0-based) of a loop.
inline constexpr bool StopCheckDue(std::int64_t i, std::int64_t interval) { return (i + 1) % interval == 0; }

// Plans of one row are searched, and bounded, in chunks of at most
// 2^level consecutive x3 (the leaves of the region search). In visiting
// order the running best starts low, so a chunk's bound rarely skips more
// than its row's did and costs as much as many plans: chunks of 128. The
// best-first search has its incumbent near the answer from the start, and
// small chunks let it skip most of a row: chunks of 16 (on flat landscapes,
// where little can be skipped, they cost about three times as many bounds).
inline constexpr int kOrderedChunkLevel = 7;
inline constexpr int kBestFirstChunkLevel = 4;

// A chunk's bound (below its row's) pays where it skips the chunk often
// enough; on landscapes of rounding noise it rarely does, and the bounds
// cost about as much as the plans. So does a row's, within the bound of a
// box of rows, where its chunks are bounded themselves (it pays sooner: a
// row is eight chunks). A walk counts the bounds of rows and of their parts
// and what they skip: once kChunkTrial of a kind are counted and fewer than
// 1 in kChunkPayRatio (kRowPayRatio for rows) skipped, only every
// kChunkProbe-th is bounded (so the counts keep following the landscape),
// and the counts are halved each time kChunkWindow bounds are reached.
inline constexpr std::int64_t kChunkTrial = 512;
inline constexpr std::int64_t kChunkPayRatio = 4;
inline constexpr std::int64_t kRowPayRatio = 16;
inline constexpr std::int64_t kChunkProbe = 8;
inline constexpr std::int64_t kChunkWindow = 4096;
// The row kernel's early drop pays while at least 1 in kDropPayRatio of
// the plans it takes fail its first test (the same tally, counted in plans).
inline constexpr std::int64_t kDropPayRatio = 2;
// Where it does not pay, every kDropProbe-th chunk is taken with it all the
// same (each such chunk costs about a third more than plain totals).
inline constexpr std::int64_t kDropProbe = 64;

// The best-first search splits a region to find the parts its bounds can
// skip. Where neither half of a region can be skipped, its bounds tell
// little (flat landscapes, where every total is rounding noise, and the few
// regions around the best), and bounding each half again down to chunks
// costs several times what evaluating its plans does: a region of at most
// this many plans is then evaluated row by row instead, unless the split
// brought the higher half's bound down (a landscape with slopes, where
// splitting on skips most of it: the start-up prices with demand levels
// 0, B/5, .., B took half as long again at B = 5000 without that test).
inline constexpr std::int64_t kBestFirstFlatPlans = std::int64_t{1} << 12;

// Where the bounds skip little, the best-first search evaluates nearly
// every plan and pays for its bounds besides; the visiting-order walk, which
// bounds far fewer regions, is then the faster way through. A best-first
// search of a cube of at least kBestFirstBudgetMinPlans plans gives up once
// it has done the work of evaluating 1/kBestFirstBudgetShare of them
// (plans evaluated, and the bounds of the regions it split, each counted as
// a few plans), and the visiting-order walk takes over: at most that share
// more work where pruning stops paying, nothing where it pays (a search that
// skips most of the cube stays well under it).
inline constexpr std::int64_t kBestFirstBudgetMinPlans = std::int64_t{1} << 24;
inline constexpr std::int64_t kBestFirstBudgetShare = 8;
// The landscapes where the search pays have skipped a good part of the
// plans it has evaluated long before the budget (at B = 300 three to a
// hundred times as many, the scaled flat family at B = 1000 nine tenths);
// where it has skipped less than 1/kBestFirstCheckRatio of them once the
// work reaches 1/kBestFirstCheckShare of the cube (landscapes of rounding
// noise: flat prices, fractional spills, below a tenth), it gives up there
// instead of spending the whole budget first.
inline constexpr std::int64_t kBestFirstCheckShare = 64;
inline constexpr std::int64_t kBestFirstCheckRatio = 4;
// Where it has skipped at least that but less than 1/kBestFirstCutRatio of
// them, it gets half the budget: at B = 1000 such searches that pay ended
// within a third of the full budget (flat prices with demand at three
// levels or a tail: 26 to 48 of 125 million plans' work), and those that
// do not gave up only at its end (flat prices, a different one per paper,
// with demand in a tail: about 125 million plans' work thrown away).
inline constexpr std::int64_t kBestFirstCutRatio = 2;

// How many parts of the cube the overflow test may halve and test before
// it gives up (and a latest-only search then walks in visiting order, as
// for a cube where some plan overflows): a few milliseconds' work, enough to
// find the edge of the part that may overflow where one paper's prices come
// near the single range.
constexpr std::int64_t OverflowTestBudget(std::int64_t bound) {
  const std::int64_t budget = 4096 + 16 * (bound + 1);
  return budget < (std::int64_t{1} << 20) ? budget : std::int64_t{1} << 20;
}

// Largest searchBound that gets per-paper tables (about 48 bytes per
// quantity and paper, and as much again for the region bounds); above it
// every plan goes through EvaluatePlan. Such a search cannot finish in any
// useful time anyway; it only has to stop.
inline constexpr std::int32_t kTableBoundLimit = 1 << 20;

}  // namespace gazety
