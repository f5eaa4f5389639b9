// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/ScenarioReason.h"

#include <string_view>

#include "numeric/NumberText.h"
#include "words/SystemErrorText.h"

namespace gazety {

namespace {

using TReasonRow = TReasonTexts<TScenarioReason>;

using R = TScenarioReason;

// One row per reason, in the order of the enumeration.
constexpr TReasonRow kReasons[] = {
    {R::None, "", ""},
    {R::NoEquals, "expected NAME=TEXT", "ожидалась строка ИМЯ=ТЕКСТ"},
    {R::UnknownField, "unknown field '{name}'", "неизвестное поле «{name}»"},
    {R::ResultField, "'{name}' is a result field; only input fields can be set",
     "«{name}» — поле результата; задать можно только исходные поля"},
    {R::Twice, "'{name}' set twice (first on line {first})", "поле «{name}» задано дважды (впервые в строке {first})"},
    {R::NulByte, "NUL byte", "нулевой байт"},
    {R::InvalidUtf8, "invalid UTF-8", "текст не в кодировке UTF-8"},
    {R::TooLarge, "larger than 1 MiB", "файл больше 1 МиБ"},
    {R::IsDirectory, "is a directory", "это папка, а не файл"},
    {R::CannotOpen, "cannot open: {system}", "не удаётся открыть: {system}"},
    {R::CannotRead, "cannot read: {system}", "не удаётся прочитать: {system}"},
    {R::LineBreak, "it holds a line break", "в нём перевод строки"},
    {R::EndsWithCarriageReturn, "it ends with a carriage return", "он кончается возвратом каретки"},
    {R::HoldsNul, "it holds a NUL byte", "в нём нулевой байт"},
    {R::NotUtf8, "it is not valid UTF-8", "он не в кодировке UTF-8"},
    {R::PaperNameBlank, "'{name}': a paper's name cannot be blank", "«{name}»: название газеты не может быть пустым"},
    {R::PaperNameControl, "'{name}': a paper's name cannot hold a control character",
     "«{name}»: в названии газеты не может быть управляющих символов"},
    {R::PaperNameTooLong, "'{name}': a paper's name is at most 32 characters",
     "«{name}»: название газеты — не длиннее 32 знаков"},
};

// ReasonText uses the reason's value as the row index without searching, so a row out of place
// would give another reason's text. This stops the build instead.
static_assert(RowsInOrder(kReasons), "kReasons must list every reason once, in the enumeration's order");
// The last reason's value is 17, so the table must have 18 rows. A reason added after
// PaperNameTooLong has to be named here in its place.
static_assert(std::size(kReasons) == static_cast<std::size_t>(TScenarioReason::PaperNameTooLong) + 1);

}  // namespace

// Copies the row's text in the chosen language, then fills the copy, so the table stays constant.
// The reason must be one of the enumeration's values, since the index has no range check.
std::string ReasonText(const TScenarioProblem& problem, TLanguage language) {
  const TReasonRow& row = kReasons[static_cast<std::size_t>(problem.reason)];
  std::string text(language == TLanguage::English ? row.english : row.russian);
  FillPlaceholder(text, "{name}", problem.name);
  FillPlaceholder(text, "{first}", IntegerToText(problem.firstLine));
  // Only CannotOpen and CannotRead have this placeholder. For the other reasons no system error
  // text is built, and systemError may stay 0.
  if (text.find("{system}") != std::string::npos) {
    FillPlaceholder(text, "{system}", SystemErrorText(problem.systemError, language));
  }
  return text;
}

std::string ProblemText(const TScenarioProblem& problem, TLanguage language) {
  std::string text = problem.file;
  if (!text.empty()) {
    if (problem.line > 0) {
      text += language == TLanguage::English ? ":" : ", строка ";
      text += IntegerToText(problem.line);
    }
    text += ": ";
  }
  return text + ReasonText(problem, language);
}

}  // namespace gazety
