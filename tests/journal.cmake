# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The sales journal (Qt-free): CSV, safe saves, the censored estimate
# against its model, the six levels, filters and the review.
add_executable(gazety_journal_tests JournalTest.cpp SellOutHourTest.cpp)
target_link_libraries(gazety_journal_tests PRIVATE gazety_journal gazety_words gazety_test_support GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_journal_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

add_test(NAME cli_journal
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_journal.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_journal PROPERTIES LABELS cli)

# The journal window on Qt's offscreen platform.
if(GAZETY_WITH_QT)
  add_executable(gazety_journal_window_tests WindowTestMain.cpp JournalWindowTest.cpp JournalSellOutWindowTest.cpp)
  target_link_libraries(gazety_journal_window_tests PRIVATE gazety_window Qt6::Test GTest::gtest)
  gtest_discover_tests(gazety_journal_window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS window ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endif()

add_test(NAME cli_sellout
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_sellout.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_sellout PROPERTIES LABELS cli)
