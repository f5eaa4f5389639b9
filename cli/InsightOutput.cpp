// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "cli/InsightOutput.h"

#include <optional>

#include "cli/ExplanationText.h"
#include "command/PaperTitles.h"
#include "cli/JournalOutput.h"
#include "command/JsonReport.h"
#include "command/ErrorText.h"
#include "numeric/Exceptions.h"

namespace gazety {

namespace {

// Turns the end of a calculation run into the CLI's extra output: nothing, the explanation text,
// or one JSON document. PrintInsight computes the insight at most once, and only for a run that
// RunExplainable accepts, then hands it to one of the two forms; JSON wins if both are asked for.
// For JSON, OutcomeName and ErrorOf translate the run's end into a name and an error entry. A
// journal report, if given, is added to either form, even when there is no insight.
void Write(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Rethrows the stored failure to learn its type, so the pointer must not be null. Handlers are
// tried from the top, so Exception comes last and takes what the specific ones leave.
TJsonError ErrorOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EConvertError& e) {
    return {"conversion", e.Message(), ErrorBoxText(e.Message())};
  } catch (const EZeroDivide& e) {
    return {"division_by_zero", e.Message(), ErrorBoxText(e.Message())};
  } catch (const EOverflow& e) {
    return {"overflow", e.Message(), ErrorBoxText(e.Message())};
  } catch (const Exception& e) {
    return {"error", e.Message(), ErrorBoxText(e.Message())};
  }
}

const char* OutcomeName(const TRunEnd& end) {
  // The failure is tested first because TRunEnd's outcome starts as Completed and may still say so
  // after a failure.
  if (end.failure) return "error";
  switch (end.outcome) {
    case TCommandOutcome::Completed: return "completed";
    case TCommandOutcome::ShareRejected: return "percentage_message";
    case TCommandOutcome::Stopped: return "stopped";
  }
  return "error";
}

}  // namespace

void PrintInsight(std::FILE* stream, const TMemoryFieldSet& fields, const TRunRecord& record, const TRunEnd& end,
                  const std::string& separator, const TInsightRequest& request) {
  if (!request.explain && !request.json) return;

  std::optional<TPlanInsight> insight;
  if (RunExplainable(end.outcome, end.failure != nullptr, record)) {
    insight = InsightOf(*record.scenario, *record.plan, request.tolerance, ReachOf(end.outcome, record));
  }

  if (request.json) {
    TJsonRun run;
    run.separator = separator;
    run.outcome = OutcomeName(end);
    run.progressMax = fields.ProgressMax();
    run.progressPosition = fields.ProgressPosition();
    run.record = &record;
    // Points into the local optional, which has to live until JsonReport has read it; null tells
    // that there is no insight.
    run.insight = insight ? &*insight : nullptr;
    if (end.failure) {
      run.error = ErrorOf(end.failure);
    } else if (end.outcome == TCommandOutcome::ShareRejected) {
      run.error = TJsonError{"percentage", fields.MessageText(), fields.MessageText()};
    }
    // Field texts (and the messages quoting them) are bytes as typed and may
    // not be UTF-8; a JSON string must be, so ill-formed bytes go out as U+FFFD.
    nlohmann::ordered_json report = JsonReport(fields, run);
    if (request.journal != nullptr) {
      report["journal"] = JournalJson(*request.journal, separator);
    }
    Write(stream, report.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    return;
  }
  const std::vector<std::string> names = PaperTitlesOf(fields);
  if (insight) Write(stream, ExplanationText(*insight, separator, names));
  if (request.journal != nullptr) {
    Write(stream, JournalExplanationText(*request.journal, separator, names));
  }
}

}  // namespace gazety
