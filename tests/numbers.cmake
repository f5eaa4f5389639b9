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
gtest_discover_tests(gazety_number_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

add_executable(gazety_error_text_tests ErrorTextTest.cpp)
target_link_libraries(gazety_error_text_tests PRIVATE gazety_command GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_error_text_tests DISCOVERY_TIMEOUT 60)
