// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Which input field a Calculate run stopped at: the error box keeps the
// command's own text, so the window points at the field instead (the main
// window puts the cursor in it, the journal window names it beside the week).
//
// Data flow: the input texts, read in the command's order with its own
// conversion (command/FieldTable's StoreFieldText) into a scratch scenario;
// the first text that does not convert, or overflows a single, is the one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gazety {

// `textOf(name)` gives an input field's text. None when every text reads as
// far as the command goes (it stops at an out-of-range percentage, which has
// its own message; a later failure, such as day counts adding up to 0, is no
// one field's).
std::optional<std::string_view> UnreadableField(const std::function<std::string(std::string_view)>& textOf,
                                                std::string_view separator);

}  // namespace gazety
