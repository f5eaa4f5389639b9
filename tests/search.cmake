# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The fast plan search against the direct loop, and its worker pipeline
# (Qt-free).
add_executable(gazety_search_tests
  SearchDifferentialTest.cpp
  SearchPipelineTest.cpp
)
target_link_libraries(gazety_search_tests PRIVATE gazety_test_support GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_search_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

# The long random comparison with the direct loop (make differential); not a
# ctest test, and built only by that target.
add_executable(gazety_differential EXCLUDE_FROM_ALL DifferentialMain.cpp)
target_link_libraries(gazety_differential PRIVATE gazety_test_support)
