# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The window on Qt's offscreen platform.
if(GAZETY_WITH_QT)
  add_executable(gazety_window_tests
    WindowTestMain.cpp
    WindowTest.cpp
    AccessibilityTest.cpp
  )
  target_link_libraries(gazety_window_tests PRIVATE gazety_window Qt6::Test GTest::gtest)
  target_compile_definitions(gazety_window_tests PRIVATE GAZETY_APP_ID="${GAZETY_APP_ID}")
  gtest_discover_tests(gazety_window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS window ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endif()
