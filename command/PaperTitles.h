// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The papers' own names, which a seller may change: the window's three
// paper captions (gazeta_1 to gazeta_3), kept in scenario documents and in
// every field set beside the edit fields, and used by every text that names
// a paper (the window's insight and order, the CLI's explanation).
//
// Start-up: the window's captions (words/PaperNames.h). A document names
// only the papers renamed, as gazeta_K=NAME lines after the 46 input
// fields, so a document of the start-up names is what it always was and
// reads back with them.
//
//   PaperTitleField(2)               -> "gazeta_2"
//   PaperTitleIndex("gazeta_3")      -> 2          PaperTitleIndex("pok1") -> -1
//   PaperTitleProblem("Коммерсант")  -> None       PaperTitleProblem("  ") -> PaperNameBlank
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command/FieldSet.h"
#include "words/ScenarioReason.h"
#include "engine/Scenario.h"
#include "words/PaperNames.h"

namespace gazety {

// The field names of the papers' names, paper 1 first.
inline constexpr std::array<std::string_view, kPapers> kPaperTitleFields = {"gazeta_1", "gazeta_2", "gazeta_3"};
static_assert(kPaperTitleFields.size() == kPaperNames.size());

// The longest name a paper may have, in characters.
inline constexpr std::size_t kPaperTitleLimit = 32;

// Paper k's (1 to kPapers) field name.
constexpr std::string_view PaperTitleField(int paper) { return kPaperTitleFields[static_cast<std::size_t>(paper - 1)]; }

// The index 0.. of the paper named by field `name`, or -1.
constexpr int PaperTitleIndex(std::string_view name) {
  for (std::size_t k = 0; k < kPaperTitleFields.size(); ++k) {
    if (kPaperTitleFields[k] == name) return static_cast<int>(k);
  }
  return -1;
}

// Why `text` cannot be a paper's name (None: it can): it needs a character
// other than a space, at most kPaperTitleLimit characters of valid UTF-8,
// and no control character (a name stands on one line of every text).
TScenarioReason PaperTitleProblem(std::string_view text);

// The papers' names as `fields` holds them, paper 1 first.
std::vector<std::string> PaperTitlesOf(const TFieldSet& fields);

}  // namespace gazety
