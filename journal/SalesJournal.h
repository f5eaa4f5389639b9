// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal: one row per day, per paper the copies bought and the
// copies handed back unsold (and, on a sell-out, the minute it happened,
// when the seller noted it). Sold = bought - handed back; a day on which
// nothing was handed back is a sell-out (demand was at least what was
// bought); a paper not stocked that day has no observation. A day whose
// copies handed back are not known yet (the day is not over, or they are
// not counted) is open: bought is known, returned is not. An open day is
// kept and written as it is but shows nothing about demand, so it is no
// observation and no day against a plan until it is closed. A day with no
// copies bought is kept as well and shows nothing either.
//
// Data flow: JournalCsv reads and writes it as text, JournalFile as a file;
// JournalFilter picks the days a table is made from, DemandEstimate turns a
// paper's days into a demand distribution, LevelReduction into the window's
// six levels, JournalReview holds the days against a plan.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Scenario.h"
#include "journal/JournalDate.h"
#include "journal/SellOutHour.h"

namespace gazety {

// One paper on one day, when it was stocked.
struct TPaperDay {
  std::int32_t bought = 0;
  std::int32_t returned = 0;  // 0 <= returned <= bought; 0 while open
  bool open = false;          // returned not known yet
  // The minute of the day the last copy went (journal/SellOutHour.h), on a
  // closed sell-out of at least one copy; kNoSellOutTime when not noted.
  TDayMinute soldOutAt = kNoSellOutTime;
  std::int32_t Sold() const { return bought - returned; }
  bool SoldOut() const { return !open && returned == 0; }
  bool SoldOutTimed() const { return soldOutAt != kNoSellOutTime; }
  // The day shows something about demand: it is closed and copies were
  // bought (a day with none bought shows nothing).
  bool Observed() const { return !open && bought > 0; }
  friend bool operator==(const TPaperDay&, const TPaperDay&) = default;
};

struct TJournalRow {
  TJournalDay date = 0;
  std::array<std::optional<TPaperDay>, kPapers> paper{};  // empty: not stocked
  friend bool operator==(const TJournalRow&, const TJournalRow&) = default;
};

// Rows in ascending date order, each date at most once.
struct TSalesJournal {
  std::vector<TJournalRow> rows;
  friend bool operator==(const TSalesJournal&, const TSalesJournal&) = default;
};

// The largest count a journal cell may hold (nine digits).
inline constexpr std::int32_t kJournalCountLimit = 999'999'999;

}  // namespace gazety
