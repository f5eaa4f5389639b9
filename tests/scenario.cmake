# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Scenario files: the reader and writer in memory, and gazety-cli end to end
# (good and bad files, overrides, standard input, round trips through
# --print-fields).
add_executable(gazety_scenario_tests ScenarioFileTest.cpp)
target_link_libraries(gazety_scenario_tests PRIVATE gazety_command GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_scenario_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

add_test(NAME cli_scenario
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_scenario.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_scenario PROPERTIES LABELS cli)
# The README's and the man page's synopsis and exit codes against --help.
add_test(NAME cli_synopsis
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli_synopsis.py $<TARGET_FILE:gazety-cli> ${PROJECT_SOURCE_DIR})
set_tests_properties(cli_synopsis PROPERTIES LABELS cli)
