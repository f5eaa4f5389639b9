// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The chart of the journal window: each day's actual profit (dots joined by
// a line) against what the plan of its weekday expects (a step line), over
// the journal's days in date order, with the lowest and highest money on
// the left axis and the first and last date below.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

namespace gazety {

struct TChartDay {
  std::string date;  // ISO
  float actual = 0.0f;
  bool expectedKnown = false;
  float expected = 0.0f;
};

class TJournalChart : public QWidget {
  Q_OBJECT

 public:
  explicit TJournalChart(QWidget* parent = nullptr);

  void SetDays(std::vector<TChartDay> days, std::string separator);
  const std::vector<TChartDay>& Days() const { return days_; }

  QSize sizeHint() const override { return {520, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TChartDay> days_;
  std::string separator_ = ",";
};

}  // namespace gazety
