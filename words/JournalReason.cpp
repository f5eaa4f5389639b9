// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/JournalReason.h"

#include <string_view>

#include "numeric/NumberText.h"
#include "words/SystemErrorText.h"

namespace gazety {

namespace {

using TReasonRow = TReasonTexts<TJournalReason>;

using R = TJournalReason;

// One row per reason, in the order of the enumeration.
constexpr TReasonRow kReasons[] = {
    {R::None, "", ""},
    {R::TooLarge, "larger than 16 MiB", "файл больше 16 МиБ"},
    {R::Utf16, "UTF-16 text; save the journal as UTF-8 CSV",
     "текст в кодировке UTF-16; сохраните журнал как CSV в UTF-8"},
    {R::CarriageReturnsOnly, "lines end with CR alone; save the journal with LF or CR LF line ends",
     "строки кончаются одним возвратом каретки (CR); сохраните журнал с концами строк LF или CR LF"},
    {R::NulByte, "NUL byte", "нулевой байт"},
    {R::InvalidUtf8, "invalid UTF-8", "текст не в кодировке UTF-8"},
    {R::NoHeader, "no header line (expected '{header}')", "нет строки заголовка (ожидалась «{header}»)"},
    {R::UnknownHeader, "unknown header (expected '{header}', ',' or ';')",
     "неизвестный заголовок (ожидался «{header}», через «,» или «;»)"},
    {R::CellCount, "{count} cells, expected {limit}", "ячеек {count}, а нужно {limit}"},
    {R::QuotedSeparator,
     "{count} cells, expected {limit}: quotes do not hide the separator '{separator}' inside a cell",
     "ячеек {count}, а нужно {limit}: кавычки не скрывают разделитель «{separator}» внутри ячейки"},
    {R::BadDate, "date '{cell}' is not a date YYYY-MM-DD", "дата «{cell}» — не дата ГГГГ-ММ-ДД или ДД.ММ.ГГГГ"},
    {R::DateTwice, "date {cell} twice (first on line {first})", "дата {cell} дважды (впервые в строке {first})"},
    {R::NotWhole, "{column} '{cell}' is not a whole number", "{column}: «{cell}» — не целое число"},
    {R::CountTooLarge, "{column} '{cell}' is too large", "{column}: «{cell}» — слишком большое число"},
    {R::Negative, "{column} is negative ({cell})", "{column}: отрицательное число ({cell})"},
    {R::MoreReturned, "more handed back than bought ({column} {count} > {other} {count2})",
     "сдано больше, чем куплено ({column} {count} > {other} {count2})"},
    {R::ReturnedWithoutBought, "{column} is empty but {other} is not", "{column} пусто, а {other} нет"},
    {R::LongSearch,
     "{column} {count} less {other} {count2} sold more than {limit} copies: the search would take longer than a "
     "minute; the largest count that runs at once is {limit}",
     "{column} {count} минус {other} {count2} — продано больше {limit} шт.: расчёт шёл бы дольше минуты; сразу "
     "считается не больше {limit}"},
    {R::SellOutNotTime, "{column} '{cell}' is not a time HH:MM", "{column}: «{cell}» — не время ЧЧ:ММ"},
    {R::SellOutWithoutPaper, "{column} is given but {other} is empty", "{column} заполнено, а {other} пусто"},
    {R::SellOutOpenDay, "{column} {cell} on a day whose copies handed back are not known ({other} empty)",
     "{column} {cell} в день, когда сданное ещё не известно ({other} пусто)"},
    {R::SellOutWithReturns, "{column} {cell} on a day with copies handed back ({other} {count})",
     "{column} {cell} в день, когда экземпляры сданы ({other} {count})"},
    {R::SellOutNothingBought, "{column} {cell} on a day with nothing bought",
     "{column} {cell} в день, когда ничего не куплено"},
    {R::SellOutOutsideHours, "{column} {cell} is outside the opening hours {other}",
     "{column} {cell} — вне часов работы {other}"},
    {R::SellOutLongSearch,
     "{column} {cell} stands for a demand of {count} copies: the search would take longer than a minute; the "
     "largest count that runs at once is {limit}",
     "{column} {cell} означает спрос {count} шт.: расчёт шёл бы дольше минуты; сразу считается не больше {limit}"},
    {R::IsDirectory, "is a directory", "это папка, а не файл"},
    {R::CannotOpen, "cannot open: {system}", "не удаётся открыть: {system}"},
    {R::CannotRead, "cannot read: {system}", "не удаётся прочитать: {system}"},
    {R::CannotCreateTemporary, "cannot create a temporary file beside it: {system}",
     "не удаётся создать рядом временный файл: {system}"},
    {R::CannotWrite, "cannot write: {system}", "не удаётся записать: {system}"},
    {R::CannotSetPermissions, "cannot set permissions: {system}", "не удаётся задать права доступа: {system}"},
    {R::CannotFlush, "cannot flush: {system}", "не удаётся записать на диск: {system}"},
    {R::CannotClose, "cannot close: {system}", "не удаётся закрыть: {system}"},
    {R::CannotReplace, "cannot replace: {system}", "не удаётся заменить старый файл: {system}"},
};

// JournalReasonText takes a reason's value as the index into kReasons, so a row out of place would
// silently print the text of another reason.
static_assert(RowsInOrder(kReasons), "kReasons must list every reason once, in the enumeration's order");
// RowsInOrder also accepts a table that stops early, since it looks only at the rows present. The
// count closes that gap, but it is tied to CannotReplace being the last enumerator: a reason
// appended after it has to be named here as well as given its row.
static_assert(std::size(kReasons) == static_cast<std::size_t>(TJournalReason::CannotReplace) + 1);

std::string WithPlace(const std::string& file, int line, const std::string& reason, TLanguage language) {
  std::string text = file;
  if (line > 0) {
    text += language == TLanguage::English ? ":" : ", строка ";
    text += IntegerToText(line);
  }
  return text + ": " + reason;
}

}  // namespace

// Copies the row's text in the wanted language and offers every placeholder to it. FillPlaceholder
// leaves a text without the placeholder unchanged, so no reason needs its own branch, and the
// fields a reason does not mention have no effect on the result. CellCount with count 5 and limit
// 7 gives "5 cells, expected 7". A placeholder new to the table needs a line here too, or it would
// be printed with its braces.
std::string JournalReasonText(const TJournalProblem& problem, TLanguage language) {
  // No bounds check is made: the two assertions on kReasons guarantee a row for each value from
  // None to CannotReplace.
  const TReasonRow& row = kReasons[static_cast<std::size_t>(problem.reason)];
  // The row's text is a view of a constant, so it is copied into a string that the replacements
  // can change.
  std::string text(language == TLanguage::English ? row.english : row.russian);
  // Counts, cells and lines of a file of at most 16 MiB fit 32 bits.
  const auto number = [](std::int64_t n) { return IntegerToText(static_cast<std::int32_t>(n)); };
  FillPlaceholder(text, "{header}", std::string(kJournalHeader));
  FillPlaceholder(text, "{column}", problem.column);
  FillPlaceholder(text, "{other}", problem.other);
  FillPlaceholder(text, "{cell}", problem.cell);
  // The closing brace is part of the search, so "{count}" does not match inside "{count2}" and the
  // two can be filled in either order.
  FillPlaceholder(text, "{count}", number(problem.count));
  FillPlaceholder(text, "{count2}", number(problem.count2));
  FillPlaceholder(text, "{limit}", number(problem.limit));
  FillPlaceholder(text, "{first}", IntegerToText(problem.firstLine));
  // The separator is a single character, turned into a string of length one because
  // FillPlaceholder takes its value as a string.
  FillPlaceholder(text, "{separator}", std::string(1, problem.separator));
  // The system's message is looked up only for a text that has a place for it, the rows from
  // CannotOpen to CannotReplace. For other reasons `systemError` is not read at all.
  if (text.find("{system}") != std::string::npos) {
    FillPlaceholder(text, "{system}", SystemErrorText(problem.systemError, language));
  }
  return text;
}

// Joins the reason from JournalReasonText to its place through WithPlace; both get the same
// language, so the sentence is never mixed. R::None has an empty text and would leave just "FILE:
// ", so this is meant for a problem that has a reason.
std::string JournalProblemText(const TJournalProblem& problem, TLanguage language) {
  return WithPlace(problem.file, problem.line, JournalReasonText(problem, language), language);
}

std::string HeaderOnlyText(const std::string& file, TLanguage language) {
  return WithPlace(file, 0,
                   language == TLanguage::English ? "no days, only the header: nothing filled"
                                                  : "в журнале нет дней, только заголовок: ничего не заполнено",
                   language);
}

}  // namespace gazety
