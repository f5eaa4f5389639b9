#include "fuzz/Properties.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/CalculateCommand.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "fuzz/Models.h"
#include "numeric/NumberText.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"

namespace gazety::fuzz {

namespace {

std::string Num(std::int64_t v) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Printable form of arbitrary bytes for failure reports.
std::string Escaped(std::string_view text) {
  constexpr std::size_t kShown = 300;
  std::string out = "\"";
  const char* hex = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  out += "\"";
  if (text.size() > kShown) out += "... (" + Num(text.size()) + " bytes)";
  return out;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fputs(("PROPERTY FAILED: " + what + "\n").c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}

void Require(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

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

std::string FloatBits(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  std::string out = "0x";
  const char* hex = "0123456789abcdef";
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(hex[(bits >> shift) & 15]);
  return out;
}

bool SameExtended(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

std::string FloatMessage(std::string_view text) {
  return std::string("'").append(text).append("' is not a valid floating point value");
}
std::string IntegerMessage(std::string_view text) {
  return std::string("'").append(text).append("' is not a valid integer value");
}

std::string_view SeparatorChoice(std::uint8_t byte) {
  static constexpr std::string_view kChoices[] = {",", ".", "\xd9\xab"};  // comma, point, Arabic decimal separator
  return kChoices[byte % 3];
}

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The library's reading of a decimal text: the value, or the message.
struct TReading {
  bool accepted = false;
  long double value = 0;
  std::string message;
};

TReading ReadDecimal(std::string_view text, std::string_view sep) {
  TReading r;
  try {
    r.value = DecimalFromText(text, sep);
    r.accepted = true;
  } catch (const EConvertError& e) {
    r.message = e.Message();
  } catch (const std::exception& e) {
    Fail("decimal input of " + Escaped(text) + " threw something other than a conversion error: " + e.what());
  }
  return r;
}

}  // namespace

void CheckDecimalInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view sep = SeparatorChoice(data[0]);
  const std::string_view text = AsText(data + 1, size - 1);
  const std::string where = Escaped(text) + " with separator " + Escaped(sep);

  const model::TDecimalText expected = model::ReadDecimalText(text, sep);
  const bool shouldAccept = expected.accepted && model::DecimalVerdict(expected) == model::TDecimalVerdict::Value;
  const TReading got = ReadDecimal(text, sep);

  long double parsed = 0;
  const TParseResult pr = ParseDecimal(text.data(), text.data() + text.size(), sep, parsed);
  const bool parseAccepts = pr.ec == std::errc() && pr.ptr == text.data() + text.size();
  Require(pr.ptr >= text.data() && pr.ptr <= text.data() + text.size(), "ParseDecimal stopped outside the text " + where);
  Require(parseAccepts == got.accepted, "ParseDecimal and DecimalFromText disagree on " + where);

  if (!shouldAccept) {
    Require(!got.accepted, "decimal input accepts " + where + " as " + LongDoubleBits(got.value) +
                               (expected.accepted ? " (its magnitude is beyond the extended range)" : " (not in the grammar)"));
    Require(got.message == FloatMessage(text), "decimal input rejects " + where + " with the message " + Escaped(got.message));
    return;
  }
  Require(got.accepted, "decimal input rejects " + where + " (" + Escaped(got.message) + ")");
  Require(SameExtended(parsed, got.value), "ParseDecimal and DecimalFromText give different values for " + where);
  const std::string problem = model::CheckDecimalValue(expected, got.value);
  Require(problem.empty(), "decimal input of " + where + " gives " + LongDoubleBits(got.value) + ": " + problem);
}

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
  const bool parseAccepts = pr.ec == std::errc() && pr.ptr == text.data() + text.size();
  Require(parseAccepts == accepted, "ParseInteger and IntegerFromText disagree on " + Escaped(text));

  if (!expected.accepted) {
    Require(!accepted, "integer input accepts " + Escaped(text) + " as " + Num(value));
    Require(message == IntegerMessage(text), "integer input rejects " + Escaped(text) + " with the message " + Escaped(message));
    return;
  }
  Require(accepted, "integer input rejects " + Escaped(text) + " (" + Escaped(message) + ")");
  Require(value == expected.value && parsed == value, "integer input reads " + Escaped(text) + " as " + Num(value) +
                                                          ", not " + Num(expected.value));
  // Whole-number output reads back.
  Require(IntegerFromText(IntegerToText(value)) == value, "whole-number output of " + Num(value) + " does not read back");
}

void CheckDecimalOutput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view sep = SeparatorChoice(data[0]);
  for (std::size_t at = 1; at < size; at += 4) {
    std::uint32_t bits = 0;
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
      stored = StoreSingle(back.value);
    } catch (const EOverflow&) {
      Fail("decimal output " + Escaped(text) + " of " + FloatBits(value) + " reads back beyond the single range");
    }
    const float want = value == 0.0f ? 0.0f : value;  // "0" stands for both zeros
    Require(std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(want),
            "decimal output " + Escaped(text) + " of " + FloatBits(value) + " reads back as " + FloatBits(stored));
  }
}

namespace {

constexpr std::int32_t kLevelCap = 20;  // keeps each run to at most 21^3 plans

// Memory fields that keep a log of what the command does to them.
class TLoggingFields : public TMemoryFieldSet {
 public:
  using TMemoryFieldSet::TMemoryFieldSet;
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
  void OnProgress(std::int32_t x1) override { positions.push_back(x1); }
  void OnImprovement(const TPlanResult& r) override { reports.push_back(r); }
  std::vector<std::int32_t> positions;
  std::vector<TPlanResult> reports;
};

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
    out.end = TEnd::ZeroDivide;
    return out;
  }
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

}  // namespace

void CheckCommand(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string sep(data[0] & 1 ? "." : ",");
  const unsigned threads = 1 + ((data[0] >> 1) & 1);

  TLoggingFields fields(sep);
  std::string inputs;  // for the failure report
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
    if (level.accepted && level.value > kLevelCap) fields.SetText(field.name, Num(level.value % (kLevelCap + 1)));
  }
  for (std::string_view name : kInputFieldNames) inputs.append(" ").append(name).append("=").append(Escaped(fields.Text(name)));
  const std::string where = "the command with separator " + Escaped(sep) + ", " + Num(threads) +
                            " thread(s) and fields" + inputs;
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

  Require(end == expected.end, std::string("ended with ") + EndName(end) + " instead of " + EndName(expected.end) + ": " + where);
  if (end == TEnd::Conversion) Require(message == expected.message, "conversion message " + Escaped(message) + " instead of " + Escaped(expected.message) + ": " + where);
  if (end == TEnd::ShareMessage) {
    Require(fields.MessageCount() == 1 && fields.MessageText() == InvalidShareMessage && fields.MessageCaption() == InvalidShareCaption,
            "the percentage message is wrong: " + where);
  } else {
    Require(fields.MessageCount() == 0, "a message box was shown: " + where);
  }

  if (!expected.searched) {
    Require(fields.writes.empty() && fields.maxima.empty() && fields.positions.empty(),
            "fields or the progress bar changed before the search: " + where);
    return;
  }
  Require(fields.maxima == std::vector<std::int32_t>{expected.bound}, "the progress maximum is not set once to the bound: " + where);
  Require(fields.positions == expected.run.positions, "progress positions differ from the direct search: " + where);

  // One write per result field and report, in table order, matching the direct search's reports.
  const std::size_t perReport = kResultFields.size();
  Require(fields.writes.size() == perReport * expected.run.reports.size(),
          Num(fields.writes.size()) + " result writes for " + Num(expected.run.reports.size()) + " reports: " + where);
  for (std::size_t n = 0; n < expected.run.reports.size(); ++n) {
    const TPlanResult& r = expected.run.reports[n];
    for (std::size_t f = 0; f < perReport; ++f) {
      const TFieldRow& field = kResultFields[f];
      const auto& [name, text] = fields.writes[perReport * n + f];
      Require(name == field.name, "result fields written out of order: " + where);
      if (field.kind == TFieldKind::Quantity) {
        const std::int32_t quantity = r.x[field.paper - 1];
        const model::TIntegerText back = model::ReadIntegerText(text);
        Require(back.accepted && back.value == quantity, "report " + Num(n) + ": " + name + "=" + Escaped(text) +
                                                             ", plan quantity " + Num(quantity) + ": " + where);
      } else {
        const float want = field.kind == TFieldKind::Profit ? r.profit[field.paper - 1] : r.total;
        const TReading back = ReadDecimal(text, sep);
        Require(back.accepted, "result text " + Escaped(text) + " does not read back: " + where);
        const float got = static_cast<float>(back.value);
        Require(got == want && text == DecimalToText(want, sep),
                "report " + Num(n) + ": " + name + "=" + Escaped(text) + " stands for " + FloatBits(got) +
                    ", the direct search found " + FloatBits(want) + ": " + where);
      }
    }
  }
}

}  // namespace gazety::fuzz
