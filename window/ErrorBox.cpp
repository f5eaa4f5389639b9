// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "command/ErrorText.h"
#include "numeric/Exceptions.h"

namespace gazety {

// Shows a failure to the user in a modal critical message box. A stored exception is rethrown to
// recover its message, the caption is derived from the program's path, and both meet in the
// three-argument ShowErrorBox, which the other display functions end in.
std::string ExceptionMessage(const std::exception_ptr& failure) {
  // Rethrowing a null exception_ptr is undefined behaviour, so null ends here with an empty text.
  if (!failure) return {};
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return e.Message();
  } catch (...) {
    return {};
  }
}

std::string ApplicationTitleText() {
  if (QCoreApplication::instance() == nullptr) return {};
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.isEmpty()) return {};
  return ApplicationTitle(arguments.first().toStdString());
}

void ShowErrorBox(QWidget* owner, const std::string& message) { ShowErrorBox(owner, message, ApplicationTitleText()); }

void ShowErrorBox(QWidget* owner, const std::string& message, const std::string& caption) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(ErrorBoxText(message)),
                  QMessageBox::Ok, owner);
  // Plain text keeps a message that holds < or & from being laid out as rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void ShowException(QWidget* owner, const std::exception_ptr& failure) {
  ShowErrorBox(owner, ExceptionMessage(failure));
}

}  // namespace gazety
