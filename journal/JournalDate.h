// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Calendar dates of the sales journal as day numbers: days since
// 1970-01-01 in the proleptic Gregorian calendar, so that dates sort,
// subtract and give their weekday as plain integers. ISO 8601 text
// (YYYY-MM-DD, years 0001 to 9999) in and out.
//
//   DayFromIso("2026-12-14") -> 20801     IsoFromDay(20801) -> "2026-12-14"
//   WeekdayOf(20801) -> 1 (Monday)        DayFromIso("2026-02-30") -> nothing
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gazety {

using TJournalDay = std::int32_t;

constexpr bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to y-m-d (a valid date).
constexpr TJournalDay DayFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct TCivilDate {
  int year = 1970, month = 1, day = 1;
};

constexpr TCivilDate CivilFromDay(TJournalDay z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Monday = 1 .. Sunday = 7 (1970-01-01 was a Thursday).
constexpr int WeekdayOf(TJournalDay day) {
  const int r = (day + 3) % 7;
  return (r < 0 ? r + 7 : r) + 1;
}

static_assert(DayFromCivil(1970, 1, 1) == 0 && WeekdayOf(0) == 4);
static_assert(DayFromCivil(2026, 12, 14) == 20801 && WeekdayOf(20801) == 1);
static_assert(CivilFromDay(20801).year == 2026 && CivilFromDay(20801).month == 12 && CivilFromDay(20801).day == 14);

// Exactly ten characters YYYY-MM-DD naming a real date; nothing otherwise.
inline std::optional<TJournalDay> DayFromIso(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int part[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < lengths[p]; ++i) {
      const char c = text[static_cast<std::size_t>(starts[p] + i)];
      if (c < '0' || c > '9') return std::nullopt;
      part[p] = part[p] * 10 + (c - '0');
    }
  }
  if (part[0] < 1 || part[1] < 1 || part[1] > 12 || part[2] < 1 || part[2] > DaysInMonth(part[0], part[1])) {
    return std::nullopt;
  }
  return DayFromCivil(part[0], part[1], part[2]);
}

inline std::string IsoFromDay(TJournalDay day) {
  const TCivilDate c = CivilFromDay(day);
  std::string text(10, '-');
  const auto put = [&](int value, int at, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
      text[static_cast<std::size_t>(at + i)] = static_cast<char>('0' + value % 10);
  };
  put(c.year, 0, 4);
  put(c.month, 5, 2);
  put(c.day, 8, 2);
  return text;
}

}  // namespace gazety
