// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The application object: initialises Qt (with Qt's Russian translations,
// whatever the locale), creates and owns the forms, runs
// the event loop, and is the boundary where a failure raised inside any
// event handler is caught and shown in the standard error box (Qt lets no
// exception pass through its event loop).
#pragma once

#include <memory>
#include <vector>

#include <QApplication>

namespace gazety {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Creates a form of type T, owned by the application until it ends; the
  // first form created is the main window.
  template <typename T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    forms_.push_back(std::move(form));
  }

  // Shows the main window and runs the event loop until it closes.
  void Run();

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::vector<std::unique_ptr<QWidget>> forms_;
};

}  // namespace gazety
