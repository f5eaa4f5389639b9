// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What reading demand from the sales journal is worth: a simulation over
// random true demand tables. Each table (six levels per paper, random prices
// and switching share) is sold for 120 days; every day the seller orders
// around a habit (the true mean demand x 0.8..1.1, varied by up to +-20 %
// a day), each paper's demand is drawn from the true table, buyers who find
// their paper sold out switch with the share to one of the other two at
// random, and sales are censored at the order. From the journal of those
// days come three plans: from the censored estimate (the journal's method),
// from sales read as demand, and from the true table; each plan's shortfall
// is the share of the best expected profit (the true table's plan,
// evaluated by EvaluatePlan on the true table) it gives up. Run twice:
// without switching buyers (share 0) and with a share of 0..50 %.
//
// Also: what the reduction to six levels costs (per paper with more than
// six estimated values, the single paper without switching: the best order
// on the whole estimate against the best order on its six levels, both
// valued on the whole estimate), and the time to read a ten-year journal
// (3,650 rows) and fill the demand fields, and to write an estimate of
// 60,000 distinct values into six levels.
//
//   gazety_journal_bench [--tables=N]
// Exit 1 when the journal's mean shortfall is above half of sales-as-demand's
// or the read takes 50 ms or more, or the six levels of 60,000 values a
// second or more.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "command/JournalFields.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "journal/JournalCsv.h"
#include "journal/JournalDemand.h"
#include "journal/LevelReduction.h"
#include "JournalSimulation.h"

namespace {

using namespace gazety;
using namespace gazety::journal_bench;
using Clock = std::chrono::steady_clock;

TSalesJournal Simulate(const TScenario& truth, std::mt19937& random, int days) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::array<double, kPapers> habit{};
  for (int k = 0; k < kPapers; ++k)
    habit[static_cast<std::size_t>(k)] =
        MeanDemand(truth.paper[static_cast<std::size_t>(k)]) * (0.8 + 0.3 * unit(random));
  TSalesJournal journal;
  for (int d = 0; d < days; ++d) {
    std::array<std::int32_t, kPapers> bought{}, demand{}, extra{};
    for (int k = 0; k < kPapers; ++k) {
      const double h = habit[static_cast<std::size_t>(k)];
      bought[static_cast<std::size_t>(k)] = DayOrder(h, random);
      demand[static_cast<std::size_t>(k)] = DrawDemand(truth.paper[static_cast<std::size_t>(k)], random);
    }
    for (int k = 0; k < kPapers; ++k) {
      const std::int32_t shortage =
          std::max(0, demand[static_cast<std::size_t>(k)] - bought[static_cast<std::size_t>(k)]);
      for (std::int32_t b = 0; b < shortage; ++b) {
        if (unit(random) >= truth.share) continue;
        const int other = (k + 1 + static_cast<int>(random() % 2)) % kPapers;
        ++extra[static_cast<std::size_t>(other)];
      }
    }
    TJournalRow row{20000 + d, {}};
    for (int k = 0; k < kPapers; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      const std::int32_t sold = std::min(bought[i], demand[i] + extra[i]);
      row.paper[i] = TPaperDay{bought[i], bought[i] - sold};
    }
    journal.rows.push_back(row);
  }
  return journal;
}

// Expected profit of ordering q on a whole estimate, one paper, no switching.
TExtended SinglePaperProfit(const std::vector<TDemandPoint>& points, const TPaperInput& price, std::int32_t q) {
  TExtended sold = 0, left = 0;
  for (const TDemandPoint& p : points) {
    const std::int32_t s = std::min(p.value, q);
    sold = sold + p.mass * static_cast<TExtended>(s);
    left = left + p.mass * static_cast<TExtended>(q - s);
  }
  return sold * price.prod + left * price.muk - static_cast<TExtended>(q) * price.pok;
}

struct TReductionCost {
  int papers = 0;
  double sum = 0, worst = 0;
};

void MeasureReduction(const TJournalDemand& demand, const TScenario& truth, TReductionCost& cost) {
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = demand.paper[static_cast<std::size_t>(k)];
    if (paper.estimate.points.size() <= static_cast<std::size_t>(kLevels)) continue;
    const TPaperInput& price = truth.paper[static_cast<std::size_t>(k)];
    TExtended bestFull = SinglePaperProfit(paper.estimate.points, price, 0);
    for (const TDemandPoint& p : paper.estimate.points)
      bestFull = std::max(bestFull, SinglePaperProfit(paper.estimate.points, price, p.value));
    std::vector<TDemandPoint> reduced;
    for (int r = 0; r < paper.table.levels; ++r) {
      reduced.push_back(
          {paper.table.shtuk[static_cast<std::size_t>(r)],
           static_cast<TExtended>(paper.table.dnej[static_cast<std::size_t>(r)]) / static_cast<TExtended>(paper.days)});
    }
    std::int32_t qReduced = 0;
    TExtended bestReduced = SinglePaperProfit(reduced, price, 0);
    for (const TDemandPoint& p : reduced) {
      const TExtended v = SinglePaperProfit(reduced, price, p.value);
      if (v > bestReduced) bestReduced = v, qReduced = p.value;
    }
    if (bestFull <= 0) continue;
    const double loss = ToDouble((bestFull - SinglePaperProfit(paper.estimate.points, price, qReduced)) / bestFull);
    ++cost.papers;
    cost.sum += loss;
    cost.worst = std::max(cost.worst, loss);
  }
}

struct TShortfalls {
  int tables = 0;
  double journal = 0, salesAsDemand = 0, truth = 0, journalWorst = 0;
};

TShortfalls Run(int tables, bool switching, std::uint32_t seed, TReductionCost& reduction) {
  std::mt19937 random(seed);
  TShortfalls s;
  while (s.tables < tables) {
    TScenario truth = RandomTable(random);
    if (switching) truth.share = ShareFromPercent(static_cast<TExtended>(static_cast<std::int32_t>(random() % 51)));
    const TTrueTable judge(truth);
    if (!judge.Pays()) continue;
    const TSalesJournal journal = Simulate(truth, random, 120);
    const TJournalDemand censored = DemandFromJournal(journal, {});
    const TJournalDemand naive = DemandFromJournal(journal, {}, TDemandMethod::SalesAsDemand);
    MeasureReduction(censored, truth, reduction);
    const double j = judge.Shortfall(WithDemand(truth, censored));
    s.journal += j;
    s.journalWorst = std::max(s.journalWorst, j);
    s.salesAsDemand += judge.Shortfall(WithDemand(truth, naive));
    s.truth += judge.Shortfall(truth);
    ++s.tables;
  }
  s.journal /= s.tables;
  s.salesAsDemand /= s.tables;
  s.truth /= s.tables;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int tables = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 9) == "--tables=") tables = std::max(1, std::stoi(std::string(arg.substr(9))));
  }
  bool ok = true;
  std::printf("mean shortfall from the best expected profit, %d random true tables x 120 days\n", tables);
  std::printf("%-22s %-10s %-16s %-10s %-10s %s\n", "switching buyers", "journal", "sales-as-demand", "true table",
              "ratio", "journal worst");
  TReductionCost reduction;
  for (const bool switching : {false, true}) {
    const TShortfalls s = Run(tables, switching, switching ? 2027u : 2026u, reduction);
    const double ratio = s.journal / s.salesAsDemand;
    std::printf("%-22s %-10.2f %-16.2f %-10.2f %-10.2f %.2f   (percent)\n",
                switching ? "share 0..50 %" : "none (share 0)", 100 * s.journal, 100 * s.salesAsDemand, 100 * s.truth,
                ratio, 100 * s.journalWorst);
    if (!(ratio <= 0.5)) ok = false;
  }
  std::printf(
      "six levels: %d papers with more than six estimated values; the best order on their six levels gives up\n"
      "  %.3f %% of the best expected profit on the whole estimate on average, %.3f %% at worst\n",
      reduction.papers, reduction.papers ? 100 * reduction.sum / reduction.papers : 0.0, 100 * reduction.worst);

  // A ten-year journal: read its text and fill the demand fields.
  std::mt19937 random(99);
  TScenario truth = RandomTable(random);
  truth.share = ShareFromPercent(static_cast<TExtended>(static_cast<std::int32_t>(random() % 51)));
  const std::string text = WriteJournalText(Simulate(truth, random, 3650));
  double fastest = 1e9;
  std::size_t filled = 0;
  for (int run = 0; run < 20; ++run) {
    const auto start = Clock::now();
    const TJournalParse parsed = ParseJournalText(text, "bench.csv");
    TMemoryFieldSet fields(",");
    FillDemandFields(fields, DemandFromJournal(parsed.journal, {}));
    fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    filled = DemandFieldTexts(DemandFromJournal(parsed.journal, {})).size();
  }
  std::printf("reading a 3,650-row journal (%zu bytes) and filling the %zu demand fields: %.2f ms (fastest of 20)\n",
              text.size(), filled, 1000 * fastest);
  if (!(fastest < 0.050)) ok = false;

  // The six levels of an estimate with 60,000 distinct values (a journal of
  // that many different sales): the split by divide and conquer.
  std::vector<TDemandObservation> observations;
  for (std::int32_t v = 0; v < 60'000; ++v) {
    // One day with copies left, and up to two more that may have sold out.
    observations.push_back({v, false});
    for (std::uint32_t d = random() % 3; d > 0; --d) observations.push_back({v, random() % 7 == 0});
  }
  const TDemandEstimate wide = EstimateDemand(observations);
  double split = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    const TLevelTable table = ReduceToLevels(wide.points, wide.days);
    split = std::min(split, std::chrono::duration<double>(Clock::now() - start).count());
    if (table.levels != kLevels) ok = false;
  }
  std::printf("six levels of %zu distinct values: %.0f ms (fastest of 3)\n", wide.points.size(), 1000 * split);
  if (!(split < 1.0)) ok = false;
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
