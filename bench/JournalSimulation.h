// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the journal benchmarks share: random true demand tables (six levels
// per paper, random prices), a day's demand drawn from a table, its mean,
// a scenario with a journal's demand in place of the true levels, and the
// true table as the judge: its best plan (searched on one thread) and the
// share of that plan's expected profit another table's plan gives up,
// valued on the true table by EvaluatePlan.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "journal/JournalDemand.h"

namespace gazety::journal_bench {

// The best plan of a scenario: the search's last improvement.
inline TPlanResult BestPlan(const TPreparedScenario& scenario) {
  struct TLast : TSearchObserver {
    TPlanResult last{};
    void OnProgress(std::int32_t) override {}
    void OnImprovement(const TPlanResult& r) override { last = r; }
  } last;
  TSearchOptions options;
  options.threads = 1;
  options.reports = TReportMode::LatestOnly;
  SearchBestPlan(scenario, last, options);
  return last.last;
}

// A random true table without switching buyers (the caller sets the share).
inline TScenario RandomTable(std::mt19937& random) {
  TScenario s;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (TPaperInput& paper : s.paper) {
    paper.pok = 0.3f + 0.7f * unit(random);
    paper.prod = paper.pok * (1.2f + 1.3f * unit(random));
    paper.muk = paper.pok * 0.8f * unit(random);
    const int centre = 10 + static_cast<int>(random() % 51);
    for (int i = 0; i < kLevels; ++i) {
      paper.shtuk[static_cast<std::size_t>(i)] =
          centre / 3 + static_cast<std::int32_t>(random() % static_cast<unsigned>(centre + 1));
      paper.dnej[static_cast<std::size_t>(i)] = 1 + static_cast<std::int32_t>(random() % 30);
    }
    std::sort(paper.shtuk.begin(), paper.shtuk.end());
  }
  s.share = 0.0f;
  return s;
}

// One day's demand for a paper, drawn from its true table.
inline std::int32_t DrawDemand(const TPaperInput& paper, std::mt19937& random) {
  std::int32_t total = 0;
  for (std::int32_t d : paper.dnej) total += d;
  std::int32_t pick = static_cast<std::int32_t>(random() % static_cast<unsigned>(total));
  for (int i = 0; i < kLevels; ++i) {
    pick -= paper.dnej[static_cast<std::size_t>(i)];
    if (pick < 0) return paper.shtuk[static_cast<std::size_t>(i)];
  }
  return paper.shtuk.back();
}

inline double MeanDemand(const TPaperInput& paper) {
  double sum = 0, days = 0;
  for (int i = 0; i < kLevels; ++i) {
    sum += static_cast<double>(paper.shtuk[static_cast<std::size_t>(i)]) * paper.dnej[static_cast<std::size_t>(i)];
    days += paper.dnej[static_cast<std::size_t>(i)];
  }
  return sum / days;
}

// The copies the seller orders on a day: the habit varied by up to +-20 %.
inline std::int32_t DayOrder(double habit, std::mt19937& random) {
  return std::max(
      1, static_cast<int>(habit * (0.8 + 0.4 * std::uniform_real_distribution<double>(0.0, 1.0)(random)) + 0.5));
}

// The scenario with the journal's six levels in place of its own.
inline TScenario WithDemand(TScenario s, const TJournalDemand& demand) {
  for (int k = 0; k < kPapers; ++k) {
    s.paper[static_cast<std::size_t>(k)].shtuk = demand.paper[static_cast<std::size_t>(k)].table.shtuk;
    s.paper[static_cast<std::size_t>(k)].dnej = demand.paper[static_cast<std::size_t>(k)].table.dnej;
  }
  return s;
}

// The true table as the judge of plans found from other tables.
class TTrueTable {
 public:
  explicit TTrueTable(const TScenario& truth) : prepared_(PrepareDemand(truth)), best_(BestPlan(prepared_)) {}
  // False where even the best plan makes no profit (nothing to fall short of).
  bool Pays() const { return best_.total > 0; }
  // The share of the best expected profit the plan found from `table` gives up.
  double Shortfall(const TScenario& table) const {
    const TPlanResult plan = BestPlan(PrepareDemand(table));
    const TPlanResult onTruth = EvaluatePlan(prepared_, plan.x[0], plan.x[1], plan.x[2]);
    return (static_cast<double>(best_.total) - onTruth.total) / best_.total;
  }

 private:
  TPreparedScenario prepared_;
  TPlanResult best_;
};

}  // namespace gazety::journal_bench
