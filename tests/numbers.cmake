# Number texts, the single/extended store rules and the decimal separator
# (Qt-free), and the error box's texts.
add_executable(gazety_number_tests
  NumberTextTest.cpp
  FloatStoreTest.cpp
  DecimalSeparatorTest.cpp
  ScratchLocale.cpp
)
target_link_libraries(gazety_number_tests PRIVATE gazety_numeric GTest::gtest GTest::gtest_main)
# The time limit stands in for a hang or a scan quadratic in the text length.
# The suppressions cover glibc's cache of loaded locales (read only by the
# sanitizer build's leak checker).
gtest_discover_tests(gazety_number_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/glibc-locale.supp")

add_executable(gazety_error_text_tests ErrorTextTest.cpp)
target_link_libraries(gazety_error_text_tests PRIVATE gazety_command GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_error_text_tests DISCOVERY_TIMEOUT 60)

# The portable extended type against the x87 unit (where long double is it).
add_executable(gazety_soft_extended_tests SoftExtendedTest.cpp)
target_link_libraries(gazety_soft_extended_tests PRIVATE gazety_numeric GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_soft_extended_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
