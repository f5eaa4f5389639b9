// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/ScenarioText.h"

#include <initializer_list>

namespace gazety {

namespace {

// Builds the window's sentences about scenario files by appending fixed Russian pieces and the
// caller's text, unaltered, to one new string.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace

std::string ScenarioFileFilter(std::string_view extension) {
  // The extension comes without its dot: "gazety" gives "*.gazety", because the piece before it
  // already ends in "*.".
  return Joined({"Сценарии (*.", extension, ");;Все файлы (*)"});
}

std::string SaveChangesQuestion(std::string_view fileName) {
  return Joined({"Сохранить изменения в сценарии «", fileName, "»?"});
}

std::string RecentScenarioGoneText(std::string_view path) {
  return Joined({"Сценария «", path, "» больше нет; он убран из списка недавних."});
}

}  // namespace gazety
