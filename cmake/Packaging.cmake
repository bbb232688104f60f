# CPack: `cpack -G DEB` in the native build gives harmonode_<version>_amd64.deb installing
# to /usr; `cpack -G ZIP` in the Windows cross build gives one folder with harmonode.dll
# beside the programs. Both package what cmake/Install.cmake installs.
set(CPACK_PACKAGE_NAME harmonode)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Harmonode developers")
set(CPACK_PACKAGE_CONTACT "The Harmonode developers <harmonode@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fourier-series source model library for circuit simulators")
set(CPACK_PACKAGE_DESCRIPTION
  "Harmonode is a model library that a circuit simulator loads at run time.
Its one model, Harmonode, is an ideal voltage or current source whose value
is a Fourier series read from an MDX file.
.
The package holds the library, the programs harmonode-sim and
harmonode-spice that run it (harmonode-spice through ngspice), harmonode-mdx
that makes, checks, converts and plots MDX files, the host interface
headers, examples and documentation.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${HARMONODE_DEBIAN_PACKAGE_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# harmonode.cm is built against one ngspice's structure layouts and crashes any other major
# version that loads it: ngspice's program and its shared library (which harmonode-spice
# links and KiCad's simulator loads code models into) must be the version it was built
# for, from that version's upstream release on, below the next major one. The package
# depends on that shared library, recommends the program and keeps its other versions out.
set(HARMONODE_PACKAGE_DEPENDS "")
set(HARMONODE_PACKAGE_RECOMMENDS "ngspice, gnuplot-nox")
set(harmonode_ngspice_version "")
if(TARGET harmonode_codemodel AND NOT WIN32)
  get_target_property(harmonode_ngspice_version harmonode_codemodel HARMONODE_NGSPICE_VERSION)
endif()
if(harmonode_ngspice_version MATCHES "^([0-9]+:)?[0-9]")
  # 39.3+ds-1: upstream 39.3, major 39.
  string(REGEX REPLACE "^([0-9]+:)?([0-9][0-9.]*).*$" "\\2" harmonode_ngspice_upstream "${harmonode_ngspice_version}")
  string(REGEX REPLACE "^([0-9]+).*$" "\\1" harmonode_ngspice_major "${harmonode_ngspice_upstream}")
  math(EXPR harmonode_ngspice_next "${harmonode_ngspice_major} + 1")
  set(harmonode_fits ">= ${harmonode_ngspice_upstream}")
  set(harmonode_next "<< ${harmonode_ngspice_next}~")
  set(HARMONODE_PACKAGE_DEPENDS "libngspice0 (${harmonode_fits}), libngspice0 (${harmonode_next})")
  set(HARMONODE_PACKAGE_RECOMMENDS "ngspice (${harmonode_fits}), gnuplot-nox")
  set(CPACK_DEBIAN_PACKAGE_BREAKS "ngspice (<< ${harmonode_ngspice_upstream}), ngspice (>= ${harmonode_ngspice_next}~)")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${HARMONODE_PACKAGE_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${HARMONODE_PACKAGE_RECOMMENDS}")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xschem)

# With the pin, dpkg-shlibdeps' own libngspice0 entry (the oldest version that has the
# symbols harmonode-spice calls, >= 28) would only stand beside it: at cpack time
# cmake/PackageDepends.cmake runs dpkg-shlibdeps on the built binaries itself and puts the
# pin in that entry's place.
if(HARMONODE_PACKAGE_DEPENDS AND NOT WIN32)
  set(harmonode_binaries $<TARGET_FILE:harmonode> $<TARGET_FILE:harmonode_codemodel>)
  foreach(program IN LISTS HARMONODE_PROGRAMS)
    list(APPEND harmonode_binaries $<TARGET_FILE:${program}>)
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/binaries.txt
    CONTENT "$<JOIN:${harmonode_binaries},\n>\n")
  set(HARMONODE_PACKAGE_PINNED "${HARMONODE_PACKAGE_DEPENDS}")
  set(HARMONODE_PACKAGE_WORK ${CMAKE_BINARY_DIR}/packaging)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake
    ${CMAKE_BINARY_DIR}/packaging/PackageDepends.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/PackageDepends.cmake)
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME harmonode-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
