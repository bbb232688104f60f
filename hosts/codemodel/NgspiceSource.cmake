# Debian's ngspice source package of the installed ngspice, unpacked once into the build
# tree: the code model headers and the code model preprocessor cmpp come from there, as
# no binary package ships them.
#
# Sets HARMONODE_NGSPICE_SOURCE_DIR to the unpacked tree and HARMONODE_NGSPICE_VERSION to
# its version, or leaves the tree empty and sets HARMONODE_NGSPICE_SOURCE_MISSING to why it
# cannot be had.
include(${PROJECT_SOURCE_DIR}/cmake/DebianSource.cmake)

set(HARMONODE_NGSPICE_SOURCE_DIR "")
set(HARMONODE_NGSPICE_SOURCE_MISSING "")
find_program(HARMONODE_DPKG_QUERY dpkg-query)
find_program(HARMONODE_APT_GET apt-get)
if(NOT HARMONODE_DPKG_QUERY OR NOT HARMONODE_APT_GET)
  set(HARMONODE_NGSPICE_SOURCE_MISSING "no apt-get or dpkg-query: not a Debian system")
  return()
endif()
harmonode_installed_version(ngspice HARMONODE_NGSPICE_VERSION)
if(HARMONODE_NGSPICE_VERSION STREQUAL "")
  set(HARMONODE_NGSPICE_SOURCE_MISSING "ngspice is not installed")
  return()
endif()
harmonode_debian_source(ngspice ${HARMONODE_NGSPICE_VERSION}
  HARMONODE_NGSPICE_SOURCE_DIR HARMONODE_NGSPICE_SOURCE_MISSING)
