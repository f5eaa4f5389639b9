// Names and start-up texts of the window's edit fields.
//
// The decimal defaults are written with the separator in force, so that the
// program's own defaults always convert: under "," they read "0,5", "1,2", ...
//   DefaultFieldText("pok1", ",") -> "0,5"   DefaultFieldText("pok1", ".") -> "0.5"
//   DefaultFieldText("NCount2", ",") -> "0"
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gazety {

// Input fields in the order the Calculate command reads them.
extern const std::array<std::string_view, 46> kInputFieldNames;
// Result fields in the order the Calculate command writes them.
extern const std::array<std::string_view, 7> kResultFieldNames;
// All 53 edit fields: inputs, then results.
extern const std::array<std::string_view, 53> kEditFieldNames;

bool IsEditFieldName(std::string_view name);

// The text a field holds at start-up ("" for an unknown name).
std::string DefaultFieldText(std::string_view name, std::string_view separator);

// "pok1", "shtuk2_5", ...
std::string PriceFieldName(std::string_view word, int paper);
std::string LevelFieldName(std::string_view word, int paper, int level);

}  // namespace gazety
