// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The fuzz targets: one row each, {name, property, seed corpus, mutants}.
// Everything else derives from this table: the libFuzzer programs
// (<name>_fuzzer, each FuzzerMain.cpp compiled with its name), the replay
// program's targets, the ctest replays (fuzz_replay_<name>) and the targets
// of `make fuzz` and `make fuzz-campaign` (CMake and make read the rows).
// A new target is one row here plus its property.
//
// A property takes the fuzzer's bytes, runs the code under test and the
// reference models (NumberTextModel.h, Utf8Model.h, JsonModel.h,
// ScenarioFileModel.h), and on any disagreement prints what differs (with
// the input escaped) and aborts, which the fuzzer or the replay program
// reports. Every byte string is a valid input; the first byte often picks
// options:
//   decimal input:   [separator choice] text...
//   integer input:   text...
//   decimal output:  [separator choice] 4-byte single bit patterns (little endian)...
//   command:         [options] ( [field index] text '\n' )...   (CommandExpectation.h)
//   json report:     as the command, so it grows from the command's seeds
//   scenario file:   the file's bytes
//   plan insight:    see PlanInsightProperty.cpp
//   soft extended:   see SoftExtendedProperty.cpp
//   day by day:      see DayByDayProperty.cpp
//   journal csv:     the file's bytes
//
// The seed corpus is the folder fuzz/corpus/<corpus>; mutants is how many
// seeded mutants of it the ctest replay checks (sized for a few seconds each
// in the sanitizer build).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gazety::fuzz {

void CheckDecimalInput(const std::uint8_t* data, std::size_t size);
void CheckIntegerInput(const std::uint8_t* data, std::size_t size);
void CheckDecimalOutput(const std::uint8_t* data, std::size_t size);
void CheckCommand(const std::uint8_t* data, std::size_t size);
void CheckJsonReport(const std::uint8_t* data, std::size_t size);
void CheckScenarioFile(const std::uint8_t* data, std::size_t size);
void CheckPlanInsight(const std::uint8_t* data, std::size_t size);
void CheckSoftExtended(const std::uint8_t* data, std::size_t size);
void CheckDayByDay(const std::uint8_t* data, std::size_t size);
void CheckJournalCsv(const std::uint8_t* data, std::size_t size);

using TCheck = void (*)(const std::uint8_t* data, std::size_t size);

struct TFuzzTarget {
  std::string_view name;
  TCheck check;
  std::string_view corpus;
  unsigned mutants;
};

// Keep one row per line in this form: CMake and make read it.
inline constexpr TFuzzTarget kFuzzTargets[] = {
    {"decimal_input", CheckDecimalInput, "decimal_input", 20000},
    {"integer_input", CheckIntegerInput, "integer_input", 20000},
    {"decimal_output", CheckDecimalOutput, "decimal_output", 20000},
    {"command", CheckCommand, "command", 400},
    {"json_report", CheckJsonReport, "command", 400},
    {"scenario_file", CheckScenarioFile, "scenario_file", 20000},
    {"plan_insight", CheckPlanInsight, "plan_insight", 500},
    {"soft_extended", CheckSoftExtended, "soft_extended", 20000},
    {"day_by_day", CheckDayByDay, "day_by_day", 2000},
    {"journal_csv", CheckJournalCsv, "journal_csv", 5000},
};

// The row of that name, or null.
constexpr const TFuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const TFuzzTarget& target : kFuzzTargets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

}  // namespace gazety::fuzz
