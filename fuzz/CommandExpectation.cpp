// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "fuzz/CommandExpectation.h"

#include <cmath>

#include "command/FieldTable.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "fuzz/NumberReading.h"
#include "testsupport/NumberTextModel.h"
#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"

namespace gazety::fuzz {

// Predicts how one run of the command over a set of field texts must end, and builds such texts
// from raw bytes. FillCommandFields turns the bytes into field texts; Expect then reads the fields
// in kInputFields order, returns at the first one that must fail, and otherwise runs the direct
// search into the expectation's `run`. An outcome the command should reach is recorded as a TEnd,
// while a broken assumption of the check itself goes to Require or Fail.
const char* EndName(TEnd end) {
  switch (end) {
    case TEnd::Done: return "done";
    case TEnd::ShareMessage: return "percentage message";
    case TEnd::Conversion: return "conversion error";
    case TEnd::ZeroDivide: return "division by zero";
    case TEnd::Overflow: return "overflow";
  }
  return "?";
}

// What the command must do with these fields, worked out from the models for
// the texts and from the engine's direct search for the plans.
TExpectation Expect(const TMemoryFieldSet& fields, std::string_view sep) {
  TExpectation out;
  // Returns false once `out` holds the conversion error, so the caller can return `out` as it is.
  // The model alone decides whether the text is a number; ReadDecimal only supplies the value, and
  // its rejecting a text the model takes is a failed check, not an expected error.
  auto decimal = [&](std::string_view name, TExtended& value) {
    const std::string text = fields.Text(name);
    const model::TDecimalText m = model::ReadDecimalText(text, sep);
    if (!m.accepted || model::DecimalVerdict(m) != model::TDecimalVerdict::Value) {
      out.end = TEnd::Conversion;
      out.message = FloatMessage(text);
      return false;
    }
    const TReading r = ReadDecimal(text, sep);
    Require(r.accepted, "decimal input rejects " + Escaped(text) + " (field " + std::string(name) + ")");
    value = r.value;
    return true;
  };
  auto whole = [&](std::string_view name, std::int32_t& value) {
    const std::string text = fields.Text(name);
    const model::TIntegerText m = model::ReadIntegerText(text);
    if (!m.accepted) {
      out.end = TEnd::Conversion;
      out.message = IntegerMessage(text);
      return false;
    }
    value = m.value;
    return true;
  };

  // The fields in the command's reading order, each by the rules of its kind.
  TScenario scenario;
  for (const TFieldRow& field : kInputFields) {
    // Papers and rows count from 1 in the table: paper 2, row 3 lands in scenario.paper[1], index
    // 2. Paper 0 leaves the pointer null, so the price, level and days cases need a row with a
    // paper.
    TPaperInput* const paper = field.paper > 0 ? &scenario.paper[field.paper - 1] : nullptr;
    switch (field.kind) {
      case TFieldKind::Share: {
        TExtended percent = 0;
        if (!decimal(field.name, percent)) return out;
        try {
          scenario.share = ShareFromPercent(percent);
        } catch (const EOverflow&) {
          out.end = TEnd::Overflow;
          return out;
        }
        // Checked before the next field is read, so a share out of range wins over a malformed
        // text further down the table.
        if (!ShareInRange(scenario.share)) {
          out.end = TEnd::ShareMessage;
          return out;
        }
        break;
      }
      case TFieldKind::Price: {
        TExtended v = 0;
        if (!decimal(field.name, v)) return out;
        const float stored = static_cast<float>(v);
        // A number can be read without trouble and still not fit a float: 1e39 turns into infinity
        // here and counts as overflow.
        if (std::isinf(stored)) {
          out.end = TEnd::Overflow;
          return out;
        }
        paper->*field.price = stored;
        break;
      }
      case TFieldKind::Level:
        if (!whole(field.name, paper->shtuk[field.row - 1])) return out;
        break;
      case TFieldKind::Days:
        if (!whole(field.name, paper->dnej[field.row - 1])) return out;
        break;
      default: Fail("a result field among the inputs: " + std::string(field.name));
    }
  }
  TPreparedScenario prepared;
  try {
    prepared = PrepareDemand(scenario);
  } catch (const EZeroDivide&) {
    out.end = TEnd::ZeroDivide;
    return out;
  }
  // Set before the search runs, so an overflow inside it still counts as searched and the calls
  // recorded up to then stay in `out.run` for comparison.
  out.searched = true;
  out.bound = prepared.searchBound;
  Require(out.bound >= 0 && out.bound <= kLevelCap, "the search bound " + Num(out.bound) + " escaped the cap");
  try {
    SearchBestPlanDirect(prepared, out.run);
  } catch (const EOverflow&) {
    out.end = TEnd::Overflow;
  }
  return out;
}

std::string CommandSeparator(std::uint8_t options) { return options & 1 ? "." : ","; }
// Options 3 gives 1 + 1 = 2 threads, options 1 gives one; bits above bit 1 change nothing.
unsigned CommandThreads(std::uint8_t options) { return 1 + ((options >> 1) & 1); }

std::string FillCommandFields(const std::uint8_t* data, std::size_t size, TMemoryFieldSet& fields) {
  // Starts past the option byte. With a newline at index 4, a record at 1 has its text in bytes 2
  // and 3 and the next record starts at 5. The modulo lets any byte name a field, and a last text
  // without a newline runs to the end of the data.
  for (std::size_t at = 1; at < size;) {
    const std::string_view name = kInputFieldNames[data[at] % kInputFieldNames.size()];
    const std::uint8_t* begin = data + at + 1;
    const std::uint8_t* end = begin;
    while (end < data + size && *end != '\n') ++end;
    fields.SetText(name, std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)));
    at = static_cast<std::size_t>(end - data) + 1;
  }
  // Small demand levels keep one run short: a level above the cap is taken modulo cap + 1.
  for (const TFieldRow& field : kInputFields) {
    if (field.kind != TFieldKind::Level) continue;
    const model::TIntegerText level = model::ReadIntegerText(fields.Text(field.name));
    // With a cap of 20, level 25 becomes 25 % 21 = 4 and 21 becomes 0. Negative levels and texts
    // that are no integer stay, so those paths are still exercised.
    if (level.accepted && level.value > kLevelCap) fields.SetText(field.name, Num(level.value % (kLevelCap + 1)));
  }
  std::string inputs;
  for (std::string_view name : kInputFieldNames) {
    inputs += ' ';
    inputs += name;
    inputs += '=';
    inputs += Escaped(fields.Text(name));
  }
  // Reads data[0] whatever `size` is, so the caller must pass at least one byte.
  return "the command with separator " + Escaped(CommandSeparator(data[0])) + ", " + Num(CommandThreads(data[0])) +
         " thread(s) and fields" + inputs;
}

}  // namespace gazety::fuzz
