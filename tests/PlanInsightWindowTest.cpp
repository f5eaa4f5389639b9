// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The plan insight in the window: tooltips after a run ends (completed or
// stopped) and none before the first run, during a run or after a failed one;
// the details window from the result fields' and the background's context
// menu and from the shortcut, following the next run; and the chart's pixels
// where the data puts the three curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "command/FieldTable.h"
#include "insight/PlanInsight.h"
#include "engine/PlanOutcome.h"
#include "engine/search/SearchLimits.h"
#include "testsupport/LongDoubleBridge.h"
#include "numeric/NumberText.h"
#include "command/DefaultScenario.h"
#include "words/InsightSpelling.h"
#include "window/DayChart.h"
#include "window/PlanDetailsWindow.h"
#include "words/PlanInsightText.h"
#include "window/PlanInsightView.h"
#include "window/ProfitChart.h"
#include "window/Unit1.h"
#include "testsupport/FormFixture.h"

namespace gazety {
namespace {

using test_support::kWaitMs;

class PlanInsightWindowTest : public test_support::TFormFixture {
 public:
  // A tooltip with its lines joined: where lines are wrapped is the tooltip's own affair.
  std::string Tip(std::string_view name) const { return form->Edit(name)->toolTip().replace('\n', ' ').toStdString(); }
  // The run has ended and its insight, computed off the window's thread, is shown.
  bool WaitIdle() {
    return QTest::qWaitFor([&] { return !form->Running() && !form->PlanInsight->Pending(); }, test_support::kWaitMs);
  }
  bool NoTooltips() const {
    for (std::string_view name : kResultFieldNames) {
      if (!Tip(name).empty()) return false;
    }
    return true;
  }
  TPlanDetailsWindow* Details() const { return form->PlanInsight->Details(); }
  bool DetailsShown() const { return Details() != nullptr && Details()->isVisible(); }

  // Sends a context-menu event to `target` and returns the menu it opened.
  QMenu* OpenContextMenu(QWidget* target) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                          kWaitMs);
    return menu;
  }
};

TEST_F(PlanInsightWindowTest, TooltipsFollowRuns) {
  EXPECT_TRUE(NoTooltips()) << "before the first run";
  Click();
  ASSERT_TRUE(WaitIdle());

  // What the engine says about the plan the fields show.
  const TPreparedScenario p = PrepareDemand(DefaultScenario());
  const TPlanInsight insight = InsightOf(p, EvaluatePlan(p, 20, 15, 20), TTolerance{});
  const char* const names[] = {"известия", "правда", "SPID-инфо"};
  const char* const sellOut[] = {"вероятность распродать всё: 80\u00A0%", "вероятность распродать всё: 72\u00A0%",
                                 "вероятность распродать всё: 82\u00A0%"};
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    const std::string tip = Tip("NCount" + n);
    SCOPED_TRACE(tip);
    EXPECT_EQ(tip, Tip("MPD" + n));
    EXPECT_EQ(tip.rfind(names[k], 0), 0u);
    EXPECT_NE(tip.find("закупка в день: " + Text("NCount" + n) + "\u00A0шт."), std::string::npos);
    // Money to two decimals: 7,39200067520142 reads 7,39.
    EXPECT_TRUE(tip.ends_with(" прибыль: " + MoneyText(insight.explanation.paper[k].profit, ",")));
    // The allocation rule's number means nothing to a seller: left to --explain.
    EXPECT_EQ(tip.find("правило распределения"), std::string::npos);
    EXPECT_NE(tip.find(sellOut[k]), std::string::npos);
    EXPECT_EQ(tip.find("остановлен"), std::string::npos);
  }
  EXPECT_TRUE(Tip("MPD2").ends_with(" прибыль: 7,39")) << Tip("MPD2");
  EXPECT_NE(Tip("MPD2").find("ожидаемый спрос своих покупателей: 23,3\u00A0шт."), std::string::npos) << Tip("MPD2");
  const std::string total = Tip("total");
  EXPECT_EQ(total.rfind("итого: 37,3920021057129 ", 0), 0u) << total;
  for (int k = 0; k < 3; ++k) {
    const std::string range = std::string(names[k]) + ": " + std::to_string(insight.range[k].low) + "–" +
                              std::to_string(insight.range[k].high) + "\u00A0шт.";
    EXPECT_NE(total.find(range), std::string::npos) << total << " wants " << range;
  }
  EXPECT_NE(total.find("(в пределах 1\u00A0% от лучшего)"), std::string::npos) << total;
  EXPECT_NE(total.find(" по дням: убыточных дней 1\u00A0%, худший день -24, в среднем " +
                       MoneyText(insight.days.mean, ",") + " Среднее по дням не равно итого"),
            std::string::npos)
      << total;

  // A long run: no tooltips while it lasts; stopped with Esc, its plan is
  // explained as the best found so far, with how far the search got.
  // Above the table limit every plan is evaluated in turn, so the run lasts.
  const std::string longBound = IntegerToText(kTableBoundLimit + 1);
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) SetText(name, longBound.c_str());
  Click();
  ASSERT_TRUE(form->Running());
  EXPECT_TRUE(NoTooltips()) << "during a run";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Text("NCount3") != "20"; }, kWaitMs));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(Tip("NCount3").find("закупка в день: " + Text("NCount3") + "\u00A0шт."), std::string::npos)
      << Tip("NCount3");
  const std::string stopped = " поиск остановлен: ";
  EXPECT_NE(Tip("NCount3").find(stopped), std::string::npos) << Tip("NCount3");
  const std::string stoppedTotal = Tip("total");
  EXPECT_EQ(stoppedTotal.rfind("итого: " + Text("total") + stopped, 0), 0u) << stoppedTotal;
  EXPECT_NE(stoppedTotal.find("это лучший из найденных планов, не обязательно лучший"), std::string::npos);
  EXPECT_NE(stoppedTotal.find("% от найденного плана)"), std::string::npos) << stoppedTotal;
  // Every tooltip line fits a tooltip: none runs across the screen.
  for (std::string_view name : kResultFieldNames) {
    const QStringList lines = form->Edit(name)->toolTip().split('\n');
    for (const QString& line : lines) EXPECT_LE(line.size(), 72) << line.toStdString();
  }
  EXPECT_EQ(stoppedTotal.find("от лучшего"), std::string::npos) << stoppedTotal;

  // The details window says the same, and its safer plan is relative to the plan found.
  form->PlanInsight->OpenDetails();
  ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
  EXPECT_TRUE(Details()->Summary()->text().contains(QString::fromStdString(stopped.substr(1))));
  EXPECT_TRUE(Details()->Days()->text().contains(QString::fromUtf8("(относительно найденного плана)")))
      << Details()->Days()->text().toStdString();
}

TEST_F(PlanInsightWindowTest, NoTooltipsAfterAFailureOrThePercentageMessage) {
  struct Case {
    const char* field;
    const char* text;
    std::size_t errors, messages;
  } const cases[] = {{"pok1", "abc", 1, 0}, {"slu4ij", "101", 0, 1}, {"dnej2_1", "x", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SetUp();
    Click();
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(NoTooltips());
    SetText(c.field, c.text);
    Click();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(errors.size(), c.errors);
    EXPECT_EQ(messages.size(), c.messages);
    EXPECT_TRUE(NoTooltips());
  }
}

TEST_F(PlanInsightWindowTest, DetailsFromAResultFieldsContextMenu) {
  Click();
  ASSERT_TRUE(WaitIdle());
  QMenu* menu = OpenContextMenu(form->Edit("MPD1"));
  ASSERT_NE(menu, nullptr);
  // The standard edit menu, with the entry first after it.
  QAction* details = menu->findChild<QAction*>("PlanDetailsAction");
  ASSERT_NE(details, nullptr);
  const QList<QAction*> actions = menu->actions();
  const auto at = actions.indexOf(details);
  ASSERT_GT(at, 3);
  EXPECT_TRUE(actions[at - 1]->isSeparator());
  EXPECT_TRUE(details->text().startsWith(QString::fromUtf8("Подробнее о плане…")));
  details->trigger();
  menu->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));

  const QTableWidget* table = Details()->Table();
  ASSERT_EQ(table->columnCount(), 3);
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QString::fromUtf8("правда"));
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    EXPECT_EQ(table->item(0, k)->text().toStdString(), Text("NCount" + n));
    const std::shared_ptr<const TPlanInsight> insight = form->PlanInsight->Insight();
    EXPECT_EQ(table->item(table->rowCount() - 1, k)->text().toStdString(),
              MoneyText(insight->explanation.paper[k].profit, ","));
  }
  EXPECT_EQ(table->verticalHeaderItem(table->rowCount() - 1)->text(), QString::fromUtf8("прибыль"));
}

TEST_F(PlanInsightWindowTest, DetailsFromTheBackgroundAndFromTheShortcut) {
  struct Way {
    const char* name;
    std::function<void(PlanInsightWindowTest&)> open;
  };
  const Way ways[] = {
      {"background",
       [](PlanInsightWindowTest& t) {
         QMenu* menu = t.OpenContextMenu(t.form.get());
         ASSERT_NE(menu, nullptr);
         ASSERT_EQ(menu->actions().front(), menu->findChild<QAction*>("PlanDetailsAction"));
         menu->actions().front()->trigger();
         menu->close();
       }},
      {"caption label",
       [](PlanInsightWindowTest& t) {
         QMenu* menu = t.OpenContextMenu(t.form->Label("Label14"));
         ASSERT_NE(menu, nullptr);
         QAction* details = menu->findChild<QAction*>("PlanDetailsAction");
         ASSERT_NE(details, nullptr);
         details->trigger();
         menu->close();
       }},
      {"Ctrl+I in a field",
       [](PlanInsightWindowTest& t) {
         t.form->Edit("pok2")->setFocus();
         QTest::keyClick(t.form->Edit("pok2"), Qt::Key_I, Qt::ControlModifier);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SetUp();
    way.open(*this);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
    // Before the first run there is nothing to explain.
    EXPECT_EQ(Details()->Table()->rowCount(), 0);
    EXPECT_TRUE(Details()->Summary()->text().contains(QString::fromUtf8("ещё не выполнен")));
    EXPECT_EQ(Text("pok2"), "0,7") << "the key typed nothing";
  }
}

TEST_F(PlanInsightWindowTest, DetailsFollowTheNextRun) {
  Click();
  ASSERT_TRUE(WaitIdle());
  form->PlanInsight->OpenDetails();
  ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
  const std::string before = Details()->Summary()->text().toStdString();
  EXPECT_NE(before.find("итого за день 37,39."), std::string::npos) << before;

  SetText("prod1", "3");
  Click();
  ASSERT_TRUE(WaitIdle());
  ASSERT_NE(Text("NCount1"), "20");
  EXPECT_EQ(Details()->Table()->item(0, 0)->text().toStdString(), Text("NCount1"));
  EXPECT_NE(Details()->Summary()->text().toStdString().find(
                "итого за день " + MoneyText(form->PlanInsight->Insight()->explanation.result.total, ",")),
            std::string::npos);

  // Closing the main window closes the details too.
  form->close();
  EXPECT_FALSE(Details()->isVisible());
}

// The rows of the plot area in column x whose pixel has exactly `color`.
std::vector<int> RowsOf(const QImage& image, const QRectF& area, int x, QColor color) {
  std::vector<int> rows;
  for (int y = qRound(area.top()); y <= qRound(area.bottom()); ++y) {
    if (image.pixelColor(x, y) == color) rows.push_back(y);
  }
  return rows;
}

TEST_F(PlanInsightWindowTest, ChartShowsTheCurvesWhereTheDataPutsThem) {
  Click();
  ASSERT_TRUE(WaitIdle());
  form->PlanInsight->OpenDetails();
  ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
  TProfitChart* chart = Details()->Chart();
  const QImage image = chart->grab().toImage();
  ASSERT_EQ(image.size(), chart->size());
  const std::shared_ptr<const TPlanInsight> insight = form->PlanInsight->Insight();
  ASSERT_NE(insight, nullptr);
  const QRectF area = chart->PlotArea();

  // Every point of every curve is drawn in its paper's colour where the
  // data puts it (within a pixel), unless another curve or a marker covers it.
  for (int k = 0; k < 3; ++k) {
    int seen = 0;
    for (const TCurvePoint& point : insight->curve[k].points) {
      const QPointF at = chart->PointAt(point.quantity, point.total);
      bool covered = std::abs(point.quantity - insight->explanation.result.x[k]) <= 1;
      for (int j = 0; j < 3; ++j) {
        if (j == k) continue;
        const TCurvePoint& other = insight->curve[j].points[point.quantity];
        covered = covered || std::fabs(chart->PointAt(other.quantity, other.total).y() - at.y()) < 4;
        covered = covered || std::abs(point.quantity - insight->explanation.result.x[j]) <= 1;
      }
      if (covered) continue;
      bool found = false;
      for (int dx = -1; dx <= 1 && !found; ++dx) {
        for (int dy = -1; dy <= 1 && !found; ++dy) {
          found = image.pixelColor(qRound(at.x()) + dx, qRound(at.y()) + dy) == TProfitChart::CurveColor(k);
        }
      }
      EXPECT_TRUE(found) << "paper " << k + 1 << " quantity " << point.quantity << " at " << at.x() << "," << at.y();
      ++seen;
    }
    EXPECT_GT(seen, 20) << "paper " << k + 1;
  }

  // Order top to bottom as the totals say, independently of the mapping:
  // at quantity 0, paper 2's total (30) is highest and paper 3's lowest.
  const int x0 = qRound(area.left()) + 1;
  std::vector<int> rows[3];
  for (int k = 0; k < 3; ++k) {
    rows[k] = RowsOf(image, area, x0, TProfitChart::CurveColor(k));
    ASSERT_FALSE(rows[k].empty()) << "paper " << k + 1 << " not drawn at quantity 0";
  }
  EXPECT_LT(rows[1].front(), rows[0].front());
  EXPECT_LT(rows[0].front(), rows[2].front());
  // The right end of the plot is the largest quantity: paper 3's last point.
  const int xEnd = qRound(area.right()) - 1;
  const auto lastTotal = [&](int k) { return insight->curve[k].points.back().total; };
  ASSERT_FALSE(RowsOf(image, area, xEnd, TProfitChart::CurveColor(2)).empty());
  EXPECT_EQ(lastTotal(0) > lastTotal(2), RowsOf(image, area, xEnd, TProfitChart::CurveColor(0)).front() <
                                             RowsOf(image, area, xEnd, TProfitChart::CurveColor(2)).front());

  // Bands: each paper's in a lane of its own along the bottom, so where they
  // overlap (quantity 21 is in all three) each keeps its colour; quantity 5,
  // outside every band, leaves the lanes white. The legend shows the lanes.
  for (int k = 0; k < 3; ++k) {
    const QRectF lane = chart->BandLane(k);
    const int y = qRound(lane.center().y());
    EXPECT_EQ(image.pixelColor(qRound(chart->PointAt(21, 0).x()), y), TProfitChart::BandColor(k)) << "paper " << k + 1;
    EXPECT_EQ(image.pixelColor(qRound(chart->PointAt(5, 0).x()), y), QColor(Qt::white)) << "paper " << k + 1;
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(image.pixelColor(qRound(area.left()) + 6 * k + 3, 37), TProfitChart::BandColor(k)) << "legend " << k + 1;
  }

  // Papers 1 and 3 share quantity 20: their dots stand side by side, each
  // in its own colour.
  ASSERT_EQ(insight->explanation.result.x[0], insight->explanation.result.x[2]);
  for (int a = 0; a < 3; ++a) {
    const QPointF center = chart->MarkerCenter(a);
    EXPECT_EQ(image.pixelColor(qRound(center.x()), qRound(center.y())), TProfitChart::CurveColor(a)) << a + 1;
    for (int b = a + 1; b < 3; ++b) {
      EXPECT_GE(QLineF(center, chart->MarkerCenter(b)).length(), 2 * TProfitChart::kMarkerRadius) << a + 1 << b + 1;
    }
  }
}

// The faults a new user met in the details window: opened before the first
// run its table stayed too narrow for the third paper; Esc and Ctrl+W did not
// close it; it opened over the main window's total.
TEST_F(PlanInsightWindowTest, DetailsWindowFaults) {
  form->PlanInsight->OpenDetails();
  ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
  Click();
  ASSERT_TRUE(WaitIdle());
  QTableWidget* table = Details()->Table();
  ASSERT_EQ(table->columnCount(), 3);
  QTest::qWait(0);
  EXPECT_LE(table->columnViewportPosition(2) + table->columnWidth(2), table->viewport()->width());
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);

  const QRect total(form->Edit("total")->mapToGlobal(QPoint(0, 0)), form->Edit("total")->size());
  EXPECT_FALSE(Details()->frameGeometry().intersects(total))
      << Details()->frameGeometry().x() << "," << Details()->frameGeometry().y();

  for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    form->PlanInsight->OpenDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Details()));
    QTest::keyClick(Details(), key.key(), key.keyboardModifiers());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !DetailsShown(); }, kWaitMs))
        << QKeySequence(key).toString().toStdString();
    EXPECT_FALSE(form->Running()) << "Esc in the details window stops nothing";
  }
}

// The day-by-day part: its figures beside the table and its chart with the
// expected total marked where the data puts it.
TEST_F(PlanInsightWindowTest, DetailsShowTheDays) {
  Click();
  ASSERT_TRUE(WaitIdle());
  form->PlanInsight->OpenDetails();
  ASSERT_TRUE(QTest::qWaitFor([&] { return DetailsShown(); }, kWaitMs));
  const std::string days = Details()->Days()->text().toStdString();
  EXPECT_NE(days.find("по дням: убыточных дней 1\u00A0%, худший день -24"), std::string::npos) << days;
  EXPECT_NE(days.find("известия: распродано всё в 80\u00A0% дней"), std::string::npos) << days;
  EXPECT_NE(days.find("осторожнее: нет"), std::string::npos) << days;
  TDayChart* chart = Details()->DayChart();
  const QImage image = chart->grab().toImage();
  const double total = form->PlanInsight->Insight()->explanation.result.total;
  const QPointF at = chart->PointAt(total, 0.5);
  bool marked = false;
  for (int dx = -1; dx <= 1; ++dx)
    marked = marked || image.pixelColor(qRound(at.x()) + dx, qRound(at.y())) == TDayChart::TotalColor();
  EXPECT_TRUE(marked);
}

// Two chances that differ read different: as many decimals as it takes.
TEST(InsightTexts, ChancesThatDifferReadDifferent) {
  EXPECT_EQ(ChancesThatDiffer(FromLongDouble(0.0104L), FromLongDouble(0.0096L), ","), "1,04\u00A0% вместо 0,96\u00A0%");
  EXPECT_EQ(ChancesThatDiffer(FromLongDouble(0.89L), FromLongDouble(0.8904L), ","), "89\u00A0% вместо 89,04\u00A0%");
  EXPECT_EQ(ChancesThatDiffer(FromLongDouble(0.01L), FromLongDouble(0.03L), ","), "1\u00A0% вместо 3\u00A0%");
  EXPECT_EQ(ChancesThatDiffer(FromLongDouble(0.01L), FromLongDouble(0.01L), ","), "1\u00A0% вместо 1\u00A0%");
  EXPECT_EQ(WrapLines("один два три\nчетыре", 8), "один два\nтри\nчетыре");
}

// Numbers as a seller reads them, and ranges of one quantity.
TEST(InsightTexts, ReadableNumbersAndRanges) {
  struct Row {
    long double value;
    int decimals;
    const char* text;
  } const rows[] = {
      {37.3920021057129L, 2, "37,39"},   {10, 2, "10"},      {0.3L, 2, "0,3"},  {-0.004L, 2, "0"},
      {-12.345L, 2, "-12,35"},           {23.6f, 1, "23,6"}, {0.05L, 1, "0,1"}, {79.99f, 0, "80"},
      {1e30f, 2, "1,00000001504747E30"},  // beyond 18 digits: the single's text
  };
  for (const Row& row : rows) EXPECT_EQ(Rounded(FromLongDouble(row.value), row.decimals, ","), row.text) << row.text;
  EXPECT_EQ(ChanceText(FromLongDouble(0.0L)), "0\u00A0%");
  EXPECT_EQ(ChanceText(FromLongDouble(0.004L)), "меньше 1\u00A0%");
  EXPECT_EQ(ChanceText(FromLongDouble(0.0291L)), "3\u00A0%");
  EXPECT_EQ(ChanceText(FromLongDouble(0.996L)), "больше 99\u00A0%");
  EXPECT_EQ(ChanceText(FromLongDouble(1.0L)), "100\u00A0%");
  EXPECT_EQ(RangeText({0, 0}, kRangeRussian), "0\u00A0шт.");
  EXPECT_EQ(RangeText({20, 23}, kRangeRussian), "20–23\u00A0шт.");
  EXPECT_EQ(RangeText({20, 20, true, false}, kRangeRussian), "… 20–20\u00A0шт.");
  EXPECT_EQ(RangeText({0, 0}, kRangeDots), "0..0");
}

// At large demand the last quantity label of the profit chart stands whole
// within the chart ("10000", not "10000" cut at the edge).
TEST(ChartTicks, LastQuantityLabelNotClipped) {
  TScenario scenario = DefaultScenario();
  for (TPaperInput& paper : scenario.paper) paper.shtuk[kLevels - 1] = 10000;
  const TPreparedScenario p = PrepareDemand(scenario);
  auto insight = std::make_shared<const TPlanInsight>(InsightOf(p, EvaluatePlan(p, 20, 15, 20), TTolerance{}));
  TProfitChart chart;
  chart.SetInsight(insight, {"известия", "правда", "SPID-инфо"}, ",");
  chart.resize(560, 320);
  const QImage image = chart.grab().toImage();
  const QRectF area = chart.PlotArea();
  // The quantity labels' band: dark text pixels, the rightmost clear of the edge.
  int rightmost = -1;
  for (int y = static_cast<int>(area.bottom()) + 5; y < static_cast<int>(area.bottom()) + 19; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
    }
  }
  ASSERT_GE(rightmost, 0) << "no labels drawn";
  EXPECT_LT(rightmost, image.width() - 2) << "the last label runs into the chart's edge";
}

// Chart ticks are written exactly, digit by digit, never through a binary
// fraction (0.1 would show as 0,100000001490116).
TEST(ChartTicks, ExactDecimalTexts) {
  struct Row {
    long long mantissa;
    int exponent;
    const char* separator;
    const char* text;
  } const rows[] = {
      {25, -1, ",", "2,5"}, {-25, -1, ",", "-2,5"},   {5, -3, ",", "0,005"},  {1, -1, ",", "0,1"},
      {20, -1, ",", "2"},   {0, -1, ",", "0"},        {3, 2, ",", "300"},     {0, 3, ",", "0"},
      {-1, 0, ",", "-1"},   {1234, -2, ".", "12.34"}, {-5, -2, ".", "-0.05"}, {15, -1, "٫", "1٫5"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TickText(row.mantissa, row.exponent, row.separator), row.text) << row.mantissa << "e" << row.exponent;
  }
}

}  // namespace
}  // namespace gazety
