# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Plan insight: the engine against EvaluatePlan (Qt-free), the CLI's
# --explain / --json against its plain output, and (with Qt) the window's
# tooltips, details window and chart.
add_executable(gazety_insight_tests
  DayByDayTest.cpp
  PlanInsightTest.cpp
)
target_link_libraries(gazety_insight_tests PRIVATE gazety_test_support gazety_command GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_insight_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

# --json through Python's own parser, against the plain output of the same run.
add_test(NAME cli_json COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli_json.py $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_json PROPERTIES LABELS cli TIMEOUT 300)

# The window's tooltips, details window and chart on Qt's offscreen platform.
if(GAZETY_WITH_QT)
  add_executable(gazety_insight_window_tests
    WindowTestMain.cpp
    PlanInsightWindowTest.cpp
  )
  target_link_libraries(gazety_insight_window_tests PRIVATE gazety_window Qt6::Test GTest::gtest)
  gtest_discover_tests(gazety_insight_window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS window ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endif()
