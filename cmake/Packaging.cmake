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
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME harmonode-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
