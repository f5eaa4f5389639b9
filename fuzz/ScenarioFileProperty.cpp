// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The scenario-file property: arbitrary bytes as a file are accepted exactly
// when the grammar of the manual page says so (ScenarioFileModel.h); a rejection
// names FILE:LINE (FILE alone for the file as a whole) and one reason that
// applies to that line, and gives no assignments, so nothing can be
// computed from half a file; an accepted file applied to the start-up
// fields, written back as --print-fields writes it and read again, gives
// the same 46 texts.
#include <string>
#include <string_view>
#include <vector>

#include "command/ScenarioFile.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/PropertySupport.h"
#include "testsupport/ScenarioFileModel.h"

namespace gazety::fuzz {

namespace {

constexpr std::string_view kFileName = "day.txt";

const std::vector<std::string>& Names(bool inputs) {
  static const std::vector<std::string> kInputs(kInputFieldNames.begin(), kInputFieldNames.end());
  static const std::vector<std::string> kResults(kResultFieldNames.begin(), kResultFieldNames.end());
  return inputs ? kInputs : kResults;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

// The reason the CLI gives for each kind of bad line.
std::string ReasonText(model::TScenarioModel::Problem problem, const model::TScenarioModel& m) {
  using P = model::TScenarioModel::Problem;
  switch (problem) {
    case P::NulByte: return "NUL byte";
    case P::InvalidUtf8: return "invalid UTF-8";
    case P::NoEquals: return "expected NAME=TEXT";
    case P::UnknownField: return "unknown field " + Quoted(m.badName);
    case P::ResultField: return Quoted(m.badName) + " is a result field; only input fields can be set";
    case P::Twice: return Quoted(m.badName) + " set twice (first on line " + Num(m.firstLine) + ")";
    case P::TooLarge: return "larger than 1 MiB";
    case P::None: break;
  }
  return "?";
}

void Apply(const std::vector<TScenarioAssignment>& assignments, TMemoryFieldSet& fields) {
  for (const auto& a : assignments) fields.SetText(a.name, a.text);
}

}  // namespace

void CheckScenarioFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);
  const std::string where = "the scenario file " + Escaped(bytes);
  const TScenarioParse got = ParseScenarioText(bytes, kFileName);
  const model::TScenarioModel want = model::ReadScenarioModel(bytes, Names(true), Names(false));

  if (!want.problems.empty()) {
    Require(!got.Ok(), "accepted although line " + Num(want.badLine) + " is bad: " + where);
    Require(got.assignments.empty(), "a rejected file still gives assignments: " + where);
    const bool wholeFile = want.problems.front() == model::TScenarioModel::Problem::TooLarge;
    std::string place(kFileName);
    if (!wholeFile) place += ':', place += Num(want.badLine);
    place += ": ";
    Require(got.error.starts_with(place),
            "the error " + Escaped(got.error) + " does not start with " + Escaped(place) + ": " + where);
    const std::string reason = got.error.substr(place.size());
    bool known = false;
    for (const auto problem : want.problems) known = known || reason == ReasonText(problem, want);
    Require(known, "the reason " + Escaped(reason) + " does not fit line " + Num(want.badLine) + ": " + where);
    return;
  }
  Require(got.Ok(), "rejected with " + Escaped(got.error) + ": " + where);
  Require(got.assignments.size() == want.assignments.size(),
          Num(static_cast<std::int64_t>(got.assignments.size())) + " assignments instead of " +
              Num(static_cast<std::int64_t>(want.assignments.size())) + ": " + where);
  for (std::size_t n = 0; n < want.assignments.size(); ++n) {
    const auto& [name, text] = want.assignments[n];
    Require(got.assignments[n].name == name && got.assignments[n].text == text,
            "assignment " + Num(static_cast<std::int64_t>(n)) + " reads " + got.assignments[n].name + "=" +
                Escaped(got.assignments[n].text) + ", not " + name + "=" + Escaped(text) + ": " + where);
  }

  // Back out as --print-fields writes it (it refuses a text that cannot
  // stand on one line) and in again.
  TMemoryFieldSet fields(",");
  Apply(got.assignments, fields);
  bool writable = true;
  for (std::string_view name : kInputFieldNames) {
    const std::string text = fields.Text(name);
    const bool canWrite = model::WritableOnOneLine(text);
    Require(UnwritableTextReason(text).empty() == canWrite, std::string(name) + "=" + Escaped(text) +
                                                                (canWrite ? " is refused" : " is not refused") +
                                                                " by --print-fields: " + where);
    writable = writable && canWrite;
  }
  if (!writable) return;
  const std::string written = WriteScenarioText(fields, ",");
  const TScenarioParse again = ParseScenarioText(written, "printed");
  Require(again.Ok(), "the printed fields " + Escaped(written) + " do not read back: " + Escaped(again.error));
  Require(again.assignments.size() == kInputFieldNames.size(), "the printed fields do not name all 46: " + where);
  TMemoryFieldSet reread(",");
  Apply(again.assignments, reread);
  for (std::size_t n = 0; n < kInputFieldNames.size(); ++n) {
    const std::string_view name = kInputFieldNames[n];
    Require(again.assignments[n].name == name, "the printed fields are out of order: " + where);
    Require(reread.Text(name) == fields.Text(name), std::string(name) + "=" + Escaped(fields.Text(name)) +
                                                        " reads back as " + Escaped(reread.Text(name)) + ": " + where);
  }
}

}  // namespace gazety::fuzz
