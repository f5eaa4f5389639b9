// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The window as a screen reader sees it: the accessible name of each field
// read back through QAccessible, names that tell the fields apart, and the
// desktop identity (application id and window icon) the installed menu
// entry relies on.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>

#include "command/FieldTable.h"
#include "window/DesktopIdentity.h"
#include "window/Unit1.h"

namespace gazety {
namespace {

std::string AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr) return "<no accessible interface>";
  return accessible->text(QAccessible::Name).toStdString();
}

struct TNameCase {
  const char* control;
  const char* name;
};

void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.control; }

class AccessibleNameTest : public ::testing::TestWithParam<TNameCase> {
 protected:
  static void SetUpTestSuite() { form = new TForm1(); }
  static void TearDownTestSuite() {
    delete form;
    form = nullptr;
  }
  static TForm1* form;
};

TForm1* AccessibleNameTest::form = nullptr;

TEST_P(AccessibleNameTest, ReadsTheCaptionsAroundIt) {
  auto* widget = form->findChild<QWidget*>(QString::fromUtf8(GetParam().control));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(AccessibleName(widget), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AccessibleNameTest,
    ::testing::Values(
        // Prices: column title and the caption above.
        TNameCase{"pok1", "известия, покупка"}, TNameCase{"prod2", "правда, продажа"},
        TNameCase{"muk3", "SPID-инфо, сдача"},
        // Demand tables: heading, row, column caption; paper 3's days column
        // starts a pixel left of its caption.
        TNameCase{"shtuk1_1", "известия, спрос 1: штук"}, TNameCase{"shtuk2_3", "правда, спрос 3: штук"},
        TNameCase{"dnej1_6", "известия, спрос 6: дней"}, TNameCase{"dnej3_1", "SPID-инфо, спрос 1: дней"},
        TNameCase{"shtuk3_6", "SPID-инфо, спрос 6: штук"},
        // Results.
        TNameCase{"NCount1", "известия, закупок/д"}, TNameCase{"MPD3", "SPID-инфо, прибыль <max>"},
        TNameCase{"total", "итого"},
        // The percentage: its two-line caption and the unit beside it.
        TNameCase{"slu4ij", "в отсутствии любимой газеты покупаяют другую с вер-стью, %"},
        TNameCase{"Button2", "<max> за T"}, TNameCase{"ProgressBar1", "<max> за T"}),
    [](const ::testing::TestParamInfo<TNameCase>& info) { return std::string(info.param.control); });

TEST(AccessibleNames, EveryEditFieldHasItsOwnName) {
  TForm1 form;
  std::set<std::string> seen;
  for (std::string_view field : kEditFieldNames) {
    const std::string name = AccessibleName(form.Edit(field));
    EXPECT_FALSE(name.empty()) << field;
    EXPECT_TRUE(seen.insert(name).second) << field << " shares the name '" << name << "'";
  }
}

TEST(DesktopIdentity, ApplicationIdAndWindowIcon) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), ApplicationId());
  EXPECT_EQ(ApplicationId().toStdString(), GAZETY_APP_ID);
  const QIcon icon = QGuiApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(icon.pixmap(32, 32).toImage().isNull());
}

}  // namespace
}  // namespace gazety
