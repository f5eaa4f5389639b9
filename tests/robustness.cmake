# Robustness: the fuzz targets' properties replayed from their seed corpora
# plus seeded mutants (the same code libFuzzer runs in `make fuzz`; the
# replay program is defined in fuzz/), and hostile input end to end.
set(GAZETY_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)

# Mutant counts sized for a few seconds each in the sanitizer build.
foreach(entry decimal_input:20000 integer_input:20000 decimal_output:20000 command:400
              json_report:400 scenario_file:20000 plan_insight:500
              soft_extended:20000)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 target)
  list(GET parts 1 mutants)
  add_test(NAME fuzz_replay_${target}
    COMMAND gazety_fuzz_replay ${target} --mutations=${mutants} ${GAZETY_FUZZ_DIR}/corpus/${target}_fuzzer)
  set_tests_properties(fuzz_replay_${target} PROPERTIES TIMEOUT 300)
endforeach()

add_executable(gazety_robustness_tests RobustnessTest.cpp)
target_link_libraries(gazety_robustness_tests PRIVATE gazety_command GTest::gtest GTest::gtest_main)
gtest_discover_tests(gazety_robustness_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

add_test(NAME cli_hostile_input
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_hostile_input.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_hostile_input PROPERTIES TIMEOUT 300)

add_test(NAME cli_interrupt
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_interrupt.sh $<TARGET_FILE:gazety-cli>)
set_tests_properties(cli_interrupt PROPERTIES TIMEOUT 180)
