// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The standard error box: how a failure that leaves a handler, start-up or
// the event loop reaches the user.
//
// Text: the failure's message through ErrorBoxText ("." appended where due);
// caption: the application title, from the program file's name.
#pragma once

#include <exception>
#include <string>

class QWidget;

namespace gazety {

// The message a failure shows: a gazety::Exception its own message, anything
// else an empty one.
std::string ExceptionMessage(const std::exception_ptr& failure);

// The application title: ApplicationTitle of the program's path (argv[0]).
std::string ApplicationTitleText();

// Shows the box (critical icon, one OK button) for `message`, owned by
// `owner` (null: by the application), and returns when it is closed.
void ShowErrorBox(QWidget* owner, const std::string& message);
// The same with its own caption (the window's boxes about documents).
void ShowErrorBox(QWidget* owner, const std::string& message, const std::string& caption);

// ShowErrorBox(owner, ExceptionMessage(failure)).
void ShowException(QWidget* owner, const std::exception_ptr& failure);

}  // namespace gazety
