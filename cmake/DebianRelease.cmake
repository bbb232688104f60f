# The Debian release the package is built on, in its version: harmonode.cm fits that
# release's ngspice only, so the packages for Debian 12 and 13 are told apart by name and
# version (harmonode_1.0.0+deb12_amd64.deb beside harmonode_1.0.0+deb13_amd64.deb), and the
# one for the newer release is the newer version. Elsewhere, or on a Debian release without
# a number (testing), the project's version alone.
set(HARMONODE_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
if(NOT CMAKE_CROSSCOMPILING AND EXISTS /etc/os-release)
  file(STRINGS /etc/os-release harmonode_os_release REGEX "^(ID|VERSION_ID)=")
  if("ID=debian" IN_LIST harmonode_os_release
     AND harmonode_os_release MATCHES "VERSION_ID=\"?([0-9]+)\"?")
    set(HARMONODE_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION}+deb${CMAKE_MATCH_1})
  endif()
endif()
# Read by the CI's package checks.
set(HARMONODE_DEBIAN_PACKAGE_VERSION ${HARMONODE_DEBIAN_PACKAGE_VERSION} CACHE INTERNAL
  "The version of the Debian package, with the Debian release it is built on")
