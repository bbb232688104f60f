# Programs and a locale that tests run or set at run time. A test finds each for itself
# and skips with a notice where it is missing; configure names what is missing here, in
# one line each, with the Debian packages that bring it.
find_program(HARMONODE_GNUPLOT gnuplot)
if(NOT HARMONODE_GNUPLOT)
  harmonode_left_out("the tests of pictures (harmonode-mdx plot, harmonode-sim --plot)" gnuplot-nox)
endif()

find_program(HARMONODE_NGSPICE ngspice)
if(NOT HARMONODE_NGSPICE)
  harmonode_left_out("the comparisons with ngspice and the guide's ngspice sessions" ngspice)
endif()

find_program(HARMONODE_VALGRIND valgrind)
if(TARGET harmonode_codemodel AND NOT HARMONODE_VALGRIND)
  harmonode_left_out("the memory checks of harmonode.cm in ngspice" valgrind)
endif()

find_program(HARMONODE_MAN man)
if(HARMONODE_MAN_PAGES AND NOT HARMONODE_MAN)
  harmonode_left_out("the rendering check of the man pages" man-db)
endif()

# The number readers under a host locale with a decimal comma.
find_program(HARMONODE_LOCALE locale)
set(harmonode_locales "")
if(HARMONODE_LOCALE)
  execute_process(COMMAND ${HARMONODE_LOCALE} -a OUTPUT_VARIABLE harmonode_locales ERROR_QUIET)
endif()
if(NOT harmonode_locales MATCHES "(^|\n)de_DE\\.(UTF-8|utf8)(\n|$)")
  harmonode_left_out("the tests under the de_DE.UTF-8 locale" locales
    "and generate the locale with locale-gen, as sh .ci/install-deps does")
endif()
