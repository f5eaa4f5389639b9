// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The input of one calculation and its preparation for the plan search.
//
// Data flow: the Calculate command fills a `TScenario` from the field texts;
// `PrepareDemand` turns each paper's day counts into percentage weights and
// finds `searchBound`, the largest quantity the search tries for every paper.
// Everything here is a plain value owned by the caller for one calculation.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/Extended.h"

namespace gazety {

inline constexpr int kPapers = 3;
inline constexpr int kLevels = 6;

// One paper as entered.
struct TPaperInput {
  float pok = 0.0f;                           // purchase price per copy
  float prod = 0.0f;                          // sale price per copy sold
  float muk = 0.0f;                           // price received per unsold copy returned
  std::array<std::int32_t, kLevels> shtuk{};  // demand levels (copies asked for on a day)
  std::array<std::int32_t, kLevels> dnej{};   // days on which each level was observed
};

struct TScenario {
  std::array<TPaperInput, kPapers> paper{};
  float share = 0.0f;  // fraction of buyers who switch papers when theirs is sold out
};

// One paper after preparation.
struct TDemandTable {
  std::array<std::int32_t, kLevels> shtuk{};  // the demand levels, unchanged
  std::array<float, kLevels> weight{};        // percentage weights (sum ~ 100)
  std::int32_t maxShtuk = 0;                  // largest level, never below 0
};

struct TPaperPrices {
  float pok = 0.0f;
  float prod = 0.0f;
  float muk = 0.0f;
};

struct TPreparedScenario {
  std::array<TDemandTable, kPapers> demand{};
  std::array<TPaperPrices, kPapers> price{};
  float share = 0.0f;
  std::int32_t searchBound = 0;  // every quantity runs from 0 to this bound
};

// The share from the window's percentage: percent x 0.01 in extended
// precision, rounded to single (raises EOverflow beyond the single range).
//   ShareFromPercent(30)  -> 0.300000011920928955078125f
//   ShareFromPercent(100) -> 1.0f
float ShareFromPercent(TExtended percent);

// True when 0.0 <= share <= 1.0 (both ends valid, -0 valid).
bool ShareInRange(float share);

// Weights, maxShtuk and searchBound, papers in order 1, 2, 3. A paper whose
// day counts add up to 0 raises EZeroDivide when that paper is prepared.
TPreparedScenario PrepareDemand(const TScenario& scenario);

}  // namespace gazety
