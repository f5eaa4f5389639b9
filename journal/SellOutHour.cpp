// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/SellOutHour.h"

#include <algorithm>

#include "journal/SalesJournal.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

// Signs, spaces and empty text all fail, so a caller that passes this check can convert without
// meeting a stray character.
bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Folds a digit string of any length. The caller must check the characters with Digits and bound
// the length first, since overflow is not caught here; ParseArrivals passes up to six digits.
int TwoDigits(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// The result is a view into the caller's text. A '\r' is dropped only at the back, which lets
// lines ending in "\r\n" parse.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<TDayMinute> MinuteFromClock(std::string_view text, bool endOfDay) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view hour = text.substr(0, colon);
  std::string_view minute = text.substr(colon + 1);
  if (const auto second = minute.find(':'); second != std::string_view::npos) {
    const std::string_view seconds = minute.substr(second + 1);
    // Seconds are checked, then dropped: "7:05:59" gives 425, while "7:05:60" is refused.
    if (seconds.size() != 2 || !Digits(seconds) || TwoDigits(seconds) > 59) return std::nullopt;
    minute = minute.substr(0, second);
  }
  if (hour.empty() || hour.size() > 2 || !Digits(hour) || minute.size() != 2 || !Digits(minute)) return std::nullopt;
  const int h = TwoDigits(hour), m = TwoDigits(minute);
  if (m > 59) return std::nullopt;
  // The size test demands that nothing follows the minutes, so "24:00" closes the day but
  // "24:00:00" falls through and is refused.
  if (h == 24 && m == 0 && endOfDay && text.size() == colon + 3) return 24 * 60;
  if (h > 23) return std::nullopt;
  return h * 60 + m;
}

// Needs a minute that is not negative and has at most two hour digits; kNoSellOutTime would not
// give a clock time.
std::string ClockFromMinute(TDayMinute minute) {
  const int h = minute / 60, m = minute % 60;
  std::string text;
  text.push_back(static_cast<char>('0' + h / 10));
  text.push_back(static_cast<char>('0' + h % 10));
  text.push_back(':');
  text.push_back(static_cast<char>('0' + m / 10));
  text.push_back(static_cast<char>('0' + m % 10));
  return text;
}

std::string ParseOpeningHours(std::string_view text, TOpeningHours& hours) {
  const auto dash = text.find('-');
  std::string expected(1, '\'');
  expected.append(text).append("' is not opening hours HH:MM-HH:MM");
  if (dash == std::string_view::npos) return expected;
  const std::optional<TDayMinute> open = MinuteFromClock(Trim(text.substr(0, dash)));
  const std::optional<TDayMinute> close = MinuteFromClock(Trim(text.substr(dash + 1)), true);
  if (!open || !close) return expected;
  if (*open >= *close) return "the opening hours " + std::string(text) + " close before they open";
  // Work on a copy, so that a refused text leaves the caller's hours as they were.
  TOpeningHours read = hours;
  read.open = *open;
  read.close = *close;
  // A profile already set must still fit the new hours, otherwise ArrivedBy would match weights to
  // the wrong hours.
  if (!read.arrivals.empty() && static_cast<int>(read.arrivals.size()) != OpeningHourCount(read)) {
    return "the arrival profile names " + IntegerToText(static_cast<std::int32_t>(read.arrivals.size())) +
           " hours, the opening hours " + std::string(text) + " have " + IntegerToText(OpeningHourCount(read));
  }
  hours = read;
  return "";
}

std::string OpeningHoursText(const TOpeningHours& hours) {
  return ClockFromMinute(hours.open) + "-" + ClockFromMinute(hours.close);
}

// A part hour counts as one: 07:00-19:30 is 750 minutes, and 809 / 60 gives 13.
int OpeningHourCount(const TOpeningHours& hours) { return (hours.close - hours.open + 59) / 60; }

// The opening hours must be set before this call, because the number of weights is checked against
// them.
std::string ParseArrivals(std::string_view text, TOpeningHours& hours) {
  std::vector<std::int32_t> weights;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with('#')) continue;
    while (!line.empty()) {
      const auto at = line.find_first_of(",; \t");
      const std::string_view cell = line.substr(0, at);
      line.remove_prefix(at == std::string_view::npos ? line.size() : at + 1);
      // Neighbouring separators leave empty cells, so "1, 2" reads as two weights.
      if (cell.empty()) continue;
      // The length is tested before the conversion, which keeps TwoDigits within int.
      if (!Digits(cell) || cell.size() > 6 || TwoDigits(cell) > kArrivalWeightLimit) {
        std::string reason = "arrival weight '";
        reason.append(cell.substr(0, 20)).append("' is not a whole number from 0 to ");
        return reason + IntegerToText(kArrivalWeightLimit);
      }
      weights.push_back(TwoDigits(cell));
      if (weights.size() > 24) return "more than 24 arrival weights";
    }
  }
  // Also true for an empty list, so blank or comment-only text is refused here.
  if (std::all_of(weights.begin(), weights.end(), [](std::int32_t w) { return w == 0; })) {
    return "the arrival profile has no weight above 0";
  }
  if (static_cast<int>(weights.size()) != OpeningHourCount(hours)) {
    return "the arrival profile names " + IntegerToText(static_cast<std::int32_t>(weights.size())) +
           " hours, the opening hours " + OpeningHoursText(hours) + " have " + IntegerToText(OpeningHourCount(hours));
  }
  hours.arrivals = std::move(weights);
  return "";
}

bool WithinHours(const TOpeningHours& hours, TDayMinute minute) {
  return minute >= hours.open && minute <= hours.close;
}

TArrivedShare ArrivedBy(const TOpeningHours& hours, TDayMinute minute) {
  // Half-minutes from the opening to the middle of `minute`, at most the day.
  const std::int64_t length = 2 * static_cast<std::int64_t>(hours.close - hours.open);
  // Before the opening this gives 0; at the closing minute the extra half-minute is cut off and
  // the share is exactly 1.
  const std::int64_t t = std::clamp<std::int64_t>(2 * static_cast<std::int64_t>(minute - hours.open) + 1, 0, length);
  if (hours.arrivals.empty()) return {t, length};
  // At closing, t / 120 can be one past the last hour (1440 / 120 = 12 with 12 weights), hence the
  // cap.
  const std::int64_t hour = std::min<std::int64_t>(t / 120, static_cast<std::int64_t>(hours.arrivals.size()) - 1);
  const std::int64_t hourLength = std::min<std::int64_t>(120, length - 120 * hour);  // in half-minutes
  std::int64_t before = 0, total = 0;
  for (std::size_t h = 0; h < hours.arrivals.size(); ++h) {
    total += hours.arrivals[h];
    if (static_cast<std::int64_t>(h) < hour) before += hours.arrivals[h];
  }
  const std::int64_t into = std::min(t - 120 * hour, hourLength);
  // Both parts are scaled by hourLength to stay whole. With weights 1 and 3 over 07:00-09:00,
  // 08:30 gives t = 181 and into = 61, so (1 * 120 + 3 * 61) / (4 * 120) = 303 / 480.
  return {before * hourLength + hours.arrivals[static_cast<std::size_t>(hour)] * into, total * hourLength};
}

std::optional<std::int32_t> DemandFromSellOut(const TOpeningHours& hours, std::int32_t copies, TDayMinute minute) {
  if (copies <= 1) return copies;
  const TArrivedShare share = ArrivedBy(hours, minute);
  // Besides carrying no information, a zero share would divide by zero below.
  if (share.numerator <= 0) return std::nullopt;
  // (copies - 1) x (1 - F) / F, rounded half up: floor((2 (q - 1) (b - a) + a) / 2a).
  const std::int64_t a = share.numerator, b = share.denominator;
  // Ten copies gone at 12:00 on an even 07:00-19:00 day: a = 601, b = 1440, (2 * 9 * 839 + 601) /
  // 1202 = 13, so the demand is 23.
  const std::int64_t extra = (2 * static_cast<std::int64_t>(copies - 1) * (b - a) + a) / (2 * a);
  // The cap is applied in 64 bits, before narrowing, because a tiny share can make the estimate
  // huge.
  return static_cast<std::int32_t>(std::min<std::int64_t>(copies + extra, kJournalCountLimit));
}

}  // namespace gazety
