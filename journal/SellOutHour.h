// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The minute the last copy went, and what it says about demand.
//
// The seller's day: the opening hours (07:00-19:00 unless set) and an
// optional arrival profile, whole-number weights for each hour of the day
// from the opening (the last hour may be shorter): the share of the day's
// buyers who come in that hour, spread evenly over its minutes. No profile
// is the even day, every opening minute alike.
//
// What the estimate assumes: a paper's buyers come one by one, each at a
// time drawn from the profile independently of the others, at a rate for
// the day that is unknown and differs from day to day (Poisson arrivals on
// the profile's clock). Then, with F(t) the share of a day's buyers come by
// t, q copies gone by the sell-out minute tau say that the day's rate was
// about (q - 1) / F(tau) buyers (the unbiased estimate from the q-th
// arrival; q / F(tau) leans high by q / (q - 1)), and the buyers still to
// come after tau were as many as that rate leaves for the rest of the day:
//
//   demand ~ q + (q - 1) x (1 - F(tau)) / F(tau),
//
// the expected demand given the sell-out minute. The minute is read at its
// middle (the last copy went during it), so a sell-out at the opening
// minute has F > 0. A minute at which the profile says nobody had come yet
// (F = 0) tells nothing: the day stays a plain sell-out. Everything is
// whole-number arithmetic (F is a fraction of integers), rounded half up,
// so the same journal gives the same demand on every machine.
//
// Data flow: JournalCsv reads and checks the minutes against the hours;
// JournalDemand turns a timed sell-out into an observation of this demand
// (DemandEstimate) instead of a censored one; SwitchingShare uses what the
// sell-out left unserved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gazety {

// A minute of the day, 0 (00:00) .. 1440 (24:00, only as a closing time).
using TDayMinute = std::int32_t;
inline constexpr TDayMinute kNoSellOutTime = -1;

// The most hours a profile names, and the largest weight of one.
inline constexpr int kArrivalWeightLimit = 100000;

struct TOpeningHours {
  TDayMinute open = 7 * 60;
  TDayMinute close = 19 * 60;
  std::vector<std::int32_t> arrivals;  // weights per hour from the opening; empty: the even day
  friend bool operator==(const TOpeningHours&, const TOpeningHours&) = default;
};

// "HH:MM" (or "H:MM"; a spreadsheet's "HH:MM:SS" is read to the minute);
// 00:00 .. 23:59, and 24:00 where `endOfDay`.
std::optional<TDayMinute> MinuteFromClock(std::string_view text, bool endOfDay = false);
std::string ClockFromMinute(TDayMinute minute);  // "07:05"

// "07:00-19:00": the opening before the closing. Empty on success, else the reason.
std::string ParseOpeningHours(std::string_view text, TOpeningHours& hours);
std::string OpeningHoursText(const TOpeningHours& hours);  // "07:00-19:00"

// The hours of the day from the opening: ceil((close - open) / 60).
int OpeningHourCount(const TOpeningHours& hours);

// Whole-number weights, one per opening hour, separated by ',', ';' or
// spaces ("1 2 4 4 3 2 2 2 3 3 2 1"), none negative, not all 0; a line
// starting with '#' is a comment. Empty on success, else the reason.
std::string ParseArrivals(std::string_view text, TOpeningHours& hours);

// Whether `minute` lies within the opening hours (both ends included).
bool WithinHours(const TOpeningHours& hours, TDayMinute minute);

// The share of the day's buyers come by the middle of `minute`, as
// numerator / denominator (0 <= numerator <= denominator, denominator > 0).
struct TArrivedShare {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
};
TArrivedShare ArrivedBy(const TOpeningHours& hours, TDayMinute minute);

// The day's demand a sell-out of `copies` at `minute` stands for (above);
// nothing when the profile says nobody had come by then. At most
// kJournalCountLimit.
std::optional<std::int32_t> DemandFromSellOut(const TOpeningHours& hours, std::int32_t copies, TDayMinute minute);

}  // namespace gazety
