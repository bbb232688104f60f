# harmonode.cm for 64-bit Windows ngspice, and that ngspice.exe beside it in the ZIP: a
# pair a Windows user can have, from the newest ngspice source Debian has (trixie's, also
# on an older Debian: .ci/install-deps adds its deb-src entry).
#
# In the native build: Debian's ngspice source package of HARMONODE_WINDOWS_NGSPICE_VERSION,
# cross-built once per machine (cmake/WindowsPackages.cmake) into ngspice.exe with its
# runtime DLLs and licence, the config.h of its Windows configure, which a Windows code
# model must be compiled with, and that source's cmpp for this machine; all handed to the
# Windows cross build. In the Windows cross build: the model's sources from that cmpp,
# harmonode.cm from them beside harmonode.dll, and in the ZIP the pair with a spiceinit,
# the symbols and a README for Windows.
if(NOT CMAKE_CROSSCOMPILING)
  if(NOT HARMONODE_WINDOWS_READY)
    return()
  endif()
  set(HARMONODE_WINDOWS_NGSPICE_VERSION "44.2+ds-1" CACHE STRING
    "Debian's ngspice source package that the Windows ngspice.exe and harmonode.cm are built from")
  set(windows_source "")
  set(windows_missing "")
  harmonode_debian_source(ngspice ${HARMONODE_WINDOWS_NGSPICE_VERSION} windows_source windows_missing)
  if(windows_source STREQUAL "")
    harmonode_left_out("harmonode.cm and ngspice.exe for Windows"
      "dpkg-dev, with the deb-src entries .ci/install-deps writes (trixie's ngspice source)"
      "${windows_missing}")
    return()
  endif()
  harmonode_windows_package(ngspice ${HARMONODE_WINDOWS_NGSPICE_VERSION} libexec/cmpp
    SOURCE_TREE ${windows_source}
    # Where the native ngspice is this version, its configure runs autoreconf in the same
    # source tree first.
    AFTER harmonode_ngspice_config)
  harmonode_windows_build_settings(
    TARGETS harmonode_windows_ngspice
    ARGS -DHARMONODE_WINDOWS_NGSPICE=${HARMONODE_WINDOWS_NGSPICE_DIR}
         -DHARMONODE_NGSPICE_SOURCE_DIR=${windows_source}
         -DHARMONODE_WINDOWS_NGSPICE_VERSION=${HARMONODE_WINDOWS_NGSPICE_VERSION})
  # For the tests that run the Windows harmonode.cm in ngspice.exe under wine.
  set_property(GLOBAL PROPERTY HARMONODE_WINDOWS_NGSPICE_DIR ${HARMONODE_WINDOWS_NGSPICE_DIR})
  return()
endif()

if(NOT HARMONODE_WINDOWS_NGSPICE)
  return()  # the native build could not cross-build ngspice: it said why
endif()
set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
harmonode_generate_code_model_sources(CMPP ${HARMONODE_WINDOWS_NGSPICE}/libexec/cmpp
  GENERATED ${generated} DEPENDS ${HARMONODE_WINDOWS_NGSPICE}/libexec/cmpp)
harmonode_add_code_model(GENERATED ${generated}
  NGSPICE_SOURCE ${HARMONODE_NGSPICE_SOURCE_DIR}
  CONFIG_INCLUDE ${HARMONODE_WINDOWS_NGSPICE}/include)
# ngspice.exe loads code models with LoadLibrary; it finds the entry points that dlmain.c
# marks for export, and harmonode.cm finds harmonode.dll beside itself.
install(TARGETS harmonode_codemodel LIBRARY DESTINATION .)
include(${CMAKE_CURRENT_SOURCE_DIR}/WindowsPair.cmake)
