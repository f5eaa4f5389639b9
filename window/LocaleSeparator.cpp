// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/LocaleSeparator.h"

#include <QLocale>
#include <QString>

#include "numeric/DecimalSeparator.h"

namespace gazety {

std::string LocaleDecimalSeparator() { return FirstCharacter(QLocale().decimalPoint().toStdString()); }

}  // namespace gazety
