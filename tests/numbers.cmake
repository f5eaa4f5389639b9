# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Number texts, the single/extended store rules and the decimal separator
# (Qt-free).
add_executable(gazety_number_tests
  NumberTextTest.cpp
  FloatStoreTest.cpp
  DecimalSeparatorTest.cpp
)
target_link_libraries(gazety_number_tests PRIVATE gazety_numeric gazety_test_support GTest::gtest GTest::gtest_main)
# The time limit stands in for a hang or a scan quadratic in the text length.
# The suppressions cover glibc's cache of loaded locales (read only by the
# sanitizer build's leak checker).
gtest_discover_tests(gazety_number_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/glibc-locale.supp")

# The portable extended type against the x87 unit (where long double is it).
add_executable(gazety_soft_extended_tests SoftExtendedTest.cpp)
target_link_libraries(gazety_soft_extended_tests PRIVATE gazety_numeric GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_soft_extended_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit TIMEOUT 300)

# The C++ library gaps the WebAssembly build fills, against the host's library.
add_executable(gazety_library_gaps_tests LibraryGapsTest.cpp)
target_include_directories(gazety_library_gaps_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(gazety_library_gaps_tests PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_library_gaps_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit TIMEOUT 120)
