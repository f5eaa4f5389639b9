// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window for a test: a fresh TForm1 shown and active, its message
// and error boxes replaced by lists the test reads, and the few ways a test
// touches it (field texts, a click on Button2, waiting for a run to end).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "command/CalculationRun.h"
#include "command/FieldTable.h"
#include "window/Unit1.h"

namespace gazety::test_support {

inline constexpr int kWaitMs = 10000;

class TFormFixture : public ::testing::Test {
 public:
  void SetUp() override {
    messages.clear();
    errors.clear();
    form = std::make_unique<TForm1>();
    form->SetMessageFunction([this](const std::string& text, const std::string& caption) {
      messages.push_back({text, caption});
    });
    form->SetErrorFunction([this](const std::string& message) { errors.push_back(message); });
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  std::string Text(std::string_view name) const { return form->Edit(name)->text().toStdString(); }
  void SetText(std::string_view name, const char* text) { form->Edit(name)->setText(QString::fromUtf8(text)); }
  void Click() { QTest::mouseClick(form->Button2, Qt::LeftButton); }
  bool WaitIdle() {
    return QTest::qWaitFor([&] { return !form->Running(); }, kWaitMs);
  }

  std::vector<std::string> ResultTexts() const {
    std::vector<std::string> texts;
    for (std::string_view name : kResultFieldNames) texts.push_back(Text(name));
    return texts;
  }

  std::unique_ptr<TForm1> form;
  std::vector<TRunMessage> messages;  // percentage messages shown
  std::vector<std::string> errors;    // error boxes shown
};

}  // namespace gazety::test_support
