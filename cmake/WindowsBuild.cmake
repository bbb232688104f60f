# The Windows build: the same sources cross-compiled with MinGW-w64 into build/<preset>/windows
# as part of the native build, so that the test command also builds (and, under wine, runs)
# the DLL and the Windows test programs.
find_program(HARMONODE_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(HARMONODE_WINE wine)
set(HARMONODE_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(HARMONODE_WINDOWS_READY OFF)

if(HARMONODE_WINDOWS AND HARMONODE_MINGW_CXX AND NOT HARMONODE_SANITIZE)
  include(ExternalProject)
  ExternalProject_Add(harmonode_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${HARMONODE_WINDOWS_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
               -DCMAKE_BUILD_TYPE=Release
               -DHARMONODE_BENCH=OFF
               -DHARMONODE_WERROR=OFF
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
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
