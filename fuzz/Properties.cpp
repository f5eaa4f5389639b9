/*
 * Turns raw bytes into number texts, single values and whole sets of command fields, and checks
 * the library's answers against the models and the engine's direct search. Three checks cover
 * number text alone: decimal input, integer input and decimal output. The two command checks share
 * one path: FillCommandFields builds the fields, Expect works out how the run must end and what it
 * must report, then CalculateCommand runs and its effects are compared. One of them compares the
 * log of field writes, the other the JSON document printed after the run. A broken property is
 * raised through Require or Fail, with a description of the case that led to it.
 */
#include "fuzz/Properties.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/InsightOutput.h"
#include "command/CalculateCommand.h"
#include "command/ErrorText.h"
#include "command/RunRecord.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "fuzz/Models.h"
#include "fuzz/PropertySupport.h"
#include "fuzz/TextModel.h"
#include "numeric/NumberText.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"

namespace gazety::fuzz {

namespace {

// Prints the ten value bytes of an x87 extended number from the highest down, since memory holds
// them lowest first. 1.0 comes out as 0x3fff8000000000000000: sign and exponent first, then the
// 64-bit significand.
std::string LongDoubleBits(long double v) {
  unsigned char bytes[10];
  std::memcpy(bytes, &v, sizeof bytes);
  std::string out = "0x";
  const char* hex = "0123456789abcdef";
  for (int i = 9; i >= 0; --i) {
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 15]);
  }
  return out;
}

// Compares bits, not values, so the two zeros differ and a NaN can equal itself. The count stops
// at ten because the remaining bytes of a long double are padding with no defined content.
bool SameExtended(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// The conversion messages, built by appending (g++ 12 warns falsely about
// "literal" + std::string).
std::string Rejection(std::string_view text, std::string_view what) {
  // The text is quoted as it came, with no escaping, because callers compare the result with the
  // library's message byte for byte.
  std::string message(1, '\'');
  message += text;
  message += "' is not a valid ";
  message += what;
  message += " value";
  return message;
}
std::string FloatMessage(std::string_view text) { return Rejection(text, "floating point"); }
std::string IntegerMessage(std::string_view text) { return Rejection(text, "integer"); }

std::string_view SeparatorChoice(std::uint8_t byte) {
  static constexpr std::string_view kChoices[] = {",", ".", "\xd9\xab"};  // comma, point, Arabic decimal separator
  // The remainder keeps the index in range for any byte: 5 gives 2, the Arabic separator, which is
  // two bytes long in UTF-8. The view refers to static storage and outlives the call.
  return kChoices[byte % 3];
}

// The library's reading of a decimal text: the value, or the message.
struct TReading {
  bool accepted = false;
  long double value = 0;
  std::string message;
};

// Turns the two legal results of DecimalFromText into one value, so callers can compare acceptance
// without handling exceptions. On a rejection the value stays 0 and says nothing about the text.
TReading ReadDecimal(std::string_view text, std::string_view sep) {
  TReading r;
  try {
    r.value = DecimalFromText(text, sep);
    r.accepted = true;
  } catch (const EConvertError& e) {
    r.message = e.Message();
  } catch (const std::exception& e) {
    // Comes after the conversion handler, which must get the first chance at the exception.
    // Otherwise an ordinary rejection could be reported as a failed property.
    Fail("decimal input of " + Escaped(text) + " threw something other than a conversion error: " + e.what());
  }
  return r;
}

}  // namespace

// The first byte picks the separator and the rest is the text, so a single byte tests the empty
// text. The model decides whether the text must be accepted; DecimalFromText and ParseDecimal must
// both agree with it and with each other.
void CheckDecimalInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view sep = SeparatorChoice(data[0]);
  const std::string_view text = AsText(data + 1, size - 1);
  const std::string where = Escaped(text) + " with separator " + Escaped(sep);

  const model::TDecimalText expected = model::ReadDecimalText(text, sep);
  // Being in the grammar is not enough: a text whose magnitude lies beyond the extended range must
  // be rejected too, and with the same message as a malformed one.
  const bool shouldAccept = expected.accepted && model::DecimalVerdict(expected) == model::TDecimalVerdict::Value;
  const TReading got = ReadDecimal(text, sep);

  long double parsed = 0;
  const TParseResult pr = ParseDecimal(text.data(), text.data() + text.size(), sep, parsed);
  // ParseDecimal may stop early and still report success for the part it read. It counts as
  // accepting the text only when it also reaches the end, which is what DecimalFromText is held
  // to.
  const bool parseAccepts = pr.ec == std::errc() && pr.ptr == text.data() + text.size();
  // Holds for rejected texts as well: wherever parsing stops, the pointer must lie within the text
  // or just past its end.
  Require(pr.ptr >= text.data() && pr.ptr <= text.data() + text.size(), "ParseDecimal stopped outside the text " + where);
  Require(parseAccepts == got.accepted, "ParseDecimal and DecimalFromText disagree on " + where);

  if (!shouldAccept) {
    Require(!got.accepted, "decimal input accepts " + where + " as " + LongDoubleBits(got.value) +
                               (expected.accepted ? " (its magnitude is beyond the extended range)" : " (not in the grammar)"));
    Require(got.message == FloatMessage(text), "decimal input rejects " + where + " with the message " + Escaped(got.message));
    return;
  }
  Require(got.accepted, "decimal input rejects " + where + " (" + Escaped(got.message) + ")");
  // Compared only for accepted texts and bit by bit, so even a difference in the last place or in
  // the sign of zero counts.
  Require(SameExtended(parsed, got.value), "ParseDecimal and DecimalFromText give different values for " + where);
  // The model returns a description of what is wrong with the value; an empty one means the value
  // is right.
  const std::string problem = model::CheckDecimalValue(expected, got.value);
  Require(problem.empty(), "decimal input of " + where + " gives " + LongDoubleBits(got.value) + ": " + problem);
}

// All bytes are the text here, as no separator is needed. The model's verdict and value are the
// reference for both IntegerFromText and ParseInteger, and an accepted value must also survive
// being written and read again.
void CheckIntegerInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  const model::TIntegerText expected = model::ReadIntegerText(text);

  std::int32_t value = 0;
  bool accepted = false;
  std::string message;
  try {
    value = IntegerFromText(text);
    accepted = true;
  } catch (const EConvertError& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    Fail("integer input of " + Escaped(text) + " threw something other than a conversion error: " + e.what());
  }

  std::int32_t parsed = 0;
  const TParseResult pr = ParseInteger(text.data(), text.data() + text.size(), parsed);
  // Success with characters left over is not acceptance, so the stop position has to be the end of
  // the text.
  const bool parseAccepts = pr.ec == std::errc() && pr.ptr == text.data() + text.size();
  Require(parseAccepts == accepted, "ParseInteger and IntegerFromText disagree on " + Escaped(text));

  if (!expected.accepted) {
    Require(!accepted, "integer input accepts " + Escaped(text) + " as " + Num(value));
    // The message is part of the contract: it must quote the whole rejected text, not just the
    // part that could not be read.
    Require(message == IntegerMessage(text), "integer input rejects " + Escaped(text) + " with the message " + Escaped(message));
    return;
  }
  Require(accepted, "integer input rejects " + Escaped(text) + " (" + Escaped(message) + ")");
  Require(value == expected.value && parsed == value, "integer input reads " + Escaped(text) + " as " + Num(value) +
                                                          ", not " + Num(expected.value));
  // Whole-number output reads back.
  Require(IntegerFromText(IntegerToText(value)) == value, "whole-number output of " + Num(value) + " does not read back");
}

// After the separator byte, each group of four bytes is the bit pattern of one single. Its text
// must equal the model's, and reading that text back and storing it as a single must restore the
// same bits.
void CheckDecimalOutput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view sep = SeparatorChoice(data[0]);
  for (std::size_t at = 1; at < size; at += 4) {
    std::uint32_t bits = 0;
    // Lowest byte first: 00 00 80 3f gives 0x3f800000, which is 1.0. A short last group leaves its
    // missing high bytes at 0, so trailing bytes are still tested.
    for (std::size_t k = 0; k < 4 && at + k < size; ++k) bits |= static_cast<std::uint32_t>(data[at + k]) << (8 * k);
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) continue;  // no stored single is ever infinite or NaN

    const std::string text = DecimalToText(value, sep);
    const std::string expected = model::DecimalTextOf(value, sep);
    Require(text == expected, "decimal output of " + FloatBits(value) + " is " + Escaped(text) + ", not " + Escaped(expected));

    const TReading back = ReadDecimal(text, sep);
    Require(back.accepted, "decimal output " + Escaped(text) + " of " + FloatBits(value) + " does not read back");
    float stored = 0;
    try {
      // The text is read as an extended value, so it has to be narrowed before it can be compared
      // with the single it came from. An overflow here means the text went past the range of the
      // value it was written for.
      stored = StoreSingle(back.value);
    } catch (const EOverflow&) {
      Fail("decimal output " + Escaped(text) + " of " + FloatBits(value) + " reads back beyond the single range");
    }
    // The comparison below is on bits, which tells the two zeros apart. Negative zero is therefore
    // replaced by positive zero, the one its text reads back as.
    const float want = value == 0.0f ? 0.0f : value;  // "0" stands for both zeros
    Require(std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(want),
            "decimal output " + Escaped(text) + " of " + FloatBits(value) + " reads back as " + FloatBits(stored));
  }
}

namespace {

// FillCommandFields enforces this limit on the level texts, and Expect checks that the resulting
// search bound respects it before any search starts.
constexpr std::int32_t kLevelCap = 20;  // keeps each run to at most 21^3 plans

// Memory fields that keep a log of what the command does to them.
class TLoggingFields : public TMemoryFieldSet {
 public:
  using TMemoryFieldSet::TMemoryFieldSet;
  // The base call comes first so the fields behave as usual; the log then keeps the order of
  // writes, which the final texts alone could not show. Setting up the inputs is logged as well,
  // so the log has to be cleared before the run under test.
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
  std::vector<std::int32_t> maxima;
  std::vector<std::int32_t> positions;
};

// The reference run: the direct search, every report kept.
class TRecorder : public TSearchObserver {
 public:
  // Progress and improvements are kept in separate lists, so their order within each list is known
  // but not how the two were interleaved.
  void OnProgress(std::int32_t x1) override { positions.push_back(x1); }
  void OnImprovement(const TPlanResult& r) override { reports.push_back(r); }
  std::vector<std::int32_t> positions;
  std::vector<TPlanResult> reports;
};

// The order matters: CheckJsonReport uses the value as an index into its table of outcome names,
// so a new or moved entry needs the same change there.
enum class TEnd { Done, ShareMessage, Conversion, ZeroDivide, Overflow };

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

// The bound and the recorded run have meaning only when searched is true. That can go together
// with an end of Overflow: the search then started, and the reports made before the overflow still
// count.
struct TExpectation {
  TEnd end = TEnd::Done;
  std::string message;  // for a conversion error
  bool searched = false;
  std::int32_t bound = 0;
  TRecorder run;
};

// What the command must do with these fields, worked out from the models for
// the texts and from the engine's direct search for the plans.
TExpectation Expect(const TMemoryFieldSet& fields, std::string_view sep) {
  // The lambdas below record a failed conversion in this result and return false, upon which the
  // caller returns at once. So the first bad field in reading order decides the ending, even when
  // later fields are bad too.
  TExpectation out;
  auto decimal = [&](std::string_view name, long double& value) {
    const std::string text = fields.Text(name);
    const model::TDecimalText m = model::ReadDecimalText(text, sep);
    if (!m.accepted || model::DecimalVerdict(m) != model::TDecimalVerdict::Value) {
      out.end = TEnd::Conversion;
      out.message = FloatMessage(text);
      return false;
    }
    const TReading r = ReadDecimal(text, sep);
    // The verdict comes from the model but the value from the library. A text the model accepts
    // and the library rejects is thus a failed property, not an expected conversion error.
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
    // Papers and rows are numbered from 1 in the table, hence the subtraction here and in the
    // level and day cases. A field with paper 0 gets a null pointer, so the price, level and day
    // rows must name a paper.
    TPaperInput* const paper = field.paper > 0 ? &scenario.paper[field.paper - 1] : nullptr;
    switch (field.kind) {
      case TFieldKind::Share: {
        long double percent = 0;
        if (!decimal(field.name, percent)) return out;
        try {
          scenario.share = ShareFromPercent(percent);
        } catch (const EOverflow&) {
          out.end = TEnd::Overflow;
          return out;
        }
        // The range is tested on the stored share, after the conversion from percent, and before
        // the next field is read. A bad share therefore hides errors in the fields after it.
        if (!ShareInRange(scenario.share)) {
          out.end = TEnd::ShareMessage;
          return out;
        }
        break;
      }
      case TFieldKind::Price: {
        long double v = 0;
        if (!decimal(field.name, v)) return out;
        const float stored = static_cast<float>(v);
        // A price can be a valid extended value and still be too large for a single. For example,
        // 1e39 narrows to infinity, which stands for an overflow here.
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
      default:
        Fail("a result field among the inputs: " + std::string(field.name));
    }
  }
  TPreparedScenario prepared;
  try {
    prepared = PrepareDemand(scenario);
  } catch (const EZeroDivide&) {
    // Leaves searched false: this ending comes before the search, so the command must not have
    // touched the progress bar or the result fields.
    out.end = TEnd::ZeroDivide;
    return out;
  }
  // Set before the search runs, so that an overflow partway through still counts as a started
  // search with its bound, progress and reports to compare.
  out.searched = true;
  out.bound = prepared.searchBound;
  Require(out.bound >= 0 && out.bound <= kLevelCap, "the search bound " + Num(out.bound) + " escaped the cap");
  try {
    SearchBestPlanDirect(prepared, out.run);
  } catch (const EOverflow&) {
    // The recorder keeps what it received before the exception; those reports are not dropped, as
    // the command must have shown them too.
    out.end = TEnd::Overflow;
  }
  return out;
}

// The command layout: [options] ( [field index] text '\n' )... Option bit 0
// picks the separator, bit 1 the thread count.
std::string CommandSeparator(std::uint8_t options) { return options & 1 ? "." : ","; }
// Bit 1 alone decides: options 0 and 1 give one thread, 2 and 3 give two. The expected run does
// not depend on this number.
unsigned CommandThreads(std::uint8_t options) { return 1 + ((options >> 1) & 1); }

// Sets the fields the bytes after the option byte name; returns the
// description of the case for failure reports.
std::string FillCommandFields(const std::uint8_t* data, std::size_t size, TMemoryFieldSet& fields) {
  // Each round takes one index byte and then the text up to the next newline. The index byte
  // itself is not tested for a newline, so any value can name a field. When a field is named
  // twice, the later text stands.
  for (std::size_t at = 1; at < size;) {
    const std::string_view name = kInputFieldNames[data[at] % kInputFieldNames.size()];
    const std::uint8_t* begin = data + at + 1;
    const std::uint8_t* end = begin;
    while (end < data + size && *end != '\n') ++end;
    fields.SetText(name, std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)));
    // Steps over the newline. If the text ran to the end of the data there is none, and the
    // position becomes size + 1, which also ends the loop.
    at = static_cast<std::size_t>(end - data) + 1;
  }
  // Small demand levels keep one run short: a level above the cap is taken modulo cap + 1.
  for (const TFieldRow& field : kInputFields) {
    if (field.kind != TFieldKind::Level) continue;
    const model::TIntegerText level = model::ReadIntegerText(fields.Text(field.name));
    // With the cap at 20, a level of 25 becomes 4 and 21 becomes 0. Negative levels stay as they
    // are, and so do texts the model rejects, so that conversion errors can still occur.
    if (level.accepted && level.value > kLevelCap) fields.SetText(field.name, Num(level.value % (kLevelCap + 1)));
  }
  // Built after the levels are capped, so a failure report shows the texts the command will really
  // read.
  std::string inputs;
  for (std::string_view name : kInputFieldNames) {
    inputs += ' ';
    inputs += name;
    inputs += '=';
    inputs += Escaped(fields.Text(name));
  }
  return "the command with separator " + Escaped(CommandSeparator(data[0])) + ", " + Num(CommandThreads(data[0])) +
         " thread(s) and fields" + inputs;
}

}  // namespace

// Runs the command on logging fields and compares its ending, message box, progress calls and
// result writes with Expect's answer. Since the reference is the direct search, this also requires
// runs with one and two threads to report the same things in the same order.
void CheckCommand(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string sep = CommandSeparator(data[0]);
  const unsigned threads = CommandThreads(data[0]);

  TLoggingFields fields(sep);
  const std::string where = FillCommandFields(data, size, fields);
  // Filling the inputs went through the same logging methods. Without clearing, those writes would
  // be counted as results of the command.
  fields.writes.clear();
  fields.maxima.clear();
  fields.positions.clear();

  const TExpectation expected = Expect(fields, sep);

  TEnd end = TEnd::Done;
  std::string message;
  TCommandOptions options;
  options.separator = sep;
  options.threads = threads;
  try {
    const TCommandOutcome outcome = CalculateCommand(fields, options);
    // Nothing here asks for a stop, so this outcome is a failure in itself and has no counterpart
    // in TEnd.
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
    // Reached only by exceptions that none of the handlers above takes, which is why it has to
    // stay last.
    Fail("unexpected exception '" + std::string(e.what()) + "' from " + where);
  }

  Require(end == expected.end, std::string("ended with ") + EndName(end) + " instead of " + EndName(expected.end) + ": " + where);
  if (end == TEnd::Conversion) Require(message == expected.message, "conversion message " + Escaped(message) + " instead of " + Escaped(expected.message) + ": " + where);
  if (end == TEnd::ShareMessage) {
    Require(fields.MessageCount() == 1 && fields.MessageText() == InvalidShareMessage && fields.MessageCaption() == InvalidShareCaption,
            "the percentage message is wrong: " + where);
  } else {
    // The other failures leave the command as exceptions, so a message box belongs to the rejected
    // share alone.
    Require(fields.MessageCount() == 0, "a message box was shown: " + where);
  }

  // Covers a rejected share, a conversion error and a division by zero. The command must read and
  // prepare everything before its first visible change, so all three logs have to be empty.
  if (!expected.searched) {
    Require(fields.writes.empty() && fields.maxima.empty() && fields.positions.empty(),
            "fields or the progress bar changed before the search: " + where);
    return;
  }
  // Comparing with a one-element list checks the value and the number of calls together: setting
  // the right maximum twice fails as well.
  Require(fields.maxima == std::vector<std::int32_t>{expected.bound}, "the progress maximum is not set once to the bound: " + where);
  Require(fields.positions == expected.run.positions, "progress positions differ from the direct search: " + where);

  // One write per result field and report, in table order, matching the direct search's reports.
  const std::size_t perReport = kResultFields.size();
  // Also holds when the search ended in an overflow: the reports made before it must have been
  // written in full. With 7 result fields, 3 reports need 21 writes.
  Require(fields.writes.size() == perReport * expected.run.reports.size(),
          Num(fields.writes.size()) + " result writes for " + Num(expected.run.reports.size()) + " reports: " + where);
  for (std::size_t n = 0; n < expected.run.reports.size(); ++n) {
    const TPlanResult& r = expected.run.reports[n];
    for (std::size_t f = 0; f < perReport; ++f) {
      const TFieldRow& field = kResultFields[f];
      // Writes are grouped by report. With 7 fields per report, field 4 of report 2, both counted
      // from 0, is write 7 * 2 + 4 = 18.
      const auto& [name, text] = fields.writes[perReport * n + f];
      Require(name == field.name, "result fields written out of order: " + where);
      const TResultValue value = ResultFieldValue(r, field);
      // The type held by the variant picks the check: whole quantities are read back by the
      // integer model, the other results are singles and go through the decimal reader.
      if (const std::int32_t* wanted = std::get_if<std::int32_t>(&value)) {
        const std::int32_t quantity = *wanted;
        const model::TIntegerText back = model::ReadIntegerText(text);
        Require(back.accepted && back.value == quantity, "report " + Num(n) + ": " + name + "=" + Escaped(text) +
                                                             ", plan quantity " + Num(quantity) + ": " + where);
      } else {
        const float want = std::get<float>(value);
        const TReading back = ReadDecimal(text, sep);
        Require(back.accepted, "result text " + Escaped(text) + " does not read back: " + where);
        const float got = static_cast<float>(back.value);
        // The value shows that the right number was found, the text that it was written in the
        // exact expected form; a different spelling of the same number fails.
        Require(got == want && text == DecimalToText(want, sep),
                "report " + Num(n) + ": " + name + "=" + Escaped(text) + " stands for " + FloatBits(got) +
                    ", the direct search found " + FloatBits(want) + ": " + where);
      }
    }
  }
}

namespace {

// What --json prints for a run that ended like this.
std::string CaptureJson(const TMemoryFieldSet& fields, const TRunRecord& record, const TRunEnd& end,
                        const std::string& sep) {
  // open_memstream allocates this buffer and updates both variables when the stream is flushed or
  // closed. The caller owns the memory and has to free it.
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* stream = open_memstream(&buffer, &length);
  if (stream == nullptr) Fail("open_memstream failed");
  TInsightRequest request;
  request.json = true;
  PrintInsight(stream, fields, record, end, sep, request);
  // Must come before the buffer is read, as the pointer and length are not settled until the
  // stream is flushed or closed.
  std::fclose(stream);
  // Copies by length, so a zero byte in the output would be kept and not cut the document short.
  std::string document(buffer, length);
  std::free(buffer);
  return document;
}

// Returns a reference into the parsed document, so that document must outlive the result. The
// checks run from the outside in: the container is an object, the key exists, its value has the
// wanted kind.
const model::TJson& Member(const model::TJson& object, std::string_view key, model::TJson::Kind kind,
                           const std::string& where) {
  Require(object.kind == model::TJson::Kind::Object, "not an object where '" + std::string(key) + "' belongs: " + where);
  const model::TJson* value = object.Find(key);
  // The next line follows this pointer, so it relies on Require not returning when its condition
  // is false.
  Require(value != nullptr, "no '" + std::string(key) + "' in the document: " + where);
  Require(value->kind == kind, "'" + std::string(key) + "' has the wrong type: " + where);
  return *value;
}

bool IsNull(const model::TJson& object, std::string_view key) {
  const model::TJson* value = object.Find(key);
  // A missing key gives false, so the document has to state null explicitly for something that
  // does not apply.
  return value != nullptr && value->kind == model::TJson::Kind::Null;
}

// A JSON string that stands for `text`: the same bytes, or, where `text` is
// not valid UTF-8, the same with its ill-formed bytes replaced by U+FFFD.
bool StandsFor(const model::TJson& value, std::string_view text) {
  // The kind is tested first, so a JSON number does not pass for a text that happens to have the
  // same digits.
  if (value.kind != model::TJson::Kind::String) return false;
  return model::IsUtf8(text) ? value.text == text : model::ReplacedView(value.text) == model::ReplacedView(text);
}

double NumberOf(const model::TJson& value) {
  double d = 0;
  const auto r = std::from_chars(value.text.data(), value.text.data() + value.text.size(), d);
  // The whole text must be used up; a number followed by anything else is not accepted for the
  // part that could be read.
  Require(r.ec == std::errc() && r.ptr == value.text.data() + value.text.size(), "unreadable number " + value.text);
  return d;
}

}  // namespace

// Runs the command as the CLI does, prints the JSON document and reads it back with the model's
// parser. The document must match both the fields as the run left them and Expect's answer for the
// same inputs.
void CheckJsonReport(const std::uint8_t* data, std::size_t size) {
  using K = model::TJson::Kind;
  if (size == 0) return;
  const std::string sep = CommandSeparator(data[0]);
  TMemoryFieldSet fields(sep);
  const std::string where = "--json of " + FillCommandFields(data, size, fields);
  // Keeps the result texts from before the run. When the search reports nothing, these are what
  // the fields and the document must still show.
  const TMemoryFieldSet before = fields;
  const TExpectation expected = Expect(fields, sep);

  // The CLI's run, then its --json document.
  TCommandOptions options;
  options.separator = sep;
  options.threads = CommandThreads(data[0]);
  options.latestOnly = true;  // as the CLI asks without --trace, which --json excludes
  TRunRecord record;
  options.record = &record;
  TRunEnd end;
  try {
    end.outcome = CalculateCommand(fields, options);
  } catch (const Exception&) {
    // Stores the exception itself, so that PrintInsight can describe the failure after this
    // handler has ended. An exception of another type is not caught here and leaves the function.
    end.failure = std::current_exception();
  }
  const std::string document = CaptureJson(fields, record, end, sep);

  std::string problem;
  const std::optional<model::TJson> read = model::ReadJson(document, problem);
  Require(read.has_value(), "the document is not JSON (" + problem + "): " + Escaped(document) + " from " + where);
  const model::TJson& root = *read;
  Require(Member(root, "separator", K::String, where).text == sep, "the separator is wrong: " + where);

  const model::TJson& inputs = Member(root, "inputs", K::Object, where);
  Require(inputs.keys.size() == kInputFieldNames.size(), "not 46 inputs: " + where);
  for (std::size_t n = 0; n < kInputFieldNames.size(); ++n) {
    // Keys and items are parallel lists, so this checks names, order and texts together. The text
    // may hold any bytes but a newline, hence StandsFor and not a plain comparison.
    Require(inputs.keys[n] == kInputFieldNames[n] && StandsFor(inputs.items[n], fields.Text(kInputFieldNames[n])),
            "input " + std::string(kInputFieldNames[n]) + " is not its text: " + where);
  }

  // The progress bar and the result texts are those of the plain output.
  const model::TJson& progress = Member(root, "progress", K::Object, where);
  // Numbers are compared by their text, so 12 must be written as 12 and not as 12.0.
  Require(Member(progress, "maximum", K::Number, where).text == Num(fields.ProgressMax()) &&
              Member(progress, "position", K::Number, where).text == Num(fields.ProgressPosition()),
          "the progress bar differs from the plain output: " + where);
  if (expected.searched) {
    Require(fields.ProgressMax() == expected.bound, "the progress maximum is not the bound: " + where);
    // A search can end before it reports any progress, and then there is no last position to
    // compare with.
    if (!expected.run.positions.empty()) {
      Require(fields.ProgressPosition() == expected.run.positions.back(), "the progress position is not the last one: " + where);
    }
  }
  const std::vector<TPlanResult>& reports = expected.run.reports;
  const model::TJson& results = Member(root, "results", K::Object, where);
  Require(results.keys.size() == kResultFieldNames.size(), "not 7 results: " + where);
  for (const TFieldRow& field : kResultFields) {
    const std::string name(field.name);
    const model::TJson& result = Member(results, name, K::Object, where);
    std::string want = before.Text(name);  // no report: the texts stay
    std::optional<TResultValue> planValue;
    if (!reports.empty()) {
      // Only the last report counts, because each one replaces the texts of the one before. It
      // also counts when the run overflowed later, since the results shown by then remain.
      planValue = ResultFieldValue(reports.back(), field);
      if (const std::int32_t* quantity = std::get_if<std::int32_t>(&*planValue)) {
        want = Num(*quantity);
      } else {
        want = model::DecimalTextOf(std::get<float>(*planValue), sep);
      }
    }
    Require(fields.Text(name) == want, "the plain output shows " + name + "=" + Escaped(fields.Text(name)) +
                                           ", not " + Escaped(want) + ": " + where);
    Require(Member(result, "text", K::String, where).text == want, "the document's " + name + " text differs: " + where);
    if (reports.empty()) {
      // The text and the value part ways here: without a report the old text is still printed, but
      // no number may be given for it.
      Require(IsNull(result, "value"), "a value for " + name + " without a plan: " + where);
    } else {
      const model::TJson& value = Member(result, "value", K::Number, where);
      if (const std::int32_t* quantity = std::get_if<std::int32_t>(&*planValue)) {
        Require(value.text == Num(*quantity), "the value of " + name + " is " + value.text + ": " + where);
      } else {
        const float single = std::get<float>(*planValue);
        // Each single converts to double exactly, so the printed number must read back to
        // precisely that value, with no tolerance.
        Require(NumberOf(value) == static_cast<double>(single),
                "the value of " + name + " is " + value.text + ", not " + FloatBits(single) + ": " + where);
      }
    }
  }

  // The outcome, and an error object with the exact message.
  static constexpr const char* kOutcome[] = {"completed", "percentage_message", "error", "error", "error"};
  // The index is the numeric value of TEnd, so the table has to follow the order of that enum. The
  // three kinds of exception share the name "error" and are told apart by the error object below.
  Require(Member(root, "outcome", K::String, where).text == kOutcome[static_cast<int>(expected.end)],
          "the outcome is " + Member(root, "outcome", K::String, where).text + " for " + EndName(expected.end) + ": " + where);
  if (expected.end == TEnd::Done) {
    Require(IsNull(root, "error"), "an error object for a completed run: " + where);
  } else {
    const model::TJson& error = Member(root, "error", K::Object, where);
    std::string kind, message;
    switch (expected.end) {
      case TEnd::ShareMessage: kind = "percentage", message = InvalidShareMessage; break;
      case TEnd::Conversion: kind = "conversion", message = expected.message; break;
      case TEnd::ZeroDivide: kind = "division_by_zero", message = "Floating point division by zero"; break;
      case TEnd::Overflow: kind = "overflow", message = "Floating point overflow"; break;
      case TEnd::Done: break;
    }
    // The shown text of an exception is its message with a period added, so "Floating point
    // overflow" is shown as "Floating point overflow."; the percentage message is shown unchanged.
    const std::string shown = expected.end == TEnd::ShareMessage ? message : message + ".";
    Require(Member(error, "kind", K::String, where).text == kind, "the error kind is not " + kind + ": " + where);
    // A conversion message quotes the field's text, which may contain ill-formed UTF-8, so the
    // comparison has to allow for replaced bytes.
    Require(StandsFor(Member(error, "message", K::String, where), message),
            "the error message " + Escaped(Member(error, "message", K::String, where).text) + " is not " + Escaped(message) + ": " + where);
    Require(StandsFor(Member(error, "shown", K::String, where), shown), "the error's shown text is not " + Escaped(shown) + ": " + where);
  }

  // A completed run with a plan explains that plan.
  if (expected.end == TEnd::Done && !reports.empty()) {
    // The plan is tied to the last report: its total must be the text in the field, and its three
    // quantities must appear in paper order.
    const model::TJson& plan = Member(root, "plan", K::Object, where);
    Require(Member(plan, "total_text", K::String, where).text == fields.Text("total"), "the plan's total text differs: " + where);
    const model::TJson& quantities = Member(plan, "quantities", K::Array, where);
    Require(quantities.items.size() == 3, "not three quantities: " + where);
    for (int k = 0; k < kPapers; ++k) {
      Require(quantities.items[k].text == Num(reports.back().x[k]), "the plan's quantities differ: " + where);
    }
  } else {
    // Also applies to a run that overflowed after some reports: the results keep the last reported
    // plan, but the document must not explain it.
    Require(IsNull(root, "plan"), "a plan where there is nothing to explain: " + where);
  }
}

}  // namespace gazety::fuzz
