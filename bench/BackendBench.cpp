// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Seconds of search with the extended backend this build uses, one line per
// scenario ("name seconds"), for `make bench-portable`, which runs it in a
// hardware and a portable build and prints the two side by side.
//
//   gazety_backend_bench
//
// Scenarios: the start-up scenario; "tail" and "scaled" at B = 200 and 400
// (as in gazety_search_bench); "flat" at B = 300, where every plan needs
// three extended profits; the direct loop (EvaluatePlan for every plan) on
// the start-up scenario at B = 60. Each time is the best of three runs, on
// one thread, with a latest-only observer (the window, the plain CLI).
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "bench/BenchClock.h"
#include "bench/ScaledScenario.h"
#include "command/DefaultScenario.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "numeric/Extended.h"

namespace {

using namespace gazety;
using Clock = bench::TClock;
using bench::Seconds;

struct TLatest : TSearchObserver {
  TPlanResult last{};
  void OnProgress(std::int32_t) override {}
  void OnImprovement(const TPlanResult& r) override { last = r; }
};

template <class Run>
double Best(Run run) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    const Clock::time_point start = Clock::now();
    run();
    const double s = Seconds(start);
    if (s < best) best = s;
  }
  return best;
}

TPreparedScenario Levels(std::int32_t bound, bool scaled, bool flat) {
  TScenario s = scaled ? ScaledScenario(bound) : DefaultScenario();
  for (TPaperInput& paper : s.paper) {
    if (!scaled) paper.shtuk[5] = bound;
    if (flat) paper.prod = paper.muk = paper.pok;
  }
  return PrepareDemand(s);
}

void Search(const char* name, const TPreparedScenario& p) {
  TSearchOptions options;
  options.threads = 1;
  options.reports = TReportMode::LatestOnly;
  TLatest latest;
  const double s = Best([&] { SearchBestPlan(p, latest, options); });
  std::printf("%s %.6f %d/%d/%d\n", name, s, latest.last.x[0], latest.last.x[1], latest.last.x[2]);
}

}  // namespace

int main() {
  std::printf("backend %s\n", kHardwareExtended ? "x87" : "portable");
  Search("default", PrepareDemand(DefaultScenario()));
  Search("tail200", Levels(200, false, false));
  Search("tail400", Levels(400, false, false));
  Search("scaled200", Levels(200, true, false));
  Search("scaled400", Levels(400, true, false));
  Search("flat300", Levels(300, true, true));
  const TPreparedScenario direct = Levels(60, false, false);
  float sink = 0;
  const double s = Best([&] {
    for (std::int32_t x1 = 0; x1 <= 60; ++x1)
      for (std::int32_t x2 = 0; x2 <= 60; ++x2)
        for (std::int32_t x3 = 0; x3 <= 60; ++x3) sink += EvaluatePlan(direct, x1, x2, x3).total;
  });
  std::printf("direct60 %.6f %g\n", s, static_cast<double>(sink));
  return 0;
}
