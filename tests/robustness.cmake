# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Robustness: every fuzz target's property replayed from its seed corpus
# plus seeded mutants (the same code libFuzzer runs in `make fuzz`; the
# targets, corpora and mutant counts are the rows of fuzz/FuzzTargets.h),
# and hostile input end to end.
foreach(target IN LISTS GAZETY_FUZZ_TARGETS)
  add_test(NAME fuzz_replay_${target}
    COMMAND gazety_fuzz_replay ${target} --mutations=${GAZETY_FUZZ_MUTANTS_${target}} ${GAZETY_FUZZ_CORPUS_${target}})
  set_tests_properties(fuzz_replay_${target} PROPERTIES LABELS fuzz-replay TIMEOUT 300)
endforeach()

add_executable(gazety_robustness_tests RobustnessTest.cpp)
target_link_libraries(gazety_robustness_tests PRIVATE gazety_command GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_robustness_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS robustness TIMEOUT 300)

add_test(NAME cli_hostile_input
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_hostile_input.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_hostile_input PROPERTIES LABELS "cli;robustness" TIMEOUT 300)

add_test(NAME cli_interrupt
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_interrupt.sh $<TARGET_FILE:gazety-cli>)
# It signals processes and times their ends: alone, so no other test can
# slow it down or touch its files; its scratch folder in the build tree.
set_tests_properties(cli_interrupt PROPERTIES LABELS "cli;robustness" TIMEOUT 180 RUN_SERIAL TRUE)
