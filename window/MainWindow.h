// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window as its helpers see it: the scenario documents, the
// commands beyond Calculate and the sales journal window read the form's
// controls, the separator, whether a run is under way and the plan it left,
// and hear when that plan's standing changes. TForm1 implements it; the
// helpers include this, never Unit1.h, so they cannot reach the run itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/ShownPlan.h"

class QObject;

namespace gazety {

class TForm;
class TPlanInsightView;

class TMainWindow {
 public:
  // The form with every control (Edit(name), ProgressBar(name)); the parent
  // of the helpers' dialogs.
  virtual TForm& Form() = 0;
  // The decimal separator in force (one character).
  virtual const std::string& DecimalSeparator() const = 0;
  virtual bool Running() const = 0;
  virtual TPlanState PlanState() const = 0;
  // The plan of the last run that left one; empty before. A run that leaves
  // none (failed, stopped before its first plan, the percentage message)
  // keeps the one before.
  virtual const std::optional<TShownPlan>& ShownPlan() const = 0;
  // The result fields still show ShownPlan()'s results while an input field
  // differs from the texts it was found for (a field typed over or filled
  // from the journal since; a run that ended or is under way without
  // writing a plan of its own).
  virtual bool ShowsEarlierResults() const = 0;
  // Tooltips and the details window of the last finished or stopped run.
  virtual TPlanInsightView& InsightView() const = 0;
  // Calls `changed` whenever PlanState() may have changed, while `receiver` lives.
  virtual void WatchPlanState(QObject* receiver, std::function<void()> changed) = 0;
  // The papers' own names, paper 1 first (window/PaperTitles.h), and
  // renaming them; `changed` is called after a name changed.
  virtual std::vector<std::string> PaperTitles() const = 0;
  virtual void SetPaperTitles(const std::vector<std::string>& names) = 0;
  virtual void WatchPaperTitles(QObject* receiver, std::function<void()> changed) = 0;
  // While a run goes plan by plan: what the caption says of it; else empty.
  virtual const std::string& LongSearchNote() const = 0;

 protected:
  ~TMainWindow() = default;
};

}  // namespace gazety
