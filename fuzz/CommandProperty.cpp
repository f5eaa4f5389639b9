// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Calculate command against its expectation: how it ends (and with which
// message), the progress bar, and one write per result field and report, in
// table order, each the text of the direct search's value.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "command/CalculateCommand.h"
#include "command/ErrorText.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "fuzz/CommandExpectation.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/NumberReading.h"
#include "testsupport/NumberTextModel.h"
#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"

namespace gazety::fuzz {

namespace {

// Memory fields that keep a log of what the command does to them.
class TLoggingFields : public TMemoryFieldSet {
 public:
  using TMemoryFieldSet::TMemoryFieldSet;
  // Logging each call keeps the order and the repeats, which the final field texts alone would not
  // show.
  void SetText(std::string_view name, const std::string& text) override {
    TMemoryFieldSet::SetText(name, text);
    writes.emplace_back(std::string(name), text);
  }
  void SetProgressMax(std::int32_t maximum) override {
    TMemoryFieldSet::SetProgressMax(maximum);
    maxima.push_back(maximum);
  }
  void SetProgressPosition(std::int32_t position) override {
    TMemoryFieldSet::SetProgressPosition(position);
    positions.push_back(position);
  }
  std::vector<std::pair<std::string, std::string>> writes;
  // Kept apart from `writes`, so the order of progress calls relative to field writes is not
  // recorded.
  std::vector<std::int32_t> maxima;
  std::vector<std::int32_t> positions;
};

}  // namespace

// Runs the command once on fields built from the bytes and compares its ending, its message box
// and its logged calls with what Expect predicts. Empty input has no option byte and is skipped.
void CheckCommand(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string sep = CommandSeparator(data[0]);
  const unsigned threads = CommandThreads(data[0]);

  TLoggingFields fields(sep);
  const std::string where = FillCommandFields(data, size, fields);
  // Filling went through the logging SetText too; without this reset the input texts would be
  // counted as result writes.
  fields.writes.clear();
  fields.maxima.clear();
  fields.positions.clear();

  // Must come before the command runs, because the command writes its results into the same fields
  // object that Expect reads.
  const TExpectation expected = Expect(fields, sep);

  TEnd end = TEnd::Done;
  std::string message;
  TCommandOptions options;
  options.separator = sep;
  options.threads = threads;
  try {
    const TCommandOutcome outcome = CalculateCommand(fields, options);
    // No stop flag is set in the options above, so a stopped outcome can only be an error.
    Require(outcome != TCommandOutcome::Stopped, "a run without a stop request stopped: " + where);
    end = outcome == TCommandOutcome::ShareRejected ? TEnd::ShareMessage : TEnd::Done;
  } catch (const EConvertError& e) {
    end = TEnd::Conversion;
    message = e.Message();
  } catch (const EZeroDivide&) {
    end = TEnd::ZeroDivide;
  } catch (const EOverflow&) {
    end = TEnd::Overflow;
  } catch (const std::exception& e) {
    Fail("unexpected exception '" + std::string(e.what()) + "' from " + where);
  }

  // Compared first, so the checks below can use `end` and `expected` interchangeably.
  Require(end == expected.end,
          std::string("ended with ") + EndName(end) + " instead of " + EndName(expected.end) + ": " + where);
  if (end == TEnd::Conversion)
    Require(message == expected.message,
            "conversion message " + Escaped(message) + " instead of " + Escaped(expected.message) + ": " + where);
  if (end == TEnd::ShareMessage) {
    // The count rules out a second box, which the text and caption alone would not reveal.
    Require(fields.MessageCount() == 1 && fields.MessageText() == InvalidShareMessage &&
                fields.MessageCaption() == InvalidShareCaption,
            "the percentage message is wrong: " + where);
  } else {
    Require(fields.MessageCount() == 0, "a message box was shown: " + where);
  }

  // A conversion error, a rejected share, a zero divide or an overflow while reading the fields
  // must leave the results and the progress bar untouched.
  if (!expected.searched) {
    Require(fields.writes.empty() && fields.maxima.empty() && fields.positions.empty(),
            "fields or the progress bar changed before the search: " + where);
    return;
  }
  // Comparing with a one-element vector checks the number of calls and the value together: a bound
  // of 6 set twice gives {6, 6} and fails.
  Require(fields.maxima == std::vector<std::int32_t>{expected.bound},
          "the progress maximum is not set once to the bound: " + where);
  // Holds for two threads as for one, and for a search that overflows: the command must then have
  // shown the same positions as the direct search before it failed.
  Require(fields.positions == expected.run.Progress(), "progress positions differ from the direct search: " + where);

  // One write per result field and report, in table order, matching the direct search's reports.
  const std::vector<TPlanResult> reports = expected.run.Reports();
  const std::size_t perReport = kResultFields.size();
  // Must pass before the loop, since it keeps the index into `writes` within range. No reports
  // means no writes at all.
  Require(fields.writes.size() == perReport * reports.size(),
          Num(fields.writes.size()) + " result writes for " + Num(reports.size()) + " reports: " + where);
  for (std::size_t n = 0; n < reports.size(); ++n) {
    const TPlanResult& r = reports[n];
    for (std::size_t f = 0; f < perReport; ++f) {
      const TFieldRow& field = kResultFields[f];
      // The writes form one run of `perReport` entries per report: with 10 result fields, field 3
      // of report 2 is write 23, all counted from 0.
      const auto& [name, text] = fields.writes[perReport * n + f];
      Require(name == field.name, "result fields written out of order: " + where);
      const TResultValue value = ResultFieldValue(r, field);
      if (const std::int32_t* wanted = std::get_if<std::int32_t>(&value)) {
        const std::int32_t quantity = *wanted;
        // Read back with the model rather than the engine's own reader, so the quantity is checked
        // independently of it.
        const model::TIntegerText back = model::ReadIntegerText(text);
        Require(back.accepted && back.value == quantity, "report " + Num(n) + ": " + name + "=" + Escaped(text) +
                                                             ", plan quantity " + Num(quantity) + ": " + where);
      } else {
        const float want = std::get<float>(value);
        const TReading back = ReadDecimal(text, sep);
        Require(back.accepted, "result text " + Escaped(text) + " does not read back: " + where);
        const float got = static_cast<float>(back.value);
        // Two conditions, because several spellings can read back as the same float. The first
        // compares values after narrowing to float, the precision of the plan's figures; the
        // second demands the exact text DecimalToText gives for this separator.
        Require(got == want && text == DecimalToText(want, sep),
                "report " + Num(n) + ": " + name + "=" + Escaped(text) + " stands for " + FloatBits(got) +
                    ", the direct search found " + FloatBits(want) + ": " + where);
      }
    }
  }
}

}  // namespace gazety::fuzz
