// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A reference for the journal's demand estimate, written apart from it:
// Efron's redistribution to the right in exact fractions. Every day starts
// with mass 1/n; the days are lined up by value, a sell-out of v just
// before the sales of v; going left to right, each sell-out hands its mass
// in equal parts to every day to its right, and keeps it where none is
// left (the completion). Small journals only (the fractions are 64-bit).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace gazety::model {

struct TFraction {
  std::int64_t num = 0, den = 1;
};

TFraction Add(TFraction a, TFraction b);
TFraction Divide(TFraction a, std::int64_t n);
double ToDouble(TFraction a);

struct TModelDay {
  std::int32_t sold = 0;
  bool soldOut = false;
};

// Demand value -> its mass (values with mass 0 left out).
std::map<std::int32_t, TFraction> RedistributeToTheRight(const std::vector<TModelDay>& days);

}  // namespace gazety::model
