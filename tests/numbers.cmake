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
