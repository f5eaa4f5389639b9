// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/PaperTitles.h"

#include <algorithm>

#include "numeric/Utf8.h"

namespace gazety {

// Judges a proposed paper title and collects the titles a field set holds. Encoding is tested
// before length, because counting characters needs valid UTF-8.
static_assert(kPaperTitleLimit == 32, "the reasons of words/ScenarioReason.cpp name the limit");

TScenarioReason PaperTitleProblem(std::string_view text) {
  if (!IsValidUtf8(text)) return TScenarioReason::NotUtf8;
  // Also true of an empty text, which is thus refused as blank.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) return TScenarioReason::PaperNameBlank;
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return TScenarioReason::PaperNameControl;
  std::size_t characters = 0;
  // Steps over one whole sequence at a time: 32 Cyrillic letters take 64 bytes but count as 32,
  // just within the limit.
  for (std::string_view rest = text; !rest.empty(); ++characters) rest.remove_prefix(Utf8SequenceLength(rest));
  return characters > kPaperTitleLimit ? TScenarioReason::PaperNameTooLong : TScenarioReason::None;
}

std::vector<std::string> PaperTitlesOf(const TFieldSet& fields) {
  std::vector<std::string> names;
  for (std::string_view field : kPaperTitleFields) names.push_back(fields.Text(field));
  return names;
}

}  // namespace gazety
