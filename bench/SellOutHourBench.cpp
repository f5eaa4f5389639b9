// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the sell-out minute is worth: a simulation of buyers arriving over
// the day.
//
// Each random true table (six levels per paper, random prices) is sold for
// a year of days. A day's demand per paper is drawn from its table; each
// buyer comes at a time drawn from a known arrival profile (a morning and
// an evening rush over 07:00-19:00); the buyers of all three papers are
// served in the order they come, one copy each, and a buyer who finds the
// paper gone takes one of the two others at random with the true switching
// share (if it still has copies then). The seller orders around a habit
// below the mean demand (0.55..0.95 of it for the first paper, 0.6..1.3
// for the others, +-20 % a day), so most journals sell out on most days,
// often early. The journal notes bought, handed back and the minute of
// each sell-out.
//
// Four plans, each valued on the true table with the true share
// (EvaluatePlan), as shortfall from the best expected profit: from the
// journal read with its minutes (and the profile), from the same journal
// without the minutes (sell-outs censored), from the days' true demands
// (full information: every day's own buyers counted), and the true table.
// The switching share estimated from the journal is checked against the
// true one: how often its interval holds it, and its mean error.
// Last: the time to read a 3,650-day journal with minutes and fill the
// demand fields.
//
//   gazety_sellout_bench [--tables=N] [--days=N] [--no-switching]
// Exit 1 when the plan with minutes falls short by more than half of the
// plan without them or by more than 2 points beyond full information, or
// the read takes 50 ms or more.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "command/JournalFields.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "journal/JournalCsv.h"
#include "journal/JournalDemand.h"
#include "journal/SwitchingShare.h"
#include "JournalSimulation.h"

namespace {

using namespace gazety;
using namespace gazety::journal_bench;
using Clock = std::chrono::steady_clock;

// The known arrival profile: weights for the twelve hours from 07:00.
const std::vector<std::int32_t> kProfile = {6, 8, 5, 3, 3, 4, 4, 3, 3, 5, 6, 3};

// A buyer's arrival, in minutes after 07:00, by the profile.
double ArrivalMinute(std::mt19937& random) {
  std::int32_t total = 0;
  for (std::int32_t w : kProfile) total += w;
  std::int32_t pick = static_cast<std::int32_t>(random() % static_cast<unsigned>(total));
  std::size_t hour = 0;
  while (pick >= kProfile[hour]) pick -= kProfile[hour++];
  return 60.0 * static_cast<double>(hour) + 60.0 * std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

struct TSimulated {
  TSalesJournal journal;                               // with the minutes
  std::array<std::vector<std::int32_t>, kPapers> own;  // each day's true demand per paper
};

TSimulated Simulate(const TScenario& truth, std::mt19937& random, int days) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::array<double, kPapers> habit{};
  for (int k = 0; k < kPapers; ++k) {
    const double factor = k == 0 ? 0.55 + 0.4 * unit(random) : 0.6 + 0.7 * unit(random);
    habit[static_cast<std::size_t>(k)] = MeanDemand(truth.paper[static_cast<std::size_t>(k)]) * factor;
  }
  const double share = static_cast<double>(truth.share);
  TSimulated out;
  for (int d = 0; d < days; ++d) {
    struct TBuyer {
      double minute;
      int paper;
    };
    std::vector<TBuyer> buyers;
    std::array<std::int32_t, kPapers> bought{}, left{};
    std::array<double, kPapers> lastSale{};
    for (int k = 0; k < kPapers; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      bought[i] = DayOrder(habit[i], random);
      left[i] = bought[i];
      const std::int32_t demand = DrawDemand(truth.paper[i], random);
      out.own[i].push_back(demand);
      for (std::int32_t b = 0; b < demand; ++b) buyers.push_back({ArrivalMinute(random), k});
    }
    std::sort(buyers.begin(), buyers.end(), [](const TBuyer& a, const TBuyer& b) { return a.minute < b.minute; });
    for (const TBuyer& buyer : buyers) {
      int k = buyer.paper;
      if (left[static_cast<std::size_t>(k)] == 0) {
        if (unit(random) >= share) continue;
        k = (k + 1 + static_cast<int>(random() % 2)) % kPapers;
        if (left[static_cast<std::size_t>(k)] == 0) continue;
      }
      --left[static_cast<std::size_t>(k)];
      lastSale[static_cast<std::size_t>(k)] = buyer.minute;
    }
    TJournalRow row{20000 + d, {}};
    for (int k = 0; k < kPapers; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      TPaperDay day{bought[i], left[i]};
      if (left[i] == 0) day.soldOutAt = 7 * 60 + static_cast<TDayMinute>(lastSale[i]);
      row.paper[i] = day;
    }
    out.journal.rows.push_back(row);
  }
  return out;
}

TSalesJournal WithoutMinutes(TSalesJournal journal) {
  for (TJournalRow& row : journal.rows) {
    for (auto& day : row.paper) {
      if (day) day->soldOutAt = kNoSellOutTime;
    }
  }
  return journal;
}

// The table of the days' own demands, reduced the journal's way.
TScenario FullInformation(TScenario s, const TSimulated& simulated) {
  for (int k = 0; k < kPapers; ++k) {
    std::vector<TDemandObservation> observations;
    for (std::int32_t d : simulated.own[static_cast<std::size_t>(k)]) observations.push_back({d, false});
    const TDemandEstimate estimate = EstimateDemand(observations);
    const TLevelTable table = ReduceToLevels(estimate.points, static_cast<std::int32_t>(observations.size()));
    s.paper[static_cast<std::size_t>(k)].shtuk = table.shtuk;
    s.paper[static_cast<std::size_t>(k)].dnej = table.dnej;
  }
  return s;
}

struct TTally {
  int tables = 0;
  double withMinutes = 0, withMinutesJournalShare = 0, withoutMinutes = 0, full = 0, truth = 0;
  double sellOutDays = 0, earlySellOuts = 0;
  int shareKnown = 0, shareCovered = 0;
  double shareError = 0, shareWidth = 0;
};

void Run(int tables, int days, bool switching, std::uint32_t seed, TTally& t) {
  std::mt19937 random(seed);
  TOpeningHours hours;
  hours.arrivals = kProfile;
  while (t.tables < tables) {
    const int sharePercent = switching ? static_cast<int>(random() % 61) : 0;
    TScenario truth = RandomTable(random);
    truth.share = ShareFromPercent(static_cast<TExtended>(sharePercent));
    const TTrueTable judge(truth);
    if (!judge.Pays()) continue;
    const TSimulated simulated = Simulate(truth, random, days);
    // The seller's slu4ij is the true share; then the journal's own estimate.
    const TExtended trueShare = static_cast<TExtended>(truth.share);
    t.withMinutes += judge.Shortfall(WithDemand(truth, DemandFromJournal(simulated.journal, {0, 0, hours, trueShare})));
    const TSwitchingShare share = SwitchingShareOf(simulated.journal, {0, 0, hours});
    TScenario guessed = truth;
    if (share.known) guessed.share = static_cast<float>(share.share);
    t.withMinutesJournalShare += judge.Shortfall(WithDemand(
        guessed, DemandFromJournal(simulated.journal, {0, 0, hours, static_cast<TExtended>(guessed.share)})));
    t.withoutMinutes += judge.Shortfall(WithDemand(truth, DemandFromJournal(WithoutMinutes(simulated.journal), {})));
    t.full += judge.Shortfall(FullInformation(truth, simulated));
    t.truth += judge.Shortfall(truth);
    for (const TJournalRow& row : simulated.journal.rows) {
      t.sellOutDays += row.paper[0]->SoldOut() ? 1 : 0;
      t.earlySellOuts += row.paper[0]->SoldOut() && row.paper[0]->soldOutAt < 15 * 60 ? 1 : 0;
    }
    if (share.known) {
      const double s = static_cast<double>(truth.share);
      ++t.shareKnown;
      t.shareCovered += share.low <= s && s <= share.high ? 1 : 0;
      t.shareError += ToDouble(share.share) - s;
      t.shareWidth += share.high - share.low;
    }
    ++t.tables;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int tables = 200, days = 365;
  bool switching = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--no-switching") switching = false;
    if (arg.substr(0, 9) == "--tables=") tables = std::max(1, std::stoi(std::string(arg.substr(9))));
    if (arg.substr(0, 7) == "--days=") days = std::max(10, std::stoi(std::string(arg.substr(7))));
  }
  TTally t;
  Run(tables, days, switching, 2038u, t);
  const double n = t.tables;
  std::printf("%d random true tables x %d days, buyers by a known profile, switching share %s\n", tables, days,
              switching ? "0..60 %" : "0");
  std::printf("paper 1 sold out on %.0f %% of days, before 15:00 on %.0f %%\n", 100 * t.sellOutDays / (n * days),
              100 * t.earlySellOuts / (n * days));
  std::printf("mean shortfall from the best expected profit (percent):\n");
  std::printf(
      "  with the minutes                          %.2f\n"
      "  with the minutes and the journal's share  %.2f\n"
      "  without the minutes                       %.2f\n"
      "  full information                          %.2f\n"
      "  the true table                            %.2f\n",
      100 * t.withMinutes / n, 100 * t.withMinutesJournalShare / n, 100 * t.withoutMinutes / n, 100 * t.full / n,
      100 * t.truth / n);
  std::printf(
      "switching share: told on %d of %d journals; the interval held the true share on %d (%.0f %%);\n"
      "  mean error %+.1f points, mean interval width %.1f points\n",
      t.shareKnown, tables, t.shareCovered, t.shareKnown ? 100.0 * t.shareCovered / t.shareKnown : 0.0,
      t.shareKnown ? 100 * t.shareError / t.shareKnown : 0.0, t.shareKnown ? 100 * t.shareWidth / t.shareKnown : 0.0);
  bool ok = t.withMinutes <= 0.5 * t.withoutMinutes && t.withMinutes / n <= t.full / n + 0.02;

  // A ten-year journal with minutes: read its text and fill the demand fields.
  std::mt19937 random(99);
  TScenario truth = RandomTable(random);
  truth.share = ShareFromPercent(static_cast<TExtended>(30));
  const std::string text = WriteJournalText(Simulate(truth, random, 3650).journal);
  TOpeningHours hours;
  hours.arrivals = kProfile;
  double fastest = 1e9, share = 1e9;
  for (int run = 0; run < 10; ++run) {
    const auto start = Clock::now();
    const TJournalParse parsed = ParseJournalText(text, "bench.csv", hours);
    TMemoryFieldSet fields(",");
    FillDemandFields(fields, DemandFromJournal(parsed.journal, {0, 0, hours}));
    const auto read = Clock::now();
    SwitchingShareOf(parsed.journal, {0, 0, hours});
    fastest = std::min(fastest, std::chrono::duration<double>(read - start).count());
    share = std::min(share, std::chrono::duration<double>(Clock::now() - read).count());
  }
  std::printf(
      "reading a 3,650-day journal with minutes (%zu bytes) and filling the demand fields: %.2f ms;\n"
      "  its switching share: %.2f ms (fastest of 10)\n",
      text.size(), 1000 * fastest, 1000 * share);
  if (!(fastest < 0.050)) ok = false;
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
