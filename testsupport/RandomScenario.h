// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Random but seeded scenarios for tests that compare against the engine's
// definitions: prices mostly small multiples of 0.25 (so totals tie often),
// sometimes negative levels or day counts, huge prices or odd shares; and
// the classes of landscape that strain the search's bounds most (flat and
// near-flat prices, tiny and subnormal ones, prices near the overflow
// boundary, tie floods, demand at two extremes), each drawn on top of one.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string_view>

#include "engine/Scenario.h"

namespace gazety::test_support {

inline TScenario RandomScenario(std::mt19937_64& rng, int maxBound) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return pick(0, 99) < percent; };
  TScenario s;
  const int top = pick(0, maxBound);
  const bool negativeLevels = chance(15);
  const bool negativeDays = chance(15);
  const bool hugePrices = chance(12);
  for (TPaperInput& paper : s.paper) {
    for (int i = 0; i < 6; ++i) {
      paper.shtuk[i] = pick(negativeLevels ? -top - 3 : 0, top);
      paper.dnej[i] = chance(20) ? 0 : pick(negativeDays ? -20 : 0, 40);
    }
    if (chance(30)) paper.shtuk[pick(0, 5)] = top;  // reach the bound more often
    float* prices[3] = {&paper.pok, &paper.prod, &paper.muk};
    for (float* price : prices) {
      if (hugePrices && chance(40)) {
        *price = static_cast<float>(pick(-3, 3)) * 1e38f;
      } else if (chance(15)) {
        *price = std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng);
      } else {
        *price = 0.25f * static_cast<float>(pick(-4, 12));
      }
    }
  }
  const int shareKind = pick(0, 3);
  s.share = shareKind == 0 ? 0.0f : shareKind == 1 ? 1.0f : ShareFromPercent(pick(0, 100));
  return s;
}

// A landscape class: what RandomScenarioOf draws on top of RandomScenario.
enum class TScenarioClass {
  Mixed,     // RandomScenario as it is
  Flat,      // papers with purchase, sale and return price equal
  NearFlat,  // the three prices a few ulps apart
  Tiny,      // papers with tiny or subnormal prices, flat or not
  Huge,      // prices up to the overflow boundary
  TieFlood,  // sale price equal to the purchase price
  Extremes,  // demand at two extremes, partial switching
  // One paper's largest profit within a quarter of the single range's end,
  // either side of it: the plans that overflow, if any, fill a slab of its
  // quantities.
  NearOverflow,
  // Every paper flat, demand 0 on most days and one level on the rest,
  // whole-number weights: copies sold and left over are whole, the spills
  // whole but for the share's own rounding, and every total is what the new
  // leftovers round off.
  Noise,
};
inline constexpr std::array<std::pair<TScenarioClass, std::string_view>, 9> kScenarioClasses = {{
    {TScenarioClass::Mixed, "mixed"},
    {TScenarioClass::Flat, "flat"},
    {TScenarioClass::NearFlat, "near-flat"},
    {TScenarioClass::Tiny, "tiny/subnormal"},
    {TScenarioClass::Huge, "huge"},
    {TScenarioClass::TieFlood, "tie flood"},
    {TScenarioClass::Extremes, "two extremes"},
    {TScenarioClass::NearOverflow, "near overflow"},
    {TScenarioClass::Noise, "rounding noise"},
}};

// A tiny price: a subnormal single (any pattern, or one of the smallest
// few), or a normal one just above the subnormal range.
inline float TinyPrice(std::mt19937_64& rng) {
  const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
  if (kind <= 1) return std::bit_cast<float>(std::uniform_int_distribution<std::uint32_t>(1, 0x7fffff)(rng));
  if (kind == 2) return std::bit_cast<float>(std::uniform_int_distribution<std::uint32_t>(1, 64)(rng));
  return std::uniform_real_distribution<float>(1.2e-38f, 1e-30f)(rng);
}

inline TScenario RandomScenarioOf(TScenarioClass kind, std::mt19937_64& rng, int maxBound) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return pick(0, 99) < percent; };
  auto ordinary = [&] { return std::uniform_real_distribution<float>(0.1f, 3.0f)(rng); };
  auto nudge = [&](float v, int ulps) {  // v moved by up to `ulps` units in its last place
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(pick(0, ulps)));
  };
  TScenario s = RandomScenario(rng, maxBound);
  const bool wholeWeights = chance(50);  // day counts adding up to 100: every weight a whole number
  for (TPaperInput& paper : s.paper) {
    if (wholeWeights && kind != TScenarioClass::Mixed) paper.dnej = {3, 17, 37, 29, 12, 2};
    switch (kind) {
      case TScenarioClass::Mixed: break;
      case TScenarioClass::Flat:
        if (chance(80)) paper.pok = paper.prod = paper.muk = ordinary();
        break;
      case TScenarioClass::NearFlat:
        paper.prod = ordinary();
        paper.pok = nudge(paper.prod, 3);
        paper.muk = chance(50) ? paper.prod : nudge(paper.prod, 2);
        break;
      case TScenarioClass::Tiny:
        if (chance(70)) {
          paper.pok = paper.prod = paper.muk = TinyPrice(rng);
          if (chance(25)) paper.muk = TinyPrice(rng);
          if (chance(25)) paper.pok = TinyPrice(rng);
        }
        break;
      case TScenarioClass::Huge: {
        const float scale = chance(50) ? 1e36f : std::uniform_real_distribution<float>(1e30f, 3e36f)(rng);
        if (chance(60)) paper.pok *= scale, paper.prod *= scale, paper.muk *= scale;
        break;
      }
      case TScenarioClass::TieFlood:
        paper.prod = paper.pok = chance(50) ? ordinary() : 0.25f * static_cast<float>(pick(1, 8));
        if (chance(50)) paper.muk = paper.prod * 0.5f;
        break;
      case TScenarioClass::Extremes: {
        const int top = pick(std::min(1, maxBound), maxBound);  // pick(1, 0) would be undefined
        for (int i = 0; i < 6; ++i) paper.shtuk[i] = i < 3 ? pick(0, 1) : top - pick(0, 1);
        paper.pok = paper.prod = paper.muk = chance(70) ? ordinary() : 0.5f;
        break;
      }
      case TScenarioClass::NearOverflow: break;
      case TScenarioClass::Noise: {
        const int top = pick(std::min(1, maxBound), maxBound);
        const int rare = pick(1, 60);
        paper.shtuk = {0, top, top, top, top, top};
        paper.dnej = {100 - rare, rare, 0, 0, 0, 0};
        paper.pok = paper.prod = paper.muk = chance(50) ? 0.25f * static_cast<float>(pick(1, 8)) : ordinary();
        break;
      }
    }
  }
  if (kind == TScenarioClass::NearOverflow) {
    // A paper's profit comes to about prod (1 - pok/prod) x its largest
    // demand level (weights in percent, 0.01 of them): prod is chosen so that
    // this lands between 0.8 and 1.25 times the largest single.
    TPaperInput& paper = s.paper[static_cast<std::size_t>(pick(0, kPapers - 1))];
    int top = 1;
    for (std::int32_t level : paper.shtuk) top = std::max(top, static_cast<int>(level));
    const double u = std::uniform_real_distribution<double>(0.0, 0.5)(rng);
    const double f = std::uniform_real_distribution<double>(0.8, 1.25)(rng);
    const double prod = f * 3.4e38 / (static_cast<double>(top) * (1.0 - u));
    paper.prod = static_cast<float>(std::min(prod, 3.4e38));
    paper.pok = static_cast<float>(static_cast<double>(paper.prod) * u);
    paper.muk =
        static_cast<float>(static_cast<double>(paper.prod) * std::uniform_real_distribution<double>(0.0, 0.3)(rng));
    if (chance(30)) paper.muk = paper.prod;
  }
  if (kind != TScenarioClass::Mixed) {
    const int shares[] = {0, 100, 15, 30, 63, pick(0, 100)};
    s.share = ShareFromPercent(shares[pick(0, 5)]);
  }
  return s;
}

}  // namespace gazety::test_support
