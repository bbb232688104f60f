# Parts of the build and tests that need what a fresh machine may lack. A part left out
# says so in one configure line naming the Debian packages that bring it; its tests are
# replaced by ones that print a visible notice and are reported as skipped; with the
# environment variable HARMONODE_REQUIRE_ALL=1 (set by .ci/run) the notice fails instead.
set(HARMONODE_SKIP_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/skip-notice.sh)

function(harmonode_add_skip_notice name reason)
  add_test(NAME ${name} COMMAND sh ${HARMONODE_SKIP_SCRIPT} "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# harmonode_left_out(PART PACKAGES [DETAIL]): the configure line of a part left out, e.g.
#   -- harmonode: harmonode-mdx fit left out (install libfftw3-dev libsndfile1-dev pkg-config)
# DETAIL, after a colon: why, when the packages alone do not say it, or what else it takes.
function(harmonode_left_out part packages)
  set(detail "")
  if(ARGC GREATER 2)
    set(detail ": ${ARGV2}")
  endif()
  message(STATUS "harmonode: ${part} left out (install ${packages})${detail}")
endfunction()
