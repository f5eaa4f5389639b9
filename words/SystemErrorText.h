// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A system error (errno) as a reason says it: the C library's English text,
// or in Russian the errors a seller may meet by name and the others by
// their English text and number.
//   SystemErrorText(ENOENT, English) -> "No such file or directory"
//   SystemErrorText(ENOENT, Russian) -> "нет такого файла или папки"
#pragma once

#include <string>

#include "words/Language.h"

namespace gazety {

std::string SystemErrorText(int error, TLanguage language);

}  // namespace gazety
