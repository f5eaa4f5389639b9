# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Legal: tests sit above fuzz/.
add_executable(fx_tests Test.cpp)
target_link_libraries(fx_tests PRIVATE fx_window fx_fuzz GTest::gtest)
