// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A modal message box with the error icon and one OK button, as the program's
// own messages use it.
#pragma once

#include <string>

class QWidget;

namespace gazety {

// Shows `text` (UTF-8, line breaks kept) under `caption`, owned by `owner`
// (may be null), and returns when the user closes it.
void ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption);

}  // namespace gazety
