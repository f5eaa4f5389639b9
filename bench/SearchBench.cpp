// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Plans per second of the direct loop (EvaluatePlan for every plan) and of
// SearchBestPlan, measured side by side in one run on the same scenarios.
//
//   gazety_search_bench [--quick] [--worst | --growth]
//     --worst   the worst-case table only; --growth the growth table only
//
// Scenarios, for each bound B:
//   tail    the start-up scenario (levels 0, 10, .., 40) with every paper's
//           sixth level raised to B: the best plan stays near (20, 15, 20).
//   scaled  the start-up scenario with the levels scaled to 0, B/5, .., B:
//           the best plan grows with B, so far more plans come near it.
// Columns:
//   direct  the direct loop; at large B timed on a slice of x1 values spread
//           over 0..B (each x1 is the same amount of work) and scaled.
//   fast    SearchBestPlan for an observer that needs every report (all
//           hardware threads for large searches), the whole search.
//   fast1   the same on one thread.
//   nopr    the same without pruning (tables and threads only), the whole
//           search (skipped with --quick at B = 1000).
//
// A second table holds the worst cases, each at B = 300 and 1000 (levels
// 0, B/5, .., B on every paper), and the scaled scenario at B = 1000 and
// 2000:
//   zero      every price 0: every plan ties and is reported.
//   margin0   paper 1 sold at its purchase price, nothing back for unsold
//             copies: ties along paper 1's axis.
//   flat      pok = prod = muk on every paper: profits near zero.
//   flat100   the same with 100 % of buyers switching papers.
//   same      three identical papers with even day counts.
//   huge      prices near 1e34 on every paper.
//   onehuge   paper 1's prices times 1e35 (profits near 1e37), the others
//             as at start-up.
// Both sides call an observer that formats the seven result texts of every
// report it gets, as the program does:
//   direct  the direct loop, every report (a spread-out slice of x1, scaled).
//   latest  SearchBestPlan for an observer that shows only the latest
//           report (the window, the CLI without --trace), the whole search.
//   every   SearchBestPlan for one that needs every report (--trace); only
//           where it finishes within seconds.
//
// The third table is the growth with B of the scaled scenario, B = 500 ..
// 5000, as in the second table, with the exponent of a least-squares fit of
// log(latest wall) against log(B) from B = 1000 to 5000.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/ScaledScenario.h"
#include "command/DefaultScenario.h"
#include "command/FieldTable.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "engine/Scenario.h"

namespace {

using namespace gazety;
using Clock = bench::TClock;
using bench::Seconds;

struct TCounter : TSearchObserver {
  std::uint64_t reports = 0;
  TPlanResult last{};
  void OnProgress(std::int32_t) override {}
  void OnImprovement(const TPlanResult& r) override {
    ++reports;
    last = r;
  }
};

// Formats the seven result texts of each report, as the Calculate command
// does, and keeps them.
struct TFormatter : TSearchObserver {
  std::uint64_t reports = 0;
  TPlanResult last{};
  std::string texts[kResultFieldCount];
  void OnProgress(std::int32_t) override {}
  void OnImprovement(const TPlanResult& r) override {
    ++reports;
    last = r;
    for (std::size_t f = 0; f < kResultFields.size(); ++f) texts[f] = ResultFieldText(r, kResultFields[f], ",");
  }
};

TPreparedScenario Tail(std::int32_t bound) {
  TScenario s = DefaultScenario();
  for (TPaperInput& paper : s.paper) paper.shtuk[5] = bound;
  return PrepareDemand(s);
}

TPreparedScenario Scaled(std::int32_t bound) { return PrepareDemand(ScaledScenario(bound)); }

// The direct loop's body for the given x1 values; plans per second.
double DirectRate(const TPreparedScenario& p, const std::vector<std::int64_t>& slice) {
  const std::int64_t bound = p.searchBound;
  std::uint64_t plans = 0;
  std::uint64_t reports = 0;
  const Clock::time_point start = Clock::now();
  float best = 0.0f;
  for (std::int64_t x1 : slice) {
    for (std::int64_t x2 = 0; x2 <= bound; ++x2) {
      for (std::int64_t x3 = 0; x3 <= bound; ++x3) {
        const TPlanResult r = EvaluatePlan(p, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                           static_cast<std::int32_t>(x3));
        if (!(r.total < best)) {
          ++reports;
          best = r.total;
        }
      }
    }
    plans += static_cast<std::uint64_t>(bound + 1) * static_cast<std::uint64_t>(bound + 1);
  }
  const double seconds = Seconds(start);
  if (reports == 0xFFFFFFFFFFFFFFFFull) std::puts("");  // keeps the loop observable
  return static_cast<double>(plans) / seconds;
}

struct TFastRun {
  double rate = 0.0;
  double seconds = 0.0;
  TPlanResult last{};
};

// A whole search, repeated until at least `minSeconds` have passed.
TFastRun FastRate(const TPreparedScenario& p, const TSearchTuning& tuning, double minSeconds, unsigned threads = 0,
                  TReportMode reports = TReportMode::Every) {
  TSearchOptions options;
  options.threads = threads;
  options.reports = reports;
  const double plans = static_cast<double>(p.searchBound + 1) * (p.searchBound + 1) * (p.searchBound + 1);
  TFastRun run;
  int repeats = 0;
  const Clock::time_point start = Clock::now();
  do {
    TCounter counter;
    SearchBestPlanTuned(p, counter, options, tuning);
    run.last = counter.last;
    ++repeats;
  } while (Seconds(start) < minSeconds);
  run.seconds = Seconds(start) / repeats;
  run.rate = plans / run.seconds;
  return run;
}

std::vector<std::int64_t> Slice(std::int64_t bound, int count) {
  std::vector<std::int64_t> slice;
  if (count > bound) count = static_cast<int>(bound + 1);
  for (int i = 0; i < count; ++i) slice.push_back(bound * i / std::max(count - 1, 1));
  return slice;
}

// The direct loop with a formatting observer over the given x1 values;
// plans per second.
double DirectFormattedRate(const TPreparedScenario& p, const std::vector<std::int64_t>& slice) {
  const std::int64_t bound = p.searchBound;
  TFormatter formatter;
  float best = 0.0f;
  const Clock::time_point start = Clock::now();
  for (std::int64_t x1 : slice) {
    formatter.OnProgress(static_cast<std::int32_t>(x1));
    for (std::int64_t x2 = 0; x2 <= bound; ++x2) {
      for (std::int64_t x3 = 0; x3 <= bound; ++x3) {
        const TPlanResult r = EvaluatePlan(p, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                           static_cast<std::int32_t>(x3));
        if (!(r.total < best)) {
          formatter.OnImprovement(r);
          best = r.total;
        }
      }
    }
  }
  const double plans = static_cast<double>(slice.size()) * static_cast<double>(bound + 1) * (bound + 1);
  return plans / Seconds(start);
}

// One whole search with a formatting observer; seconds.
double FormattedSearch(const TPreparedScenario& p, bool latestOnly, TPlanResult& last) {
  TFormatter formatter;
  TSearchOptions options;
  options.reports = latestOnly ? TReportMode::LatestOnly : TReportMode::Every;
  const Clock::time_point start = Clock::now();
  SearchBestPlan(p, formatter, options);
  last = formatter.last;
  return Seconds(start);
}

// Levels 0, B/5, .., B on every paper of the start-up scenario, then `shape`.
template <class Shape>
TPreparedScenario Worst(std::int32_t bound, Shape shape) {
  TScenario s = ScaledScenario(bound);
  shape(s);
  return PrepareDemand(s);
}

struct TWorstFamily {
  const char* name;
  void (*shape)(TScenario&);
  bool everyReportFinishes;  // at B = 1000
};

const TWorstFamily kWorstFamilies[] = {
    {"zero",
     [](TScenario& s) {
       for (TPaperInput& p : s.paper) p.pok = p.prod = p.muk = 0.0f;
     },
     false},
    {"margin0", [](TScenario& s) { s.paper[0].prod = s.paper[0].pok, s.paper[0].muk = 0.0f; }, false},
    {"flat",
     [](TScenario& s) {
       for (TPaperInput& p : s.paper) p.prod = p.muk = p.pok;
     },
     true},
    {"flat100",
     [](TScenario& s) {
       for (TPaperInput& p : s.paper) p.prod = p.muk = p.pok;
       s.share = ShareFromPercent(100);
     },
     true},
    {"same",
     [](TScenario& s) {
       for (TPaperInput& p : s.paper) p = s.paper[0], p.dnej = {10, 20, 20, 20, 20, 10};
     },
     true},
    {"huge",
     [](TScenario& s) {
       for (TPaperInput& p : s.paper) p.pok *= 1e34f, p.prod *= 1e34f, p.muk *= 1e34f;
     },
     true},
    {"onehuge", [](TScenario& s) { s.paper[0].pok *= 1e35f, s.paper[0].prod *= 1e35f, s.paper[0].muk *= 1e35f; }, true},
    {"scaled", [](TScenario&) {}, true},
};

void WorstCaseTable(bool quick) {
  std::printf("\n%-8s %5s %13s %11s %9s %11s %9s  %s\n", "family", "B", "direct plan/s", "latest wall", "latest/dir",
              "every wall", "every/dir", "answer");
  for (const TWorstFamily& family : kWorstFamilies) {
    const bool scaled = std::string(family.name) == "scaled";
    for (std::int32_t bound : scaled ? std::vector<std::int32_t>{1000, 2000} : std::vector<std::int32_t>{300, 1000}) {
      const TPreparedScenario p = Worst(bound, family.shape);
      const double side = static_cast<double>(bound) + 1;
      const double plans = side * side * side;
      const double direct = DirectFormattedRate(p, Slice(bound, bound <= 300 ? 6 : 2));
      TPlanResult last{};
      const double latest = FormattedSearch(p, true, last);
      const bool runEvery = !quick && (bound <= 300 || (family.everyReportFinishes && bound <= 1000));
      TPlanResult lastEvery{};
      const double every = runEvery ? FormattedSearch(p, false, lastEvery) : 0.0;
      char answer[96];
      std::snprintf(answer, sizeof answer, "(%d, %d, %d) %.7g", last.x[0], last.x[1], last.x[2],
                    static_cast<double>(last.total));
      const double directWall = plans / direct;
      if (runEvery) {
        std::printf("%-8s %5d %13.4g %10.3fs %8.1fx %10.3fs %8.1fx  %s\n", family.name, bound, direct, latest,
                    directWall / latest, every, directWall / every, answer);
      } else {
        std::printf("%-8s %5d %13.4g %10.3fs %8.1fx %11s %9s  %s\n", family.name, bound, direct, latest,
                    directWall / latest, "-", "-", answer);
      }
      std::fflush(stdout);
    }
  }
}

void GrowthTable() {
  std::printf("\n%-7s %5s %13s %11s %11s %9s %11s %9s  %s\n", "family", "B", "direct plan/s", "direct wall",
              "latest wall", "latest/dir", "every wall", "every/dir", "answer");
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  int n = 0;
  for (std::int32_t bound : {500, 1000, 2000, 3000, 5000}) {
    const TPreparedScenario p = Scaled(bound);
    const double side = static_cast<double>(bound) + 1;
    const double direct = DirectFormattedRate(p, Slice(bound, 2));
    const double directWall = side * side * side / direct;
    TPlanResult last{};
    const double latest = FormattedSearch(p, true, last);
    const bool runEvery = bound <= 2000;
    TPlanResult lastEvery{};
    const double every = runEvery ? FormattedSearch(p, false, lastEvery) : 0.0;
    char answer[96];
    std::snprintf(answer, sizeof answer, "(%d, %d, %d) %.7g", last.x[0], last.x[1], last.x[2],
                  static_cast<double>(last.total));
    if (runEvery) {
      std::printf("%-7s %5d %13.4g %10.1fs %10.3fs %8.0fx %10.3fs %8.0fx  %s\n", "scaled", bound, direct, directWall,
                  latest, directWall / latest, every, directWall / every, answer);
    } else {
      std::printf("%-7s %5d %13.4g %10.1fs %10.3fs %8.0fx %11s %9s  %s\n", "scaled", bound, direct, directWall, latest,
                  directWall / latest, "-", "-", answer);
    }
    std::fflush(stdout);
    if (bound >= 1000) {
      const double x = std::log(static_cast<double>(bound)), y = std::log(latest);
      sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
    }
  }
  std::printf("latest wall ~ B^%.2f from B = 1000 to 5000 (least squares)\n",
              (n * sxy - sx * sy) / (n * sxx - sx * sx));
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  const bool worstOnly = argc > 1 && std::string(argv[argc - 1]) == "--worst";
  const bool growthOnly = argc > 1 && std::string(argv[argc - 1]) == "--growth";
  std::printf("hardware threads: %u\n", std::thread::hardware_concurrency());
  std::printf("%-7s %5s %13s %13s %9s %10s %13s %9s %13s %9s %10s  %s\n", "family", "B", "direct plan/s", "fast plan/s",
              "fast/dir", "fast wall", "fast1 plan/s", "fast1/dir", "nopr plan/s", "nopr/dir", "nopr wall", "answer");
  const std::int32_t bounds[] = {50, 200, 400, 1000};
  for (const char* family : {"tail", "scaled"}) {
    if (worstOnly || growthOnly) break;
    for (std::int32_t bound : bounds) {
      const TPreparedScenario p = family[0] == 't' ? Tail(bound) : Scaled(bound);
      const int sliceSize = bound <= 50 ? 51 : bound <= 200 ? 12 : bound <= 400 ? 4 : 2;
      const double direct = DirectRate(p, Slice(bound, sliceSize));

      const TFastRun fast = FastRate(p, TSearchTuning{}, 0.3);
      const TFastRun fast1 = FastRate(p, TSearchTuning{}, 0.3, 1);
      TSearchTuning noPrune;
      noPrune.prune = false;
      TFastRun plain;
      const bool runPlain = !(quick && bound >= 1000);
      if (runPlain) plain = FastRate(p, noPrune, bound >= 1000 ? 0.0 : 0.3);

      char answer[96];
      std::snprintf(answer, sizeof answer, "(%d, %d, %d) %.7g", fast.last.x[0], fast.last.x[1], fast.last.x[2],
                    static_cast<double>(fast.last.total));
      if (runPlain) {
        std::printf("%-7s %5d %13.4g %13.4g %8.1fx %9.4fs %13.4g %8.1fx %13.4g %8.1fx %9.3fs  %s\n", family, bound,
                    direct, fast.rate, fast.rate / direct, fast.seconds, fast1.rate, fast1.rate / direct, plain.rate,
                    plain.rate / direct, plain.seconds, answer);
      } else {
        std::printf("%-7s %5d %13.4g %13.4g %8.1fx %9.4fs %13.4g %8.1fx %13s %9s %10s  %s\n", family, bound, direct,
                    fast.rate, fast.rate / direct, fast.seconds, fast1.rate, fast1.rate / direct, "-", "-", "-",
                    answer);
      }
      std::fflush(stdout);
    }
  }
  if (!growthOnly) WorstCaseTable(quick);
  if (!worstOnly) GrowthTable();
  return 0;
}
