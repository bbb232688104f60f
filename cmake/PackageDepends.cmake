# Read by cpack (CPACK_PROJECT_CONFIG_FILE, configured by cmake/Packaging.cmake): the
# Debian package's Depends, made from dpkg-shlibdeps on the built binaries with its
# libngspice0 entry replaced by the ngspice version the code model is built for.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(work "@HARMONODE_PACKAGE_WORK@/shlibdeps")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/debian")
  # dpkg-shlibdeps reads the package's name from a debian/control in its folder.
  file(WRITE "${work}/debian/control" "Source: harmonode\n\nPackage: harmonode\nArchitecture: any\n")
  file(STRINGS "@HARMONODE_PACKAGE_WORK@/binaries.txt" binaries)
  execute_process(COMMAND dpkg-shlibdeps -O ${binaries}
    WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE output RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR "dpkg-shlibdeps on the package's binaries failed: ${errors}")
  endif()
  string(REPLACE ", " ";" found "${CMAKE_MATCH_1}")
  list(FILTER found EXCLUDE REGEX "^libngspice0( |$)")
  list(JOIN found ", " found)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "@HARMONODE_PACKAGE_PINNED@, ${found}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
