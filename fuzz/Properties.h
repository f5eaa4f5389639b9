// The properties the fuzz targets check, one function per target. Each takes
// the fuzzer's bytes, runs the code under test and the reference models of
// Models.h and TextModel.h, and on any disagreement prints what differs
// (with the input escaped) and aborts, which the fuzzer or the replay
// driver reports.
//
// Input layouts (the first byte picks options, so every byte string is valid):
//   decimal input:   [separator choice] text...
//   integer input:   text...
//   decimal output:  [separator choice] 4-byte single bit patterns (little endian)...
//   command:         [options] ( [field index] text '\n' )...
//   json report:     as the command
//   scenario file:   the file's bytes
//   plan insight:    see PlanInsightProperty.cpp
//   soft extended:   see SoftExtendedProperty.cpp
#pragma once

#include <cstddef>
#include <cstdint>

namespace gazety::fuzz {

void CheckDecimalInput(const std::uint8_t* data, std::size_t size);
void CheckIntegerInput(const std::uint8_t* data, std::size_t size);
void CheckDecimalOutput(const std::uint8_t* data, std::size_t size);
void CheckCommand(const std::uint8_t* data, std::size_t size);
void CheckJsonReport(const std::uint8_t* data, std::size_t size);
void CheckScenarioFile(const std::uint8_t* data, std::size_t size);
void CheckPlanInsight(const std::uint8_t* data, std::size_t size);
void CheckSoftExtended(const std::uint8_t* data, std::size_t size);

}  // namespace gazety::fuzz
