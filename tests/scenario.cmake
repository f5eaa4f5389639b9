# Scenario files of gazety-cli end to end: good and bad files, overrides,
# standard input, round trips through --print-fields.
add_test(NAME cli_scenario
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_scenario.sh $<TARGET_FILE:gazety-cli>)
