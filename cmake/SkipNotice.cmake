# Tests that need a tool a fresh machine may lack. When the tool is missing such a test is
# replaced by one that prints a visible notice and is reported as skipped; with the
# environment variable HARMONODE_REQUIRE_ALL=1 (set by .ci/run) the notice fails instead.
set(HARMONODE_SKIP_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/skip-notice.sh)

function(harmonode_add_skip_notice name reason)
  add_test(NAME ${name} COMMAND sh ${HARMONODE_SKIP_SCRIPT} "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
