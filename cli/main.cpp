// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// gazety-cli: the headless front end. It starts from the window's state at
// start-up, applies NAME=TEXT assignments to the input fields, runs the
// Calculate command once and prints the resulting state. Its synopsis and
// exit codes are words/CliUsage.h (`gazety-cli --help`), the one source the
// README and the man page are held against (tests/cli_synopsis.py).
//
// Scenario files and NAME=TEXT arguments apply in command-line order, so a
// later one overrides an earlier one; both follow one NAME=TEXT rule
// (command/ScenarioFile.h). --print-fields writes the input texts
// as a scenario file instead of running the command. --explain adds the
// plan's explanation after the usual lines; --json prints one JSON document
// instead of them (cli/InsightOutput). --journal fills the 36 demand fields
// from a sales journal, in its place among the files and NAME=TEXT
// arguments, with the --weekday and --weeks filter wherever those stand;
// --week prints the seven weekday plans instead of one run
// (command/JournalFields, cli/JournalOutput).
//
// Exit codes: 0 the command ran to its end; 1 it showed the percentage
// message or an error (text on stderr); 2 usage error; 130 stopped by SIGINT.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <exception>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "cli/InsightOutput.h"
#include "cli/JournalOutput.h"
#include "cli/ToleranceText.h"
#include "command/CalculateCommand.h"
#include "command/ErrorText.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "command/JournalChain.h"
#include "command/JournalFields.h"
#include "engine/LongSearch.h"
#include "command/ScenarioFile.h"
#include "journal/JournalFile.h"
#include "journal/SwitchingShare.h"
#include "numeric/DecimalSeparator.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"
#include "words/CliUsage.h"
#include "words/JournalReason.h"

namespace {

using namespace gazety;

// Ctrl-C. The first SIGINT asks the search to stop; the state is then
// printed as after a finished run. A SIGINT within a second of the first
// belongs to the same request (`timeout -s INT` sends one to the program and
// one more to its process group) and is ignored; a later one is a deliberate
// second Ctrl-C and ends the program at once, killed by SIGINT.
// Only async-signal-safe calls and lock-free atomics in the handler.
TStopFlag g_stop{false};
static_assert(TStopFlag::is_always_lock_free, "the stop flag is set from a signal handler");

constexpr std::int64_t kInterruptGraceNs = 1'000'000'000;
std::atomic<std::int64_t> g_firstInterruptNs{0};  // 0 until the first SIGINT
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "set from a signal handler");

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

extern "C" void OnInterrupt(int) {
  const int savedErrno = errno;
  const std::int64_t now = MonotonicNs() | 1;  // never 0
  std::int64_t first = 0;
  // Two threads may take SIGINTs at once; exactly one of them is the first.
  if (g_firstInterruptNs.compare_exchange_strong(first, now)) {
    g_stop.store(true, std::memory_order_relaxed);
  } else if (now - first >= kInterruptGraceNs) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGINT, &fallback, nullptr);
    raise(SIGINT);  // blocked in this handler; ends the program when it returns
  }
  errno = savedErrno;
}

void Print(std::FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

const char* const kUsage = gazety::kCliUsage.data();

int UsageError(const std::string& problem) {
  Print(stderr, "gazety-cli: " + problem);
  std::fputs(kUsage, stderr);
  return 2;
}

// "about 3 hours": the largest unit that fits at least once.
std::string AboutDuration(std::uint64_t seconds) {
  const TAboutDuration about = AboutDurationOf(seconds);
  if (about.beyond) return "more than 2000000000 years";
  constexpr const char* kNames[] = {"year", "day", "hour", "minute", "second"};
  return "about " + IntegerToText(static_cast<std::int32_t>(about.count)) + " " + kNames[static_cast<int>(about.unit)] +
         (about.count == 1 ? "" : "s");
}

// The memory fields, with the --trace reports printed as they happen.
class TCliFieldSet : public TMemoryFieldSet {
 public:
  TCliFieldSet(std::string_view separator, bool trace, unsigned threads)
      : TMemoryFieldSet(separator), trace_(trace), threads_(threads) {}

  // The progress range is set just before the search starts: a search that
  // will go plan by plan is said at once, on stderr.
  void SetProgressMax(std::int32_t maximum) override {
    TMemoryFieldSet::SetProgressMax(maximum);
    if (!PlanByPlan(maximum)) return;
    const unsigned threads = threads_ != 0 ? threads_ : std::max(1u, std::thread::hardware_concurrency());
    Print(stderr, "gazety-cli: demand up to " + IntegerToText(maximum) + " copies: above " +
                      IntegerToText(kTableBoundLimit) + " every plan is tried one by one, which takes " +
                      AboutDuration(PlanByPlanSeconds(maximum, threads)) + "; Ctrl-C stops it");
  }

  void SetProgressPosition(std::int32_t position) override {
    TMemoryFieldSet::SetProgressPosition(position);
    if (!trace_) return;
    Trace("progress " + IntegerToText(position));
    FlushTrace();
  }

  void SetText(std::string_view name, const std::string& text) override {
    TMemoryFieldSet::SetText(name, text);
    // The command writes the result fields in table order: the last one
    // completes a report.
    if (trace_ && name == kResultFieldNames.back()) {
      std::string line = "improvement";
      for (std::string_view field : kResultFieldNames) line.append(" ").append(Text(field));
      Trace(std::move(line));
    }
  }

  // Writes the trace lines gathered so far (see Trace).
  void FlushTrace() {
    if (pending_.empty()) return;
    std::fwrite(pending_.data(), 1, pending_.size(), stdout);
    pending_.clear();
    lastFlush_ = std::chrono::steady_clock::now();
  }

 private:
  // One line of the trace. Under node every write is a call into
  // JavaScript and a system call, and the C library there buffers standard
  // output by lines whatever it is told (a file or a pipe looks like a
  // terminal to it): the lines are gathered and written at each progress
  // step, every 16 KiB and at least every 100 ms. Elsewhere the C library
  // buffers by blocks into a pipe or file and by lines on a terminal.
  void Trace(std::string line) {
#if defined(__EMSCRIPTEN__)
    pending_.append(line).push_back('\n');
    if (pending_.size() >= 16384 || std::chrono::steady_clock::now() - lastFlush_ >= std::chrono::milliseconds(100)) {
      FlushTrace();
    }
#else
    Print(stdout, line);
#endif
  }

  bool trace_;
  unsigned threads_;
  std::string pending_;
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

void PrintState(const TCliFieldSet& fields) {
  Print(stdout, "ProgressBar1.Max=" + IntegerToText(fields.ProgressMax()));
  Print(stdout, "ProgressBar1.Position=" + IntegerToText(fields.ProgressPosition()));
  for (std::string_view field : kResultFieldNames) Print(stdout, std::string(field) + "=" + fields.Text(field));
}

// The input texts as a scenario file; a text that would not read back is a
// usage error and nothing is printed.
int PrintFields(const TMemoryFieldSet& fields, std::string_view separator) {
  for (std::string_view field : kInputFieldNames) {
    const std::string reason = UnwritableTextReason(fields.Text(field));
    if (!reason.empty()) {
      Print(stderr, "gazety-cli: --print-fields: cannot write " + std::string(field) + ": " + reason);
      return 2;
    }
  }
  const std::string text = WriteScenarioText(fields, separator);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

bool ParseThreads(std::string_view text, unsigned& threads) {
  if (text.empty() || text.size() > 4) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  threads = value;
  return true;
}

// What the command line asks for, once it has been read.
struct TCliOptions {
  std::string separator;
  bool trace = false;
  bool printFields = false;
  unsigned threads = 0;
  TInsightRequest insight;
  // Scenario files and NAME=TEXT arguments in command-line order, each with
  // the separator its file was written with ("" for an argument or a file
  // that names none).
  struct TAssignment {
    std::string name, text, written;
  };
  std::vector<TAssignment> assignments;
  // The sales journal, its filter and where its fields go among the
  // assignments.
  std::optional<TSalesJournal> journal;
  std::string journalPath;
  TJournalFilter journalFilter;
  std::size_t journalAt = 0;
  bool week = false;
  bool journalShare = false;
  std::optional<std::string> hoursText, arrivalsPath;
};

// How reading the command line ended when there is nothing to run: the exit
// code, with its text already written.
struct TCliExit {
  int code;
};

// Reads the arguments; scenario files are read here, in their place.
std::variant<TCliOptions, TCliExit> ParseArguments(int argc, char** argv) {
  TCliOptions options;
  bool separatorGiven = false;
  std::optional<std::string> toleranceText;
  const auto usage = [](const std::string& problem) { return TCliExit{UsageError(problem)}; };

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return TCliExit{0};
    }
    if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--print-fields") {
      options.printFields = true;
    } else if (arg.substr(0, 11) == "--scenario=") {
      if (arg.size() == 11) return usage("--scenario takes a file name ('-' for standard input)");
      TScenarioParse scenario = ReadScenarioFile(std::string(arg.substr(11)));
      if (!scenario.Ok()) {
        Print(stderr, "gazety-cli: " + scenario.error);
        return TCliExit{2};
      }
      for (auto& assignment : scenario.assignments) {
        options.assignments.push_back({std::move(assignment.name), std::move(assignment.text), scenario.separator});
      }
    } else if (arg.substr(0, 10) == "--journal=") {
      // Read once the opening hours are known, below.
      if (arg.size() == 10) return usage("--journal takes a file name");
      if (!options.journalPath.empty()) return usage("--journal given twice");
      options.journalPath = std::string(arg.substr(10));
      options.journalAt = options.assignments.size();
    } else if (arg.substr(0, 8) == "--hours=") {
      options.hoursText = std::string(arg.substr(8));
    } else if (arg.substr(0, 11) == "--arrivals=") {
      if (arg.size() == 11) return usage("--arrivals takes a file name");
      options.arrivalsPath = std::string(arg.substr(11));
    } else if (arg == "--journal-share") {
      options.journalShare = true;
    } else if (arg.substr(0, 10) == "--weekday=") {
      unsigned weekday = 0;
      if (!ParseThreads(arg.substr(10), weekday) || weekday < 1 || weekday > 7) {
        return usage("--weekday takes 1 (Monday) to 7 (Sunday)");
      }
      options.journalFilter.weekday = static_cast<int>(weekday);
    } else if (arg.substr(0, 8) == "--weeks=") {
      unsigned weeks = 0;
      if (!ParseThreads(arg.substr(8), weeks) || weeks < 1) return usage("--weeks takes a whole number from 1 to 9999");
      options.journalFilter.weeks = static_cast<int>(weeks);
    } else if (arg == "--week") {
      options.week = true;
    } else if (arg == "--explain") {
      options.insight.explain = true;
    } else if (arg == "--json") {
      options.insight.json = true;
    } else if (arg.substr(0, 12) == "--tolerance=") {
      toleranceText = std::string(arg.substr(12));
    } else if (arg.substr(0, 12) == "--separator=") {
      const std::string_view value = arg.substr(12);
      if (value.empty() || FirstCharacter(value) != value) return usage("--separator takes one character");
      options.separator = std::string(value);
      separatorGiven = true;
    } else if (arg.substr(0, 10) == "--threads=") {
      if (!ParseThreads(arg.substr(10), options.threads)) return usage("--threads takes a whole number");
    } else if (const auto eq = arg.find('='); eq != std::string_view::npos && eq > 0 && arg[0] != '-') {
      TScenarioAssignment assignment;
      const std::string reason = ParseAssignment(arg, assignment, TAssignable::EditFields);
      if (!reason.empty()) return usage(reason);
      options.assignments.push_back({std::move(assignment.name), std::move(assignment.text), ""});
    } else {
      return usage("unexpected argument '" + std::string(arg) + "'");
    }
  }
  if (!separatorGiven) options.separator = EnvironmentDecimalSeparator();
  if (options.trace && options.insight.json) return usage("--trace and --json do not go together");
  if (options.journalPath.empty() &&
      (options.week || options.journalFilter.weekday != 0 || options.journalFilter.weeks != 0)) {
    return usage("--week, --weekday and --weeks need --journal");
  }
  if (options.journalPath.empty() && (options.hoursText || options.arrivalsPath || options.journalShare)) {
    return usage("--hours, --arrivals and --journal-share need --journal");
  }
  if (options.hoursText) {
    const std::string reason = ParseOpeningHours(*options.hoursText, options.journalFilter.hours);
    if (!reason.empty()) return usage("--hours: " + reason);
  }
  if (options.arrivalsPath) {
    TJournalProblem problem;
    const std::optional<std::string> text = ReadTextFile(*options.arrivalsPath, problem);
    const std::string reason =
        text ? ParseArrivals(*text, options.journalFilter.hours) : JournalProblemText(problem, TLanguage::English);
    if (!reason.empty()) {
      Print(stderr, "gazety-cli: " + (text ? *options.arrivalsPath + ": " : std::string()) + reason);
      return TCliExit{2};
    }
  }
  if (!options.journalPath.empty()) {
    TJournalParse journal = ReadJournalFile(options.journalPath, options.journalFilter.hours);
    if (!journal.Ok()) {
      Print(stderr, "gazety-cli: " + JournalProblemText(journal.problem, TLanguage::English));
      return TCliExit{2};
    }
    // A journal of a header alone fills nothing: said, and the run goes on.
    if (journal.journal.rows.empty())
      Print(stderr, "gazety-cli: " + HeaderOnlyText(options.journalPath, TLanguage::English));
    options.journal = std::move(journal.journal);
  }
  if (options.week && (options.journalFilter.weekday != 0 || options.insight.json || options.insight.explain ||
                       options.trace || options.printFields)) {
    return usage("--week goes with --journal and --weeks alone");
  }
  if (options.journal) {
    // The journal's fields in its place, with the filter as finally given.
    // Whole numbers only: no separator to read them under.
    std::vector<TCliOptions::TAssignment> filled;
    if (options.journalShare) {
      const TSwitchingShare share = SwitchingShareOf(*options.journal, options.journalFilter);
      if (share.known) {
        filled.push_back({std::string(FieldName(TFieldKind::Share)), IntegerToText(share.percent), ""});
      } else {
        Print(stderr, "gazety-cli: --journal-share: " + SwitchingShareUnknownText(share) + "; slu4ij left as it is");
      }
    }
    // The share in force once every assignment applies takes the switchers
    // out of the journal's demand.
    std::string shareText(FindField(FieldName(TFieldKind::Share))->defaultText);
    for (std::size_t i = 0; i <= options.assignments.size(); ++i) {
      if (i == options.journalAt && !filled.empty()) shareText = filled.front().text;
      if (i == options.assignments.size()) break;
      const auto& [name, text, written] = options.assignments[i];
      if (name == FieldName(TFieldKind::Share)) {
        shareText = ReadUnderSeparator(name, text, written, options.separator);
      }
    }
    options.journalFilter.switchingShare = SwitchingShareOfText(shareText, options.separator);
    for (const auto& [name, text] : DemandFieldTexts(DemandFromJournal(*options.journal, options.journalFilter))) {
      filled.push_back({name, text, ""});
    }
    options.assignments.insert(options.assignments.begin() + static_cast<std::ptrdiff_t>(options.journalAt),
                               filled.begin(), filled.end());
  }
  if (toleranceText) {
    const std::optional<TTolerance> tolerance = ParseTolerance(*toleranceText, options.separator);
    if (!tolerance) {
      // One line naming what is wrong; the whole usage text would bury it.
      const bool negative = !toleranceText->empty() && toleranceText->front() == '-';
      Print(stderr,
            "gazety-cli: --tolerance '" + *toleranceText + "' " +
                (negative ? "is negative: give a percentage (like 1%) or an amount of 0 or more"
                          : "is neither a percentage (like 1%) nor an amount (like 0" + options.separator + "5)"));
      return TCliExit{2};
    }
    options.insight.tolerance = *tolerance;
  }
  return options;
}

// The seven weekday plans from the journal on the fields as given; exit 1
// when a weekday's run failed (its message follows the table).
int PrintWeek(const TMemoryFieldSet& fields, const TCliOptions& cli) {
  TCommandOptions options;
  options.separator = cli.separator;
  options.threads = cli.threads;
  const auto week = WeekPlans(fields, *cli.journal, cli.journalFilter.weeks, options, cli.journalFilter.hours);
  const std::string text = WeekText(week, cli.journalFilter.weeks);
  std::fwrite(text.data(), 1, text.size(), stdout);
  const bool failed = std::any_of(week.begin(), week.end(), [](const TWeekdayPlan& day) { return !day.error.empty(); });
  return std::fflush(stdout) != 0 || failed ? 1 : 0;
}

// Applies the assignments and runs the Calculate command once (or prints
// the fields); returns the exit code.
int Run(const TCliOptions& cli) {
  TCliFieldSet fields(cli.separator, cli.trace, cli.threads);
  // A file written with another separator means the same numbers here.
  for (const auto& [name, text, written] : cli.assignments) {
    fields.TMemoryFieldSet::SetText(name, ReadUnderSeparator(name, text, written, cli.separator));
  }
  if (cli.printFields) return PrintFields(fields, cli.separator);
  if (cli.week) return PrintWeek(fields, cli);

  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A write blocked on a full pipe or terminal resumes after the handler
  // instead of failing with EINTR, so the state print stays whole.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);

  TCommandOptions options;
  options.separator = cli.separator;
  options.stop = &g_stop;
  options.threads = cli.threads;
  options.latestOnly = !cli.trace;  // without --trace only the final state is printed

  // The journal's fields are in place among the assignments already.
  const TJournalChainRun run =
      RunJournalChain(fields, cli.journal ? &*cli.journal : nullptr, cli.journalFilter, options, false);
  fields.FlushTrace();
  int exitCode = 0;
  const TRunEnd end{run.outcome, run.failure};
  if (run.failure) {
    try {
      std::rethrow_exception(run.failure);
    } catch (const Exception& e) {
      Print(stderr, ErrorBoxText(e.Message()));
    }
    exitCode = 1;
  } else {
    switch (run.outcome) {
      case TCommandOutcome::Completed: exitCode = 0; break;
      case TCommandOutcome::ShareRejected:
        Print(stderr, fields.MessageText());
        exitCode = 1;
        break;
      case TCommandOutcome::Stopped: exitCode = 130; break;
    }
  }
  if (!cli.insight.json) PrintState(fields);
  TInsightRequest insight = cli.insight;
  if (run.report) insight.journal = &*run.report;
  PrintInsight(stdout, fields, run.record, end, cli.separator, insight);
  std::fflush(stdout);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = ParseArguments(argc, argv);
  if (const auto* exit = std::get_if<TCliExit>(&parsed)) return exit->code;
  return Run(std::get<TCliOptions>(parsed));
}
