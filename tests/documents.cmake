# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Scenario documents, the order sheet and the context-menu actions of the
# window, on Qt's offscreen platform.
if(GAZETY_WITH_QT)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test PrintSupport)
  add_executable(gazety_document_tests WindowTestMain.cpp DocumentWindowTest.cpp WindowTruthTest.cpp)
  target_link_libraries(gazety_document_tests PRIVATE gazety_window Qt6::Test Qt6::PrintSupport GTest::gtest)
  gtest_discover_tests(gazety_document_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS window ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endif()
