// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The user's decimal separator as Qt sees the locale: the first character of
// QLocale().decimalPoint(), or "." when it is empty. The window reads it at
// start-up and again on every locale change.
#pragma once

#include <string>

namespace gazety {

std::string LocaleDecimalSeparator();

}  // namespace gazety
