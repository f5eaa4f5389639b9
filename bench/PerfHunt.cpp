// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The perf hunt: a sweep over the landscapes that are hardest to prune,
// reporting the slowest searches beside the direct loop.
//
//   gazety_perf_hunt [--bound=B] [--top=N] [--threads=N] [--every] [--walk] [--no-direct] [--only=TEXT]
//   gazety_perf_hunt --random=N [--bound=LO-HI] [--seed=S] [--top=N] [--threads=N]
//
// Shapes: price family x demand shape x switching share x weights, every
// paper alike:
//   prices   flat (pok = prod = muk, not a short binary fraction), mix3
//            (a different flat price per paper), nearflat (the three a few
//            ulps apart), tieflood (sale = purchase, return half of it),
//            huge (the start-up prices times 1e35), hugeflat (flat at 1e36),
//            default (the start-up prices, as a control);
//   demand   uniform (0, B/5, .., B), bimodal (0, 1, 2, B-2, B-1, B),
//            trimodal (0, 1, B/2, B/2+1, B-1, B), tail (0, 10, .., 40, B);
//   share    0, 10, 15, 20, 30, 40, 63, 100 %;
//   weights  whole (day counts adding up to 100) or not (adding up to 9).
// Each shape: the search with an observer that wants only the latest report
// (the window, the CLI) on --threads threads (default: all hardware
// threads), with --every also the one that wants every report (--trace),
// and, for the shapes listed, the direct loop timed on three x1 values and
// scaled (not with --no-direct) and, with --walk, the latest-only search
// without its best-first part (the visiting-order walk alone, which the
// best-first search hands over to where it stops paying). The table lists
// the --top slowest by the first column, each with its CLI arguments, so
// that another build of gazety-cli can be timed on the same shapes
// (bench/perf-hunt-compare.sh).
//
// With --random=N, N landscapes drawn at random instead, from the classes
// the differential tests draw (flat, near-flat, tiny and subnormal, huge,
// tie flood, two extremes, near overflow, mixed; testsupport/RandomScenario.h)
// with one demand level set to a bound between LO and HI (default
// 300-1000), each class in turn, from seed S on: each is searched with the
// latest-only search and with the visiting-order walk alone (the
// best-first search left out, the floor the search must never fall below
// by more than its budget), in the same run, and the table lists the --top
// worst by the ratio of the two, the largest ratio first, with the
// direct loop's estimate left out (its slice alone takes longer than the
// searches).
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchClock.h"
#include "command/DefaultScenario.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "engine/Scenario.h"
#include "numeric/NumberText.h"
#include "testsupport/RandomScenario.h"

namespace {

using namespace gazety;

struct TLatest : TSearchObserver {
  TPlanResult last{};
  void OnProgress(std::int32_t) override {}
  void OnImprovement(const TPlanResult& r) override { last = r; }
};

struct TShape {
  std::string name;
  TScenario scenario;
};

constexpr std::string_view kPriceFamilies[] = {"flat", "mix3", "nearflat", "tieflood", "huge", "hugeflat", "default"};
constexpr std::string_view kDemandShapes[] = {"uniform", "bimodal", "trimodal", "tail"};
constexpr int kShares[] = {0, 10, 15, 20, 30, 40, 63, 100};

float Up(float v, int ulps) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) + ulps); }

TScenario Make(std::string_view prices, std::string_view demand, int share, bool whole, std::int32_t b) {
  TScenario s = DefaultScenario();
  const float flat[kPapers] = {0.7f, 0.3f, 1.9f};
  for (int k = 0; k < kPapers; ++k) {
    TPaperInput& paper = s.paper[k];
    if (prices == "flat") paper.pok = paper.prod = paper.muk = 0.7f;
    if (prices == "mix3") paper.pok = paper.prod = paper.muk = flat[k];
    if (prices == "nearflat") paper.prod = 0.7f, paper.pok = Up(0.7f, 2), paper.muk = Up(0.7f, -1);
    if (prices == "tieflood") paper.prod = paper.pok = 0.7f, paper.muk = 0.35f;
    if (prices == "huge") paper.pok *= 1e35f, paper.prod *= 1e35f, paper.muk *= 1e35f;
    if (prices == "hugeflat") paper.pok = paper.prod = paper.muk = 1e36f;
    if (demand == "uniform") paper.shtuk = {0, b / 5, 2 * b / 5, 3 * b / 5, 4 * b / 5, b};
    if (demand == "bimodal") paper.shtuk = {0, 1, 2, b - 2, b - 1, b};
    if (demand == "trimodal") paper.shtuk = {0, 1, b / 2, b / 2 + 1, b - 1, b};
    if (demand == "tail") paper.shtuk = {0, 10, 20, 30, 40, b};
    paper.dnej = whole ? std::array<std::int32_t, kLevels>{3, 17, 37, 29, 12, 2}
                       : std::array<std::int32_t, kLevels>{1, 2, 1, 3, 1, 1};
  }
  s.share = ShareFromPercent(share);
  return s;
}

// The CLI arguments of a shape. Fifteen significant digits pin a single
// (nine would), so each price reads back as the same single.
std::string Arguments(const TScenario& s, int share) {
  std::string out = "--separator=, slu4ij=" + IntegerToText(share);
  for (int k = 0; k < kPapers; ++k) {
    const std::string n = IntegerToText(k + 1);
    const TPaperInput& paper = s.paper[k];
    out += " pok" + n + "=" + DecimalToText(paper.pok, ",") + " prod" + n + "=" + DecimalToText(paper.prod, ",") +
           " muk" + n + "=" + DecimalToText(paper.muk, ",");
    for (int i = 0; i < kLevels; ++i) {
      const std::string row = n + "_" + IntegerToText(i + 1);
      out += " shtuk" + row + "=" + IntegerToText(paper.shtuk[i]) + " dnej" + row + "=" + IntegerToText(paper.dnej[i]);
    }
  }
  return out;
}

double Search(const TPreparedScenario& p, TReportMode mode, unsigned threads, TPlanResult& last,
              bool bestFirst = true) {
  TLatest observer;
  TSearchOptions options;
  options.reports = mode;
  options.threads = threads;
  TSearchTuning tuning;
  tuning.bestFirst = bestFirst;
  const bench::TClock::time_point start = bench::TClock::now();
  try {
    SearchBestPlanTuned(p, observer, options, tuning);
  } catch (const std::exception&) {
    // A plan overflows: the search ends there, after the direct loop's
    // reports up to it, as the program's does.
  }
  last = observer.last;
  return bench::Seconds(start);
}

double DirectEstimate(const TPreparedScenario& p) {
  const std::int64_t bound = p.searchBound;
  const std::int64_t slice[3] = {0, bound / 2, bound};
  float best = 0.0f;
  std::uint64_t reports = 0;
  const bench::TClock::time_point start = bench::TClock::now();
  for (std::int64_t x1 : slice) {
    for (std::int64_t x2 = 0; x2 <= bound; ++x2) {
      for (std::int64_t x3 = 0; x3 <= bound; ++x3) {
        const TPlanResult r = EvaluatePlan(p, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                           static_cast<std::int32_t>(x3));
        if (!(r.total < best)) ++reports, best = r.total;
      }
    }
  }
  if (reports == ~std::uint64_t{0}) std::puts("");
  return bench::Seconds(start) / 3.0 * static_cast<double>(bound + 1);
}

}  // namespace

namespace {

struct TResult {
  std::string name, arguments;
  TScenario scenario;
  double latest = 0.0, every = -1.0, direct = 0.0, walk = -1.0;
};

// The latest-only search's time over the walk's, where either took at least
// 20 ms (below it, starting threads and building tables is most of both).
double Ratio(const TResult& r) {
  constexpr double kFloor = 0.05;
  return r.latest < kFloor && r.walk < kFloor ? 0.0 : r.latest / std::max(r.walk, 1e-6);
}

// The random hunt (see above).
int RandomHunt(long cases, long low, long high, long seed, long top, unsigned threads) {
  using test_support::kScenarioClasses;
  std::vector<TResult> results;
  double worst = 0.0;
  for (long i = 0; i < cases; ++i) {
    const auto& [kind, className] = kScenarioClasses[static_cast<std::size_t>(seed + i) % kScenarioClasses.size()];
    std::mt19937_64 rng(static_cast<std::uint64_t>(seed + i));
    const int b = std::uniform_int_distribution<int>(static_cast<int>(low), static_cast<int>(high))(rng);
    TScenario s = test_support::RandomScenarioOf(kind, rng, b);
    s.paper[std::uniform_int_distribution<int>(0, kPapers - 1)(rng)].shtuk[5] = b;  // the bound reached
    TPreparedScenario p;
    try {
      p = PrepareDemand(s);
    } catch (const std::exception&) {
      continue;  // a paper without days: no search
    }
    TResult r;
    r.name = std::string(className) + " seed " + std::to_string(seed + i) + " B " + std::to_string(p.searchBound);
    // Every class draws its share as a whole percentage.
    const int percent = static_cast<int>(std::lround(s.share * 100.0f));
    r.arguments = ShareFromPercent(percent) == s.share ? Arguments(s, percent) : "-";
    r.scenario = s;
    TPlanResult latest, alone;
    r.latest = Search(p, TReportMode::LatestOnly, threads, latest);
    r.walk = Search(p, TReportMode::LatestOnly, threads, alone, false);
    const double ratio = Ratio(r);
    worst = std::max(worst, ratio);
    std::fprintf(
        stderr, "%-40s %9.3f s %9.3f s %7.3f%s\n", r.name.c_str(), r.latest, r.walk, ratio,
        latest.x == alone.x && std::bit_cast<std::uint32_t>(latest.total) == std::bit_cast<std::uint32_t>(alone.total)
            ? ""
            : " ANSWERS DIFFER");
    results.push_back(std::move(r));
  }
  std::sort(results.begin(), results.end(), [](const TResult& a, const TResult& b) { return Ratio(a) > Ratio(b); });
  std::printf("%zu random landscapes, bounds %ld-%ld, seeds %ld-%ld, %s threads; the %ld with the largest ratio\n\n",
              results.size(), low, high, seed, seed + cases - 1,
              threads == 0 ? "all hardware" : std::to_string(threads).c_str(), top);
  std::printf("| shape | latest only | walk alone | latest / walk |\n|---|---:|---:|---:|\n");
  for (long i = 0; i < top && i < static_cast<long>(results.size()); ++i) {
    const TResult& r = results[static_cast<std::size_t>(i)];
    std::printf("| %s | %.3f | %.3f | %.3f |\n", r.name.c_str(), r.latest, r.walk, Ratio(r));
  }
  std::sort(results.begin(), results.end(), [](const TResult& a, const TResult& b) { return a.latest > b.latest; });
  std::printf("\nslowest: %.3f s (%s); worst ratio %.3f\n\n", results.empty() ? 0.0 : results.front().latest,
              results.empty() ? "-" : results.front().name.c_str(), worst);
  for (long i = 0; i < top && i < static_cast<long>(results.size()); ++i) {
    const TResult& r = results[static_cast<std::size_t>(i)];
    std::printf("ARGS %s | %s\n", r.name.c_str(), r.arguments.c_str());
  }
  return 0;
}

bool Number(std::string_view text, long& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long bound = 300, top = 12, threads = 0, random = 0, low = 300, high = 1000, seed = 1;
  bool every = false, direct = true, walk = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    bool ok = true;
    if (arg.starts_with("--bound=") && arg.find('-', 8) != std::string_view::npos) {
      const std::size_t dash = arg.find('-', 8);
      ok = Number(arg.substr(8, dash - 8), low) && Number(arg.substr(dash + 1), high) && low >= 5 && low <= high;
    } else if (arg.starts_with("--bound="))
      ok = Number(arg.substr(8), bound), low = high = bound;
    else if (arg.starts_with("--random="))
      ok = Number(arg.substr(9), random);
    else if (arg.starts_with("--seed="))
      ok = Number(arg.substr(7), seed);
    else if (arg.starts_with("--top="))
      ok = Number(arg.substr(6), top);
    else if (arg.starts_with("--threads="))
      ok = Number(arg.substr(10), threads);
    else if (arg == "--every")
      every = true;
    else if (arg == "--walk")
      walk = true;
    else if (arg == "--no-direct")
      direct = false;
    else if (arg.starts_with("--only="))
      only = std::string(arg.substr(7));
    else
      ok = false;
    if (!ok || bound < 5) {
      std::fprintf(stderr,
                   "usage: gazety_perf_hunt [--bound=B] [--top=N] [--threads=N] [--every] [--walk] [--no-direct] "
                   "[--only=TEXT]\n"
                   "       gazety_perf_hunt --random=N [--bound=LO-HI] [--seed=S] [--top=N] [--threads=N]\n");
      return 2;
    }
  }
  if (random > 0) return RandomHunt(random, low, high, seed, top, static_cast<unsigned>(threads));
  std::vector<TResult> results;
  for (std::string_view prices : kPriceFamilies) {
    for (std::string_view demand : kDemandShapes) {
      for (int share : kShares) {
        for (bool whole : {true, false}) {
          TResult r;
          r.name = std::string(prices) + " " + std::string(demand) + " " + std::to_string(share) + "% " +
                   (whole ? "whole" : "nonwhole");
          if (!only.empty() && r.name.find(only) == std::string::npos) continue;
          const TScenario s = Make(prices, demand, share, whole, static_cast<std::int32_t>(bound));
          r.arguments = Arguments(s, share);
          r.scenario = s;
          const TPreparedScenario p = PrepareDemand(s);
          TPlanResult latest, all;
          r.latest = Search(p, TReportMode::LatestOnly, static_cast<unsigned>(threads), latest);
          if (every) r.every = Search(p, TReportMode::Every, static_cast<unsigned>(threads), all);
          std::fprintf(stderr, "%-34s %9.3f s%s\n", r.name.c_str(), r.latest,
                       every && !(all.x == latest.x) ? " WALKS DIFFER" : "");
          results.push_back(std::move(r));
        }
      }
    }
  }
  std::sort(results.begin(), results.end(), [](const TResult& a, const TResult& b) { return a.latest > b.latest; });
  // Only for the shapes listed: the direct loop is most of a sweep's time.
  for (long i = 0; i < top && i < static_cast<long>(results.size()); ++i) {
    TResult& r = results[static_cast<std::size_t>(i)];
    const TPreparedScenario p = PrepareDemand(r.scenario);
    TPlanResult answer;
    if (walk) r.walk = Search(p, TReportMode::LatestOnly, static_cast<unsigned>(threads), answer, false);
    if (direct) r.direct = DirectEstimate(p);
  }
  std::printf("B = %ld, %s threads; the %ld slowest of %zu shapes (seconds; direct: 3 values of x1, scaled)\n\n", bound,
              threads == 0 ? "all hardware" : std::to_string(threads).c_str(), top, results.size());
  std::printf(
      "| shape | latest only | walk alone | every report | direct loop | direct / latest "
      "|\n|---|---:|---:|---:|---:|---:|\n");
  for (long i = 0; i < top && i < static_cast<long>(results.size()); ++i) {
    const TResult& r = results[static_cast<std::size_t>(i)];
    const std::string direct = r.direct > 0 ? std::to_string(r.direct).substr(0, 6) : "-";
    const std::string ratio = r.direct > 0 ? std::to_string(r.direct / r.latest).substr(0, 5) : "-";
    std::printf("| %s | %.3f | %s | %s | %s | %s |\n", r.name.c_str(), r.latest,
                r.walk < 0 ? "-" : std::to_string(r.walk).substr(0, 6).c_str(),
                r.every < 0 ? "-" : std::to_string(r.every).substr(0, 6).c_str(), direct.c_str(), ratio.c_str());
  }
  std::printf("\n");
  for (long i = 0; i < top && i < static_cast<long>(results.size()); ++i) {
    const TResult& r = results[static_cast<std::size_t>(i)];
    std::printf("ARGS %s | %s\n", r.name.c_str(), r.arguments.c_str());
  }
  return 0;
}
