// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// How many random cases a test draws: `n`, or 1/D of them where the
// environment sets GAZETY_RANDOM_CASES_DIVISOR=D (1 to 100). `make sanitize`
// sets 4: the same classes and paths on fewer seeds, as the sanitizers make
// each case some ten times dearer.
//
//   RandomCases(400)  400, or 100 under GAZETY_RANDOM_CASES_DIVISOR=4
//   RandomCases(3)    3, or 1 (never fewer than one case)
#pragma once

#include <algorithm>
#include <cstdlib>

namespace gazety::test_support {

inline int RandomCases(int n) {
  const char* text = std::getenv("GAZETY_RANDOM_CASES_DIVISOR");
  int divisor = 0;
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || divisor > 100) return n;
    divisor = divisor * 10 + (*c - '0');
  }
  return divisor >= 1 && divisor <= 100 ? std::max(1, n / divisor) : n;
}

}  // namespace gazety::test_support
