// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The long random comparison of the plan search with the direct loop
// (`make differential`, not part of `make test`): scenarios of every
// landscape class (testsupport/RandomScenario.h) at bounds up to about 120,
// each through both walks (every report: the visiting-order walk; latest
// only: the best-first search where it applies, and once more with the
// best-first search handing over to the walk early) with 1, 2 and 3 threads,
// judged by testsupport/SearchComparison.h. Prints every mismatch as it is
// found, with what reproduces it, and a table of cases per class at the end.
//
//   gazety_differential [--seconds=N] [--max-bound=B] [--first-seed=S]
//   gazety_differential --replay=CLASS:SEED:B    one case, every variant
//
// Exit 0 when every case agreed, 1 on a mismatch, 2 on a usage error.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "engine/Scenario.h"
#include "numeric/Exceptions.h"
#include "testsupport/RandomScenario.h"
#include "testsupport/SearchComparison.h"

namespace gazety {
namespace {

using test_support::kScenarioClasses;
using test_support::TSearchEvent;

struct TClassTally {
  std::uint64_t cases = 0;
  std::uint64_t plans = 0;
  std::uint64_t reports = 0;  // the direct loop's
  std::uint64_t mismatches = 0;
};

bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// Scenario of case (class, seed, B): the seed alone fixes it.
bool CaseScenario(std::size_t kind, std::uint64_t seed, int maxBound, TPreparedScenario& p) {
  std::mt19937_64 rng(seed);
  try {
    p = PrepareDemand(test_support::RandomScenarioOf(kScenarioClasses[kind].first, rng, maxBound));
  } catch (const EZeroDivide&) {
    return false;  // a paper without days: no search
  }
  return true;
}

// Runs one case through every variant; returns the mismatches.
std::uint64_t RunCase(std::size_t kind, std::uint64_t seed, int maxBound, TClassTally& tally) {
  TPreparedScenario p;
  if (!CaseScenario(kind, seed, maxBound, p)) return 0;
  const std::vector<TSearchEvent> direct = test_support::DirectEvents(p);
  ++tally.cases;
  const std::uint64_t side = static_cast<std::uint64_t>(p.searchBound) + 1;
  tally.plans += side * side * side;
  for (const TSearchEvent& e : direct) tally.reports += e.kind == TSearchEvent::Improvement;
  std::uint64_t mismatches = 0;
  TSearchTuning givesUp;  // the best-first search hands over to the visiting-order walk early
  givesUp.bestFirstBudgetMinPlans = 0;
  struct TWalk {
    bool latestOnly;
    const TSearchTuning* tuning;
    const char* name;
  };
  TSearchTuning walkOnly;  // no best-first search: each unit's last best plan
  walkOnly.bestFirst = false;
  // The visiting-order walk's rows in chunks of 4 plans, whose bounds stop
  // being made after a trial of 4 where they do not pay (the defaults reach
  // that above B = 256 only).
  TSearchTuning smallChunks;
  smallChunks.orderedChunkLevel = 2;
  smallChunks.chunkTrial = 4;
  TSearchTuning walkOnlySmallChunks = smallChunks;
  walkOnlySmallChunks.bestFirst = false;
  const TSearchTuning defaults;
  const TWalk walks[] = {{false, &defaults, "every report"},
                         {true, &defaults, "latest only"},
                         {true, &givesUp, "latest only, best-first gives up"},
                         {true, &walkOnly, "latest only, each unit's last best"},
                         {false, &smallChunks, "every report, chunks of 4"},
                         {true, &walkOnlySmallChunks, "latest only, each unit's last best, chunks of 4"}};
  for (const TWalk& walk : walks) {
    const bool latestOnly = walk.latestOnly;
    for (unsigned threads : {1u, 2u, 3u}) {
      const std::vector<TSearchEvent> fast = test_support::FastEvents(p, threads, *walk.tuning, 0, latestOnly);
      const std::string difference =
          latestOnly ? test_support::LatestOnlyDifference(direct, fast) : test_support::FirstDifference(direct, fast);
      if (difference.empty()) continue;
      ++mismatches;
      std::printf("MISMATCH --replay=%s:%llu:%d (B = %d, %u threads, %s): %s\n",
                  std::string(kScenarioClasses[kind].second).c_str(), static_cast<unsigned long long>(seed), maxBound,
                  static_cast<int>(p.searchBound), threads, walk.name, difference.c_str());
      std::fflush(stdout);
    }
  }
  tally.mismatches += mismatches;
  return mismatches;
}

int Usage(const char* why) {
  std::fprintf(stderr, "gazety_differential: %s\n", why);
  std::fprintf(stderr,
               "usage: gazety_differential [--seconds=N] [--max-bound=B] [--first-seed=S]\n"
               "       gazety_differential --replay=CLASS:SEED:B\n");
  return 2;
}

int Main(int argc, char** argv) {
  std::uint64_t seconds = 60, maxBound = 120, seed = 1;
  std::string replay;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--seconds=")) {
      if (!ParseNumber(arg.substr(10), seconds)) return Usage("--seconds takes a whole number");
    } else if (arg.starts_with("--max-bound=")) {
      if (!ParseNumber(arg.substr(12), maxBound) || maxBound > 400) return Usage("--max-bound takes 0 .. 400");
    } else if (arg.starts_with("--first-seed=")) {
      if (!ParseNumber(arg.substr(13), seed)) return Usage("--first-seed takes a whole number");
    } else if (arg.starts_with("--replay=")) {
      replay = std::string(arg.substr(9));
    } else {
      return Usage("unexpected argument");
    }
  }
  std::vector<TClassTally> tally(kScenarioClasses.size());
  if (!replay.empty()) {
    const std::size_t a = replay.find(':'), b = replay.rfind(':');
    std::uint64_t replaySeed = 0, replayBound = 0;
    std::size_t kind = kScenarioClasses.size();
    for (std::size_t k = 0; k < kScenarioClasses.size(); ++k) {
      if (kScenarioClasses[k].second == std::string_view(replay).substr(0, a)) kind = k;
    }
    if (a == std::string::npos || a == b || kind == kScenarioClasses.size() ||
        !ParseNumber(std::string_view(replay).substr(a + 1, b - a - 1), replaySeed) ||
        !ParseNumber(std::string_view(replay).substr(b + 1), replayBound)) {
      return Usage("--replay takes CLASS:SEED:B");
    }
    const std::uint64_t found = RunCase(kind, replaySeed, static_cast<int>(replayBound), tally[kind]);
    std::printf("%s\n", found == 0 ? "agrees" : "differs");
    return found == 0 ? 0 : 1;
  }

  // Bounds: mostly large (where the regions matter), some small.
  const std::uint64_t firstSeed = seed;
  std::mt19937_64 boundRng(seed ^ 0x9e3779b97f4a7c15ull);
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::seconds(seconds);
  std::uint64_t mismatches = 0;
  for (std::uint64_t n = 0; std::chrono::steady_clock::now() < deadline; ++n, ++seed) {
    const std::size_t kind = static_cast<std::size_t>(n % kScenarioClasses.size());
    const int bound = std::uniform_int_distribution<int>(0, 3)(boundRng) == 0
                          ? std::uniform_int_distribution<int>(0, 30)(boundRng)
                          : std::uniform_int_distribution<int>(30, static_cast<int>(maxBound))(boundRng);
    mismatches += RunCase(kind, seed, bound, tally[kind]);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("\n| class | cases | plans | direct reports | mismatches |\n|---|---:|---:|---:|---:|\n");
  TClassTally all;
  for (std::size_t k = 0; k < kScenarioClasses.size(); ++k) {
    const TClassTally& t = tally[k];
    std::printf("| %s | %llu | %llu | %llu | %llu |\n", std::string(kScenarioClasses[k].second).c_str(),
                static_cast<unsigned long long>(t.cases), static_cast<unsigned long long>(t.plans),
                static_cast<unsigned long long>(t.reports), static_cast<unsigned long long>(t.mismatches));
    all.cases += t.cases, all.plans += t.plans, all.reports += t.reports, all.mismatches += t.mismatches;
  }
  std::printf("| all | %llu | %llu | %llu | %llu |\n", static_cast<unsigned long long>(all.cases),
              static_cast<unsigned long long>(all.plans), static_cast<unsigned long long>(all.reports),
              static_cast<unsigned long long>(all.mismatches));
  std::printf(
      "\n%.0f s, seeds from %llu on; each case against 18 searches (every report, latest only, latest only with the "
      "hand-over, latest only by each unit's last best, and the first and last with rows in chunks of 4; 1, 2 and 3 "
      "threads)\n",
      elapsed, static_cast<unsigned long long>(firstSeed));
  return mismatches == 0 ? 0 : 1;
}

}  // namespace
}  // namespace gazety

int main(int argc, char** argv) { return gazety::Main(argc, argv); }
