/*
 * Holds the edit fields' names in their fixed order and works out each field's start-up text. The
 * input and result lists are joined into one list, which also decides whether a name is known. A
 * start-up text comes from a formula for the demand levels, otherwise from a small table, and
 * otherwise falls back to "0" for a known name. The two name builders compose the same spellings
 * from a word and its numbers.
 */
#include "command/FieldNames.h"

#include <algorithm>

namespace gazety {

// The share, 9 prices, 18 levels and 18 day counts make 46. Too many names fail to compile, but
// too few leave empty names at the end without any error, so change the size with the list.
const std::array<std::string_view, 46> kInputFieldNames = {
    "slu4ij",
    "pok1", "prod1", "muk1", "pok2", "prod2", "muk2", "pok3", "prod3", "muk3",
    "shtuk1_1", "shtuk1_2", "shtuk1_3", "shtuk1_4", "shtuk1_5", "shtuk1_6",
    "shtuk2_1", "shtuk2_2", "shtuk2_3", "shtuk2_4", "shtuk2_5", "shtuk2_6",
    "shtuk3_1", "shtuk3_2", "shtuk3_3", "shtuk3_4", "shtuk3_5", "shtuk3_6",
    "dnej1_1", "dnej1_2", "dnej1_3", "dnej1_4", "dnej1_5", "dnej1_6",
    "dnej2_1", "dnej2_2", "dnej2_3", "dnej2_4", "dnej2_5", "dnej2_6",
    "dnej3_1", "dnej3_2", "dnej3_3", "dnej3_4", "dnej3_5", "dnej3_6",
};

const std::array<std::string_view, 7> kResultFieldNames = {
    "NCount1", "NCount2", "NCount3", "MPD1", "MPD2", "MPD3", "total",
};

const std::array<std::string_view, 53> kEditFieldNames = [] {
  std::array<std::string_view, 53> all{};
  std::copy(kInputFieldNames.begin(), kInputFieldNames.end(), all.begin());
  // Results start right after the inputs, so all[46] is "NCount1" and all[52] is "total".
  std::copy(kResultFieldNames.begin(), kResultFieldNames.end(), all.begin() + kInputFieldNames.size());
  return all;
}();

bool IsEditFieldName(std::string_view name) {
  return std::find(kEditFieldNames.begin(), kEditFieldNames.end(), name) != kEditFieldNames.end();
}

namespace {

struct TDefaultText {
  std::string_view name;
  std::string_view text;  // "," stands for the decimal separator
};

// Levels and result fields have no entry, as DefaultFieldText handles them apart. Each paper's day
// counts add up to 100, for example 3+17+37+29+12+2.
constexpr TDefaultText kDefaults[] = {
    {"slu4ij", "30"},
    {"pok1", "0,5"}, {"prod1", "1"}, {"muk1", "0,2"},
    {"pok2", "0,7"}, {"prod2", "1,2"}, {"muk2", "0,3"},
    {"pok3", "1"}, {"prod3", "2"}, {"muk3", "0,4"},
    {"dnej1_1", "3"}, {"dnej1_2", "17"}, {"dnej1_3", "37"}, {"dnej1_4", "29"}, {"dnej1_5", "12"}, {"dnej1_6", "2"},
    {"dnej2_1", "4"}, {"dnej2_2", "24"}, {"dnej2_3", "33"}, {"dnej2_4", "20"}, {"dnej2_5", "12"}, {"dnej2_6", "7"},
    {"dnej3_1", "6"}, {"dnej3_2", "12"}, {"dnej3_3", "43"}, {"dnej3_4", "27"}, {"dnej3_5", "10"}, {"dnej3_6", "2"},
};

}  // namespace

std::string DefaultFieldText(std::string_view name, std::string_view separator) {
  // Demand levels are 0, 10, ..., 50 on every paper.
  if (name.substr(0, 5) == "shtuk" && name.size() == 8) {
    // The length check makes index 7 valid: "shtuk2_5" gives level 5 and so the text "40".
    const int level = name[7] - '0';
    return std::to_string((level - 1) * 10);
  }
  for (const auto& entry : kDefaults) {
    if (entry.name != name) continue;
    std::string text;
    for (char c : entry.text) {
      if (c == ',') text += separator;
      else text.push_back(c);
    }
    return text;
  }
  return IsEditFieldName(name) ? "0" : "";
}

std::string PriceFieldName(std::string_view word, int paper) {
  return std::string(word) + std::to_string(paper);
}

std::string LevelFieldName(std::string_view word, int paper, int level) {
  return std::string(word) + std::to_string(paper) + "_" + std::to_string(level);
}

}  // namespace gazety
