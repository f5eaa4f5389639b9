// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// --json against the plain output of the same run: a strict JSON document
// with every input text, the progress bar and result texts of the plain
// output, the values of the last report, the outcome and the exact error
// message, and the plan explained when there is one.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <variant>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/InsightOutput.h"
#include "command/CalculateCommand.h"
#include "command/ErrorText.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "command/RunRecord.h"
#include "fuzz/CommandExpectation.h"
#include "fuzz/FuzzTargets.h"
#include "testsupport/JsonModel.h"
#include "testsupport/NumberTextModel.h"
#include "fuzz/PropertySupport.h"
#include "testsupport/Utf8Model.h"
#include "numeric/Exceptions.h"

namespace gazety::fuzz {

namespace {

// What --json prints for a run that ended like this.
std::string CaptureJson(const TMemoryFieldSet& fields, const TRunRecord& record, const TRunEnd& end,
                        const std::string& sep) {
  char* buffer = nullptr;
  std::size_t length = 0;
  // The stream writes into memory that it allocates and grows itself. Buffer and length are
  // dependable only after a flush or close.
  std::FILE* stream = open_memstream(&buffer, &length);
  if (stream == nullptr) Fail("open_memstream failed");
  TInsightRequest request;
  request.json = true;
  PrintInsight(stream, fields, record, end, sep, request);
  // Must come before the string is built, because closing is what brings buffer and length up to
  // date.
  std::fclose(stream);
  std::string document(buffer, length);
  // The memory outlives the stream and belongs to the caller, so it is freed once it has been
  // copied.
  std::free(buffer);
  return document;
}

// Looks up a key and aborts with a message if object is not an object, the key is absent or the
// value has another type. The result refers into the document, so the parsed document must outlive
// it. For a value that has to be null use IsNull.
const model::TJson& Member(const model::TJson& object, std::string_view key, model::TJson::Kind kind,
                           const std::string& where) {
  // Built by appending: g++ 12 warns falsely about "literal" + std::string here.
  const auto about = [&](std::string_view before, std::string_view after) {
    std::string what(before);
    what += key;
    what += after;
    return what += where;
  };
  Require(object.kind == model::TJson::Kind::Object, about("not an object where '", "' belongs: "));
  const model::TJson* value = object.Find(key);
  Require(value != nullptr, about("no '", "' in the document: "));
  Require(value->kind == kind, about("'", "' has the wrong type: "));
  return *value;
}

// False for an absent key as well as for a non-null value, so a Require on it also demands that
// the key is there.
bool IsNull(const model::TJson& object, std::string_view key) {
  const model::TJson* value = object.Find(key);
  return value != nullptr && value->kind == model::TJson::Kind::Null;
}

// A JSON string that stands for `text`: the same bytes, or, where `text` is
// not valid UTF-8, the same with its ill-formed bytes replaced by U+FFFD.
bool StandsFor(const model::TJson& value, std::string_view text) {
  if (value.kind != model::TJson::Kind::String) return false;
  // Well-formed text must match byte for byte. Replacement characters are tolerated only where the
  // original text was itself ill-formed.
  return model::IsUtf8(text) ? value.text == text : model::ReplacedView(value.text) == model::ReplacedView(text);
}

// Reads the number's own text as a double and requires all of it to be consumed, so the caller can
// compare values however the number was written.
double NumberOf(const model::TJson& value) {
  double d = 0;
  const auto r = std::from_chars(value.text.data(), value.text.data() + value.text.size(), d);
  Require(r.ec == std::errc() && r.ptr == value.text.data() + value.text.size(), "unreadable number " + value.text);
  return d;
}

}  // namespace

// Runs the command once, then holds three things against each other: the fields it left behind,
// the document printed from its record, and the model's expectation worked out beforehand.
void CheckJsonReport(const std::uint8_t* data, std::size_t size) {
  using K = model::TJson::Kind;
  if (size == 0) return;
  const std::string sep = CommandSeparator(data[0]);
  TMemoryFieldSet fields(sep);
  const std::string where = "--json of " + FillCommandFields(data, size, fields);
  // CalculateCommand writes its results into fields, so the texts from before the run are kept
  // here for the case where no result is reported.
  const TMemoryFieldSet before = fields;
  // Worked out before the run, while fields still holds only what the input filled in.
  const TExpectation expected = Expect(fields, sep);

  // The CLI's run, then its --json document.
  TCommandOptions options;
  options.separator = sep;
  options.threads = CommandThreads(data[0]);
  options.latestOnly = true;  // as the CLI asks without --trace, which --json excludes
  TRunRecord record;
  // The run fills record through this pointer, and CaptureJson then reads it.
  options.record = &record;
  TRunEnd end;
  try {
    end.outcome = CalculateCommand(fields, options);
  } catch (const Exception&) {
    // Keeps the exception alive beyond the handler, so that PrintInsight can describe the failure.
    // A run that throws leaves end.outcome as it was constructed.
    end.failure = std::current_exception();
  }
  const std::string document = CaptureJson(fields, record, end, sep);

  std::string problem;
  const std::optional<model::TJson> read = model::ReadJson(document, problem);
  Require(read.has_value(), "the document is not JSON (" + problem + "): " + Escaped(document) + " from " + where);
  // Refers into read, as do all the members taken from it below.
  const model::TJson& root = *read;
  Require(Member(root, "separator", K::String, where).text == sep, "the separator is wrong: " + where);

  const model::TJson& inputs = Member(root, "inputs", K::Object, where);
  // The count is checked first so that the loop can index keys and items directly. The loop then
  // also fixes the order of the inputs, not just their presence.
  Require(inputs.keys.size() == kInputFieldNames.size(), "not 46 inputs: " + where);
  for (std::size_t n = 0; n < kInputFieldNames.size(); ++n) {
    Require(inputs.keys[n] == kInputFieldNames[n] && StandsFor(inputs.items[n], fields.Text(kInputFieldNames[n])),
            "input " + std::string(kInputFieldNames[n]) + " is not its text: " + where);
  }

  // The progress bar and the result texts are those of the plain output.
  const model::TJson& progress = Member(root, "progress", K::Object, where);
  // Compared as text, so a position of 5 must be written 5 and not 5.0.
  Require(Member(progress, "maximum", K::Number, where).text == Num(fields.ProgressMax()) &&
              Member(progress, "position", K::Number, where).text == Num(fields.ProgressPosition()),
          "the progress bar differs from the plain output: " + where);
  // Without a search there is no bound to expect, and the only demand is that the document agrees
  // with the fields.
  if (expected.searched) {
    Require(fields.ProgressMax() == expected.bound, "the progress maximum is not the bound: " + where);
    const std::vector<std::int32_t> positions = expected.run.Progress();
    // A search that made no progress steps gives no last position to compare with.
    if (!positions.empty()) {
      Require(fields.ProgressPosition() == positions.back(), "the progress position is not the last one: " + where);
    }
  }
  const std::vector<TPlanResult> reports = expected.run.Reports();
  const model::TJson& results = Member(root, "results", K::Object, where);
  Require(results.keys.size() == kResultFieldNames.size(), "not 7 results: " + where);
  for (const TFieldRow& field : kResultFields) {
    const std::string name(field.name);
    const model::TJson& result = Member(results, name, K::Object, where);
    std::string want = before.Text(name);  // no report: the texts stay
    std::optional<TResultValue> planValue;
    if (!reports.empty()) {
      // Only the last report counts, because each later one replaces the texts shown before it.
      planValue = ResultFieldValue(reports.back(), field);
      // A result is either a whole number or a single. The whole number prints plainly, and the
      // single goes through the decimal model with the run's separator.
      if (const std::int32_t* quantity = std::get_if<std::int32_t>(&*planValue)) {
        want = Num(*quantity);
      } else {
        want = model::DecimalTextOf(std::get<float>(*planValue), sep);
      }
    }
    // The field is checked before the document, so a wrong result text is reported as a fault of
    // the plain output and not of the JSON.
    Require(fields.Text(name) == want, "the plain output shows " + name + "=" + Escaped(fields.Text(name)) + ", not " +
                                           Escaped(want) + ": " + where);
    Require(Member(result, "text", K::String, where).text == want,
            "the document's " + name + " text differs: " + where);
    if (reports.empty()) {
      // The key must still be present with null, while the text beside it keeps what the field
      // showed before the run.
      Require(IsNull(result, "value"), "a value for " + name + " without a plan: " + where);
    } else {
      const model::TJson& value = Member(result, "value", K::Number, where);
      if (const std::int32_t* quantity = std::get_if<std::int32_t>(&*planValue)) {
        Require(value.text == Num(*quantity), "the value of " + name + " is " + value.text + ": " + where);
      } else {
        const float single = std::get<float>(*planValue);
        // A single widens to double exactly, so the document must carry enough digits. For the
        // single nearest 0.1 the text 0.1 would fail, since it reads as a different double from
        // 0.100000001490116...
        Require(NumberOf(value) == static_cast<double>(single),
                "the value of " + name + " is " + value.text + ", not " + FloatBits(single) + ": " + where);
      }
    }
  }

  // The outcome, and an error object with the exact message.
  static constexpr const char* kOutcome[] = {"completed", "percentage_message", "error", "error", "error"};
  // The table is indexed by the numeric value of TEnd, so its entries must stay in the enum's
  // order. The last three ends share the word error and are told apart by the error's kind below.
  Require(Member(root, "outcome", K::String, where).text == kOutcome[static_cast<int>(expected.end)],
          "the outcome is " + Member(root, "outcome", K::String, where).text + " for " + EndName(expected.end) + ": " +
              where);
  if (expected.end == TEnd::Done) {
    // A completed run still has the error key, set to null.
    Require(IsNull(root, "error"), "an error object for a completed run: " + where);
  } else {
    const model::TJson& error = Member(root, "error", K::Object, where);
    std::string kind, message;
    switch (expected.end) {
      case TEnd::ShareMessage: kind = "percentage", message = InvalidShareMessage; break;
      // The only message that depends on the input, so it comes from the expectation instead of a
      // fixed text.
      case TEnd::Conversion: kind = "conversion", message = expected.message; break;
      case TEnd::ZeroDivide: kind = "division_by_zero", message = "Floating point division by zero"; break;
      case TEnd::Overflow: kind = "overflow", message = "Floating point overflow"; break;
      case TEnd::Done: break;
    }
    // The shown text adds a full stop to the message, as in "Floating point overflow.", except for
    // the percentage message, which is shown unchanged.
    const std::string shown = expected.end == TEnd::ShareMessage ? message : message + ".";
    Require(Member(error, "kind", K::String, where).text == kind, "the error kind is not " + kind + ": " + where);
    // StandsFor instead of ==, so that ill-formed bytes in a message may appear as U+FFFD.
    Require(StandsFor(Member(error, "message", K::String, where), message),
            "the error message " + Escaped(Member(error, "message", K::String, where).text) + " is not " +
                Escaped(message) + ": " + where);
    Require(StandsFor(Member(error, "shown", K::String, where), shown),
            "the error's shown text is not " + Escaped(shown) + ": " + where);
  }

  // A completed run with a plan explains that plan.
  if (expected.end == TEnd::Done && !reports.empty()) {
    const model::TJson& plan = Member(root, "plan", K::Object, where);
    Require(Member(plan, "total_text", K::String, where).text == fields.Text("total"),
            "the plan's total text differs: " + where);
    const model::TJson& quantities = Member(plan, "quantities", K::Array, where);
    // Checked before the loop below indexes the array.
    Require(quantities.items.size() == 3, "not three quantities: " + where);
    for (int k = 0; k < kPapers; ++k) {
      // The quantities must be those of the last report, the same plan the result texts were
      // checked against.
      Require(quantities.items[k].text == Num(reports.back().x[k]), "the plan's quantities differ: " + where);
    }
  } else {
    // Covers a completed run without a report and also a run that failed after reporting: its
    // result texts stay, but no plan is explained.
    Require(IsNull(root, "plan"), "a plan where there is nothing to explain: " + where);
  }
}

}  // namespace gazety::fuzz
