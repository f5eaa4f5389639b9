// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Accessible names of a form's controls, so that a screen reader can tell
// every field apart. They are built from the form description alone, from
// the captions the user sees around each control:
//
//   - an edit with captions on its own row reads them, left to right and
//     top to bottom, then a caption just to its right:
//       slu4ij -> "в отсутствии любимой газеты покупаяют другую с вер-стью, %"
//       total  -> "итого"                         (a trailing ':' is dropped)
//   - any other edit reads the title of its column (the topmost caption at
//     or left of it) and the nearest caption above it; where that caption
//     heads a stack of edits, the heading above the caption and the row:
//       pok1 -> "известия, покупка"   shtuk2_3 -> "правда, спрос 3: штук"
//   - a button reads its own caption; a progress bar reads the caption of
//     the button that starts the work it shows.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "window/Form.h"

namespace gazety {

// (control name, accessible name) for every edit, button and progress bar.
std::vector<std::pair<std::string, std::string>> AccessibleNames(std::span<const TControlDescription> controls);

// Gives the form's controls the names above.
void ApplyAccessibleNames(TForm& form, std::span<const TControlDescription> controls);

}  // namespace gazety
