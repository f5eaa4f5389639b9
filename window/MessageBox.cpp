// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/MessageBox.h"

#include <QMessageBox>
#include <QString>

namespace gazety {

// Builds the box on the stack and blocks in exec() until it closes; the plain-text format shows
// any markup in a message literally.
void ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                  owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace gazety
