// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// How a presenter's labels stay in step with a table of facts (a paper's
// facts in PlanInsight.h, the day's figures in DayByDay.h): the facts keep
// their key, kind and member here in insight/; each language keeps its own
// table of labels where its words are made (English in cli/, Russian in
// words/), one row per fact, in the facts' order, each row naming its fact by
// the fact's JSON key. `LabelsFollow` checks that at compile time, so a fact
// added, removed or moved without its labels does not build.
//
//   inline constexpr TFactLabel kLabels[] = {{"quantity", "bought"}, ...};
//   static_assert(LabelsFollow(kLabels, kPaperFacts));
//   LabelOf(kLabels, "quantity")  -> "bought" (a key without a row does not compile)
#pragma once

#include <cstddef>
#include <string_view>

namespace gazety {

struct TFactLabel {
  std::string_view key;         // the fact's JSON key
  std::string_view text;        // what the presenter calls it
  std::string_view after = {};  // written after the value where the presenter needs it ("" otherwise)
};

// The labels cover every fact, once each, in the facts' order, and no two
// read the same.
template <std::size_t N, class Fact, std::size_t M>
constexpr bool LabelsFollow(const TFactLabel (&labels)[N], const Fact (&facts)[M]) {
  if (N != M) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (labels[i].key != facts[i].jsonKey || labels[i].text.empty()) return false;
    for (std::size_t j = i + 1; j < N; ++j) {
      if (labels[i].text == labels[j].text) return false;
    }
  }
  return true;
}

// The row of the fact with this key, found while compiling.
template <std::size_t N>
consteval const TFactLabel& LabelOf(const TFactLabel (&labels)[N], std::string_view key) {
  for (const TFactLabel& label : labels) {
    if (label.key == key) return label;
  }
  throw "no label for this key";  // not a constant expression: the call does not compile
}

}  // namespace gazety
