# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The engine, the Calculate command, its worker-thread run and the error
# box's texts (Qt-free); the CLI on the defaults end to end.
add_executable(gazety_core_tests
  EngineTest.cpp
  CommandTest.cpp
  CalculationRunTest.cpp
  ErrorTextTest.cpp
)
target_link_libraries(gazety_core_tests PRIVATE gazety_command gazety_test_support GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_core_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

add_test(NAME cli_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_end_to_end.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_end_to_end PROPERTIES LABELS cli)

# The floors of the code (the table in floors.py): no include or link runs
# up or sideways; the self-test's fixture tree must fail as planted.
add_test(NAME floors COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/floors.py ${PROJECT_SOURCE_DIR})
add_test(NAME floors_self_test COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/floors.py --self-test)
set_tests_properties(floors floors_self_test PROPERTIES LABELS unit)
