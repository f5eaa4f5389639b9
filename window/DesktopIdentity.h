// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The program's identity on the desktop: the application id that names its
// desktop entry (so the shell matches the window to its menu entry and
// icon), and the window icon, drawn from the same SVG that is installed as
// the application icon (embedded as a Qt resource).
#pragma once

#include <QIcon>
#include <QString>

namespace gazety {

// The reverse-DNS application id, e.g. "io.github.gazety.gazety".
QString ApplicationId();

// The application icon at the usual window-icon sizes.
QIcon ApplicationIcon();

// Sets the desktop file name and the window icon of the running application.
void ApplyDesktopIdentity();

}  // namespace gazety
