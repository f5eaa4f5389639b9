# Plan insight: the engine against EvaluatePlan (Qt-free), the CLI's
# --explain / --json against its plain output, and (with Qt) the window's
# tooltips, details window and chart.
add_executable(gazety_insight_tests
  PlanInsightTest.cpp
)
target_link_libraries(gazety_insight_tests PRIVATE gazety_engine GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_insight_tests DISCOVERY_TIMEOUT 60)

# --json through Python's own parser, against the plain output of the same run.
add_test(NAME cli_json COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli_json.py $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_json PROPERTIES TIMEOUT 300)
