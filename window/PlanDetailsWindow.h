// «Подробнее о плане»: a separate window with the last finished or stopped
// run's plan as a table (one column per paper, one row per fact of its
// explanation), the tolerance and near-optimal ranges, and the profit chart.
// It is handed each new insight when a run ends and shows it at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "engine/PlanInsight.h"

class QLabel;
class QTableWidget;

namespace gazety {

class TProfitChart;

class TPlanDetailsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TPlanDetailsWindow(QWidget* parent = nullptr);

  // Null: no run has finished yet.
  void SetInsight(std::shared_ptr<const TPlanInsight> insight, const std::vector<std::string>& paperNames,
                  const std::string& separator);

  QTableWidget* Table() const { return table_; }
  QLabel* Summary() const { return summary_; }
  TProfitChart* Chart() const { return chart_; }

 private:
  QLabel* summary_;
  QTableWidget* table_;
  TProfitChart* chart_;
};

}  // namespace gazety
