# The Windows build: the same sources cross-compiled with MinGW-w64 into build/<preset>/windows
# as part of the native build, so that the test command also builds (and, under wine, runs)
# the DLL and the Windows test programs.
find_program(HARMONODE_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(HARMONODE_WINE wine)
set(HARMONODE_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(HARMONODE_WINDOWS_READY OFF)

if(HARMONODE_WINDOWS AND HARMONODE_MINGW_CXX AND NOT HARMONODE_SANITIZE)
  include(ExternalProject)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackages.cmake)
  # Added once the whole native build is configured: the parts that hand the Windows build
  # something of theirs (the code model's generated sources, the cross-built packages) say
  # so with harmonode_windows_build_settings() while they are configured.
  function(harmonode_add_windows_build)
    get_property(settings GLOBAL PROPERTY HARMONODE_WINDOWS_BUILD_ARGS)
    get_property(prerequisites GLOBAL PROPERTY HARMONODE_WINDOWS_BUILD_TARGETS)
    ExternalProject_Add(harmonode_windows
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${HARMONODE_WINDOWS_DIR}
      CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
                 -DCMAKE_BUILD_TYPE=Release
                 -DHARMONODE_BENCH=OFF
                 -DHARMONODE_WERROR=OFF
                 # What no part handed over is absent, also after an earlier configure.
                 -DHARMONODE_WINDOWS_NGSPICE= -DHARMONODE_WINDOWS_FFTW3= -DHARMONODE_WINDOWS_LIBSNDFILE=
                 ${settings}
      DEPENDS ${prerequisites}
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      USES_TERMINAL_BUILD ON)
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL harmonode_add_windows_build)
  set(HARMONODE_WINDOWS_READY ON)
elseif(HARMONODE_WINDOWS AND NOT HARMONODE_SANITIZE)
  harmonode_left_out("the Windows cross build" "g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64")
  harmonode_add_skip_notice(windows_build "x86_64-w64-mingw32-g++-posix not found (install g++-mingw-w64-x86-64-posix): the Windows DLL is not built")
endif()

if(HARMONODE_WINDOWS_READY)
  if(HARMONODE_WINE)
    # One wine prefix inside the build tree, made once, shared by all wine tests, which
    # run one at a time.
    set(HARMONODE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    add_test(NAME wine_prefix
      COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${HARMONODE_WINEPREFIX} WINEDEBUG=-all
              WINEDLLOVERRIDES=mscoree,mshtml= sh -c "wineboot -i >/dev/null 2>&1; wineserver -w")
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine RESOURCE_LOCK wine)
  else()
    harmonode_left_out("the Windows tests under wine" "wine wine64")
    harmonode_add_skip_notice(wine_tests "wine not found (install wine wine64): the Windows programs are built but not run")
  endif()
endif()

# Adds a test that runs a Windows program of the cross build under wine.
# harmonode_add_wine_test(NAME name COMMAND program.exe args...): program relative to the
# Windows build directory.
function(harmonode_add_wine_test)
  cmake_parse_arguments(ARG "" "NAME" "COMMAND" ${ARGN})
  if(NOT HARMONODE_WINDOWS_READY OR NOT HARMONODE_WINE)
    return()
  endif()
  list(POP_FRONT ARG_COMMAND program)
  add_test(NAME ${ARG_NAME}
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${HARMONODE_WINEPREFIX} WINEDEBUG=-all
            WINEDLLOVERRIDES=mscoree,mshtml= ${HARMONODE_WINE} ${HARMONODE_WINDOWS_DIR}/${program} ${ARG_COMMAND})
  set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine)
endfunction()

# harmonode_wine_program(NAME name PROGRAM path.exe): writes <build>/wine/NAME, a command
# that runs the Windows program under wine in the tests' wine prefix with its arguments,
# for tests that take a program to run; sets NAME_COMMAND to its path. Tests that run it
# need FIXTURES_REQUIRED wine and RESOURCE_LOCK wine.
function(harmonode_wine_program)
  cmake_parse_arguments(ARG "" "NAME;PROGRAM" "" ${ARGN})
  set(command ${CMAKE_BINARY_DIR}/wine/${ARG_NAME})
  file(WRITE ${command} "#!/bin/sh\n# ${ARG_PROGRAM} under wine.\n"
    "WINEPREFIX='${HARMONODE_WINEPREFIX}' WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \\\n"
    "  exec '${HARMONODE_WINE}' '${ARG_PROGRAM}' \"$@\"\n")
  file(CHMOD ${command} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${ARG_NAME}_COMMAND ${command} PARENT_SCOPE)
endfunction()
