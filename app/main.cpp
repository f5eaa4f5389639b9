// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Start-up of the window program: the application object, the main window
// Form1, the event loop. `gazety FILE` opens the scenario FILE in it first
// (a bad file is shown in an error box over the start-up texts); without an
// argument the window starts with its start-up texts. A failure that escapes
// start-up or the loop is shown in the standard error box; the program
// always ends with exit code 0.
#include <exception>

#include <QCoreApplication>
#include <QStringList>

#include "window/Application.h"
#include "window/ErrorBox.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  gazety::TApplication application(argc, argv);
  try {
    application.CreateForm(gazety::Form1);
    gazety::Form1->Document->OpenArgument(QCoreApplication::arguments());
    application.Run();
  } catch (...) {
    gazety::ShowException(nullptr, std::current_exception());
  }
  return 0;
}
