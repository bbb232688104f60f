# harmonode-mdx fit and from-table: the readers, the fit's accuracy and the conversions as
# unit tests; the program run as a user runs it (bad inputs, the examples, and a diode
# bridge simulated by ngspice run back through harmonode-sim).

# from-table's first-column rules, three-phase sets and their sequence components, and
# binary4's range, as unit tests (also under wine): they need no fit.
harmonode_add_gtest(mdx_three_phase_tests WINDOWS
  SOURCES FirstColumnTest.cpp ThreePhaseSetTest.cpp SequenceFiguresTest.cpp Binary4RangeTest.cpp
  LIBS harmonode_mdx_table)

# The fit's and the waveform readers' unit tests where the build has fit (hosts/mdxtool);
# the Windows build's run under wine where it has fit (hosts/mdxtool/WindowsFit.cmake).
set(harmonode_fit_test_sources FitAccuracyTest.cpp FitLinesTest.cpp KnownSeries.cpp ReaderTest.cpp
  HarmonicTableTest.cpp TableFormatsTest.cpp ChannelReadingTest.cpp ComtradeTest.cpp ComtradeWriter.cpp
  HannRotationTest.cpp FitPictureCommandsTest.cpp SplineBlocksTest.cpp ResidualTurnTest.cpp)
if(CMAKE_CROSSCOMPILING)
  if(TARGET harmonode_mdx_waveform)
    harmonode_add_gtest(mdxfit_unit_tests
      SOURCES ${harmonode_fit_test_sources} LIBS harmonode_mdx_fit harmonode_mdx_table)
  endif()
  return()
endif()

if(TARGET harmonode_mdx_waveform)
  harmonode_add_gtest(mdxfit_unit_tests
    SOURCES ${harmonode_fit_test_sources} LIBS harmonode_mdx_fit harmonode_mdx_table)
  set(harmonode_fit_built 1)
else()
  harmonode_add_gtest(mdxfit_unit_tests
    SOURCES HarmonicTableTest.cpp TableFormatsTest.cpp
    LIBS harmonode_mdx_table)
  harmonode_add_skip_notice(mdxfit_fit_unit_tests
    "harmonode-mdx fit is not built (install libfftw3-dev libsndfile1-dev pkg-config): the fit and its readers are not tested")
  set(harmonode_fit_built 0)
endif()
# The program itself, with the model library and harmonode-sim where a run needs them.
add_executable(mdxfit_program_tests
  ProgramTest.cpp
  FitWarningsTest.cpp
  FromTableProgramTest.cpp
  NgspiceBridgeTest.cpp
  ExamplesTest.cpp
  MdxProgram.cpp
  ChannelFitProgramTest.cpp
  ComtradeProgramTest.cpp
  ThreePhaseFitProgramTest.cpp
  FitPictureTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/sim/RunProgram.cpp ${PROJECT_SOURCE_DIR}/tests/sim/CsvCompare.cpp)
target_link_libraries(mdxfit_program_tests PRIVATE harmonode_mdx_write harmonode_test_support ${HARMONODE_GTEST_LIBS})
# What the program tests find beside the harmonode-mdx they run.
set(harmonode_mdxfit_program_definitions
  HARMONODE_SIM_PROGRAM="$<TARGET_FILE:harmonode-sim>"
  HARMONODE_MODEL_LIBRARY="$<TARGET_FILE_DIR:harmonode-sim>/libharmonode.so"
  HARMONODE_FAKE_LIBRARY=""
  HARMONODE_SOURCE_TREE="${PROJECT_SOURCE_DIR}")
target_compile_definitions(mdxfit_program_tests PRIVATE ${harmonode_mdxfit_program_definitions}
  HARMONODE_MDX_PROGRAM="$<TARGET_FILE:harmonode-mdx>"
  HARMONODE_FIT_BUILT=${harmonode_fit_built})
add_dependencies(mdxfit_program_tests harmonode-mdx harmonode-sim harmonode)
gtest_discover_tests(mdxfit_program_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "HARMONODE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# The Windows build's fit under wine, where it has fit (hosts/mdxtool/WindowsFit.cmake):
# its unit tests, and harmonode-mdx.exe making the examples again as the Linux one does.
get_property(harmonode_windows_fit GLOBAL PROPERTY HARMONODE_WINDOWS_FIT)
if(harmonode_windows_fit AND HARMONODE_WINE)
  harmonode_add_wine_test(NAME windows_mdxfit_unit_tests COMMAND bin/mdxfit_unit_tests.exe)
  harmonode_wine_program(NAME harmonode-mdx PROGRAM ${HARMONODE_WINDOWS_DIR}/bin/harmonode-mdx.exe)
  add_executable(mdxfit_wine_program_tests ExamplesTest.cpp MdxProgram.cpp
    ${PROJECT_SOURCE_DIR}/tests/sim/RunProgram.cpp)
  target_link_libraries(mdxfit_wine_program_tests PRIVATE harmonode_mdx_write harmonode_test_support
    ${HARMONODE_GTEST_LIBS})
  target_compile_definitions(mdxfit_wine_program_tests PRIVATE
    ${harmonode_mdxfit_program_definitions}
    HARMONODE_MDX_PROGRAM="${harmonode-mdx_COMMAND}" HARMONODE_FIT_BUILT=1)
  add_dependencies(mdxfit_wine_program_tests harmonode_windows)
  add_test(NAME windows_mdxfit_examples COMMAND mdxfit_wine_program_tests)
  set_tests_properties(windows_mdxfit_examples PROPERTIES
    FIXTURES_REQUIRED wine RESOURCE_LOCK wine ENVIRONMENT "HARMONODE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
elseif(HARMONODE_WINDOWS_READY AND HARMONODE_WINE)
  get_property(harmonode_missing GLOBAL PROPERTY HARMONODE_WINDOWS_FIT_MISSING)
  harmonode_add_skip_notice(windows_mdxfit_tests
    "fit in the Windows harmonode-mdx.exe is not built: ${harmonode_missing}")
endif()
