// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The window's 53 edit fields in one table: each field's name, kind, paper,
// demand row, the scenario member it fills or the part of a plan it
// receives, and its start-up text.
//
// Everything that needs the fields derives from this table: the Calculate
// command reads the input rows in table order (`StoreFieldText`) and writes
// the result rows in table order (`ResultFieldValue`, `ResultFieldText`), the window and the
// field sets start from `DefaultFieldText`, the window names its edits from
// it, the CLI and the tests walk the name lists. Adding a field is one row
// here plus its place in the window.
//
//   FieldName(TFieldKind::Level, 2, 5)   -> "shtuk2_5"
//   FieldName(&TPaperInput::muk, 3)      -> "muk3"
//   DefaultFieldText("pok1", ",") -> "0,5"   DefaultFieldText("pok1", ".") -> "0.5"
//   DefaultFieldText("NCount2", ",") -> "0"  DefaultFieldText("nosuch", ",") -> ""
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"
#include "numeric/FloatStore.h"
#include "numeric/NumberText.h"

namespace gazety {

enum class TFieldKind {
  // Inputs, read by the Calculate command:
  Share,  // the percentage of buyers who switch: decimal input, x 0.01 -> share
  Price,  // decimal input rounded to single -> the paper's price member
  Level,  // whole-number input -> the paper's shtuk[row]
  Days,   // whole-number input -> the paper's dnej[row]
  // Results, written from every reported plan:
  Quantity,  // the paper's x, whole-number output
  Profit,    // the paper's profit, decimal output
  Total,     // the plan's total, decimal output
};

constexpr bool IsInputKind(TFieldKind kind) { return kind <= TFieldKind::Days; }

struct TFieldRow {
  std::string_view name;
  TFieldKind kind = TFieldKind::Share;
  int paper = 0;                        // 1 to kPapers; 0 for the share and the total
  int row = 0;                          // demand row 1 to kLevels of levels and days; 0 otherwise
  float TPaperInput::*price = nullptr;  // prices: the member the field fills
  std::string_view defaultText;         // start-up text; "," stands for the decimal separator
};

namespace field_table {

using K = TFieldKind;
inline constexpr auto pok = &TPaperInput::pok;
inline constexpr auto prod = &TPaperInput::prod;
inline constexpr auto muk = &TPaperInput::muk;

// Inputs in the order the Calculate command reads them, then results in the
// order it writes them.
inline constexpr TFieldRow kRows[] = {
    {"slu4ij", K::Share, 0, 0, nullptr, "30"},

    {"pok1", K::Price, 1, 0, pok, "0,5"},         {"prod1", K::Price, 1, 0, prod, "1"},
    {"muk1", K::Price, 1, 0, muk, "0,2"},         {"pok2", K::Price, 2, 0, pok, "0,7"},
    {"prod2", K::Price, 2, 0, prod, "1,2"},       {"muk2", K::Price, 2, 0, muk, "0,3"},
    {"pok3", K::Price, 3, 0, pok, "1"},           {"prod3", K::Price, 3, 0, prod, "2"},
    {"muk3", K::Price, 3, 0, muk, "0,4"},

    {"shtuk1_1", K::Level, 1, 1, nullptr, "0"},   {"shtuk1_2", K::Level, 1, 2, nullptr, "10"},
    {"shtuk1_3", K::Level, 1, 3, nullptr, "20"},  {"shtuk1_4", K::Level, 1, 4, nullptr, "30"},
    {"shtuk1_5", K::Level, 1, 5, nullptr, "40"},  {"shtuk1_6", K::Level, 1, 6, nullptr, "50"},
    {"shtuk2_1", K::Level, 2, 1, nullptr, "0"},   {"shtuk2_2", K::Level, 2, 2, nullptr, "10"},
    {"shtuk2_3", K::Level, 2, 3, nullptr, "20"},  {"shtuk2_4", K::Level, 2, 4, nullptr, "30"},
    {"shtuk2_5", K::Level, 2, 5, nullptr, "40"},  {"shtuk2_6", K::Level, 2, 6, nullptr, "50"},
    {"shtuk3_1", K::Level, 3, 1, nullptr, "0"},   {"shtuk3_2", K::Level, 3, 2, nullptr, "10"},
    {"shtuk3_3", K::Level, 3, 3, nullptr, "20"},  {"shtuk3_4", K::Level, 3, 4, nullptr, "30"},
    {"shtuk3_5", K::Level, 3, 5, nullptr, "40"},  {"shtuk3_6", K::Level, 3, 6, nullptr, "50"},

    {"dnej1_1", K::Days, 1, 1, nullptr, "3"},     {"dnej1_2", K::Days, 1, 2, nullptr, "17"},
    {"dnej1_3", K::Days, 1, 3, nullptr, "37"},    {"dnej1_4", K::Days, 1, 4, nullptr, "29"},
    {"dnej1_5", K::Days, 1, 5, nullptr, "12"},    {"dnej1_6", K::Days, 1, 6, nullptr, "2"},
    {"dnej2_1", K::Days, 2, 1, nullptr, "4"},     {"dnej2_2", K::Days, 2, 2, nullptr, "24"},
    {"dnej2_3", K::Days, 2, 3, nullptr, "33"},    {"dnej2_4", K::Days, 2, 4, nullptr, "20"},
    {"dnej2_5", K::Days, 2, 5, nullptr, "12"},    {"dnej2_6", K::Days, 2, 6, nullptr, "7"},
    {"dnej3_1", K::Days, 3, 1, nullptr, "6"},     {"dnej3_2", K::Days, 3, 2, nullptr, "12"},
    {"dnej3_3", K::Days, 3, 3, nullptr, "43"},    {"dnej3_4", K::Days, 3, 4, nullptr, "27"},
    {"dnej3_5", K::Days, 3, 5, nullptr, "10"},    {"dnej3_6", K::Days, 3, 6, nullptr, "2"},

    {"NCount1", K::Quantity, 1, 0, nullptr, "0"}, {"NCount2", K::Quantity, 2, 0, nullptr, "0"},
    {"NCount3", K::Quantity, 3, 0, nullptr, "0"}, {"MPD1", K::Profit, 1, 0, nullptr, "0"},
    {"MPD2", K::Profit, 2, 0, nullptr, "0"},      {"MPD3", K::Profit, 3, 0, nullptr, "0"},
    {"total", K::Total, 0, 0, nullptr, "0"},
};

constexpr std::size_t CountRows(bool (*keep)(const TFieldRow&)) {
  return static_cast<std::size_t>(std::count_if(std::begin(kRows), std::end(kRows), keep));
}

constexpr bool IsInputRow(const TFieldRow& f) { return IsInputKind(f.kind); }
constexpr bool IsResultRow(const TFieldRow& f) { return !IsInputKind(f.kind); }

template <std::size_t N>
constexpr std::array<TFieldRow, N> SelectRows(bool (*keep)(const TFieldRow&)) {
  std::array<TFieldRow, N> selected{};
  std::size_t n = 0;
  for (const TFieldRow& f : kRows) {
    if (keep(f)) selected[n++] = f;
  }
  return selected;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<TFieldRow, N>& rows) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = rows[i].name;
  return names;
}

// Each scenario member is filled by exactly one row and each part of a plan
// goes to exactly one row, on papers 1..kPapers and rows 1..kLevels.
constexpr int RowsFor(TFieldKind kind, int paper, int row, float TPaperInput::*price) {
  return static_cast<int>(std::count_if(std::begin(kRows), std::end(kRows), [&](const TFieldRow& f) {
    return f.kind == kind && f.paper == paper && f.row == row && f.price == price;
  }));
}

constexpr bool EveryTargetOnce() {
  if (RowsFor(K::Share, 0, 0, nullptr) != 1 || RowsFor(K::Total, 0, 0, nullptr) != 1) return false;
  for (int k = 1; k <= kPapers; ++k) {
    for (auto member : {pok, prod, muk}) {
      if (RowsFor(K::Price, k, 0, member) != 1) return false;
    }
    for (K kind : {K::Quantity, K::Profit}) {
      if (RowsFor(kind, k, 0, nullptr) != 1) return false;
    }
    for (int i = 1; i <= kLevels; ++i) {
      if (RowsFor(K::Level, k, i, nullptr) != 1 || RowsFor(K::Days, k, i, nullptr) != 1) return false;
    }
  }
  return true;
}

constexpr bool NamesUnique() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    for (std::size_t j = i + 1; j < std::size(kRows); ++j) {
      if (kRows[i].name == kRows[j].name) return false;
    }
  }
  return true;
}

}  // namespace field_table

// The share; three prices per paper; a level and a day count per paper and row.
inline constexpr std::size_t kInputFieldCount = 1 + 3 * kPapers + 2 * kPapers * kLevels;
// A quantity and a profit per paper; the total.
inline constexpr std::size_t kResultFieldCount = 2 * kPapers + 1;

static_assert(field_table::CountRows(field_table::IsInputRow) == kInputFieldCount);
static_assert(field_table::CountRows(field_table::IsResultRow) == kResultFieldCount);
static_assert(field_table::EveryTargetOnce(), "a scenario member or plan part has no field, or two");
static_assert(field_table::NamesUnique());

// Input rows in reading order, result rows in writing order.
inline constexpr std::array<TFieldRow, kInputFieldCount> kInputFields =
    field_table::SelectRows<kInputFieldCount>(field_table::IsInputRow);
inline constexpr std::array<TFieldRow, kResultFieldCount> kResultFields =
    field_table::SelectRows<kResultFieldCount>(field_table::IsResultRow);

// Input fields in the order the Calculate command reads them.
inline constexpr std::array<std::string_view, kInputFieldCount> kInputFieldNames = field_table::NamesOf(kInputFields);
// Result fields in the order the Calculate command writes them.
inline constexpr std::array<std::string_view, kResultFieldCount> kResultFieldNames =
    field_table::NamesOf(kResultFields);
// All edit fields: inputs, then results.
inline constexpr std::array<std::string_view, kInputFieldCount + kResultFieldCount> kEditFieldNames = [] {
  std::array<std::string_view, kInputFieldCount + kResultFieldCount> all{};
  std::copy(kInputFieldNames.begin(), kInputFieldNames.end(), all.begin());
  std::copy(kResultFieldNames.begin(), kResultFieldNames.end(), all.begin() + kInputFieldCount);
  return all;
}();

// The row named `name`, or null.
constexpr const TFieldRow* FindField(std::string_view name) {
  for (const TFieldRow& f : field_table::kRows) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

constexpr bool IsEditFieldName(std::string_view name) { return FindField(name) != nullptr; }

// The name of the field of `kind` for `paper` and demand `row` (0 where the
// kind has none); for prices, the field filling `price`.
constexpr std::string_view FieldName(TFieldKind kind, int paper = 0, int row = 0, float TPaperInput::*price = nullptr) {
  for (const TFieldRow& f : field_table::kRows) {
    if (f.kind == kind && f.paper == paper && f.row == row && f.price == price) return f.name;
  }
  throw std::out_of_range("no such field");
}
constexpr std::string_view FieldName(float TPaperInput::*price, int paper) {
  return FieldName(TFieldKind::Price, paper, 0, price);
}

// The text a field holds at start-up ("" for an unknown name).
std::string DefaultFieldText(std::string_view name, std::string_view separator);

// Reads an input field's text into the member its row names, as the
// Calculate command does: conversion failures raise EConvertError, a value
// beyond the single range EOverflow.
void StoreFieldText(TScenario& scenario, const TFieldRow& field, std::string_view text, std::string_view separator);

// The part of a plan a result field receives: a quantity (whole number) or
// a profit or the total (single).
using TResultValue = std::variant<std::int32_t, float>;
TResultValue ResultFieldValue(const TPlanResult& plan, const TFieldRow& field);

// The text a result field receives from a reported plan: its value written
// as a whole number or a decimal.
std::string ResultFieldText(const TPlanResult& plan, const TFieldRow& field, std::string_view separator);

}  // namespace gazety
