# Number texts: decimal and whole-number input and output (Qt-free).
add_executable(gazety_number_tests
  NumberTextTest.cpp
)
target_link_libraries(gazety_number_tests PRIVATE gazety_numeric GTest::gtest GTest::gtest_main)
# The time limit stands in for a hang or a scan quadratic in the text length.
gtest_discover_tests(gazety_number_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
