// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/Application.h"

#include <exception>

#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include "window/DesktopIdentity.h"
#include "window/ErrorBox.h"

namespace gazety {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  ApplyDesktopIdentity();
  // The window is Russian in every locale: so are Qt's own texts (the edit
  // menus, the file and print dialogs, the buttons of the question boxes).
  auto* translator = new QTranslator(this);
  if (translator->load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translator);
  }
}

// The forms go before the Qt application object they live in.
TApplication::~TApplication() { forms_.clear(); }

void TApplication::Run() {
  if (forms_.empty()) return;
  forms_.front()->show();
  exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(activeWindow(), std::current_exception());
    return false;
  }
}

}  // namespace gazety
