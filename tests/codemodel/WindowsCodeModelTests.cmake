# The Windows harmonode.cm in the Windows ngspice.exe of the same version, under wine: the
# equivalence cases of the Linux code model (voltage and current sources, inside a
# .subckt, from .include and .lib) run by `ngspice.exe -b`, each against ngspice's own
# SIN sources in the same ngspice.exe, and its operating point and AC analysis. The test program is the Linux one, given a command
# that runs ngspice.exe under wine and the code model's path as Windows names it.
get_property(harmonode_windows_ngspice GLOBAL PROPERTY HARMONODE_WINDOWS_NGSPICE_DIR)
if(NOT HARMONODE_WINDOWS_READY OR NOT HARMONODE_WINE OR NOT harmonode_windows_ngspice)
  return()  # no cross build or no wine: cmake/WindowsBuild.cmake has its notice
endif()

harmonode_wine_program(NAME ngspice PROGRAM ${harmonode_windows_ngspice}/bin/ngspice.exe)
# wine shows the Unix file system as drive Z:, and ngspice loads code models with
# LoadLibrary, which wants backslashes.
string(REPLACE "/" "\\\\" harmonode_windows_code_model "Z:${HARMONODE_WINDOWS_DIR}/bin/harmonode.cm")

add_executable(codemodel_wine_tests
  NgspiceBatch.cpp
  ${PROJECT_SOURCE_DIR}/tests/spice/SineNetlist.cpp
  CodeModelEquivalenceTest.cpp
  CodeModelAnalysisTest.cpp
  CodeModelFileNameTest.cpp)
target_link_libraries(codemodel_wine_tests PRIVATE harmonode_shell_test_support
  harmonode_test_support ${HARMONODE_GTEST_LIBS})
target_compile_definitions(codemodel_wine_tests PRIVATE
  HX_NGSPICE_PROGRAM="${ngspice_COMMAND}"
  HX_CODE_MODEL="${harmonode_windows_code_model}"
  HX_WINDOWS_NAMES=1)
add_dependencies(codemodel_wine_tests harmonode_windows)
# With the operating point, the AC analysis and relative names with folders run from inside
# the netlist's folder; not the tests that need valgrind, a Unix path in a netlist or HOME
# as the home folder, which a Windows program does not have.
add_test(NAME windows_codemodel_ngspice COMMAND codemodel_wine_tests
  --gtest_filter=*Equivalence*:*OperatingPoint*:*AcSource*:*FromInsideTheNetlistsFolder*)
set_tests_properties(windows_codemodel_ngspice PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine ENVIRONMENT "HARMONODE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
