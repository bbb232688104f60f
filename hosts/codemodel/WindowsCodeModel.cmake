# harmonode.cm for 64-bit Windows ngspice of the same version as the Linux one.
#
# In the native build: ngspice.exe cross-built from the same source package (once per
# machine, cmake/WindowsPackages.cmake), whose Windows configure writes the config.h a
# Windows code model must be compiled with, and the model's sources that cmpp writes;
# both are handed to the Windows cross build. In the Windows cross build: harmonode.cm
# from those, beside harmonode.dll, and in the ZIP with a note on how ngspice loads it.
if(NOT CMAKE_CROSSCOMPILING)
  if(NOT HARMONODE_WINDOWS_READY)
    return()
  endif()
  harmonode_windows_package(ngspice ${HARMONODE_NGSPICE_VERSION} bin/ngspice.exe
    SOURCE_TREE ${ngspice_src}
    # The native configure runs autoreconf in the source tree first.
    AFTER harmonode_ngspice_config)
  # cmpp runs for this target alone; harmonode.cm waits for it, so that two targets never
  # run it at once.
  add_custom_target(harmonode_codemodel_sources
    DEPENDS ${generated}/ifspec.c ${generated}/cfunc.c ${generated}/cminfo.h)
  add_dependencies(harmonode_codemodel harmonode_codemodel_sources)
  harmonode_windows_build_settings(
    TARGETS harmonode_windows_ngspice harmonode_codemodel_sources
    ARGS -DHARMONODE_WINDOWS_NGSPICE=${HARMONODE_WINDOWS_NGSPICE_DIR}
         -DHARMONODE_NGSPICE_SOURCE_DIR=${ngspice_src}
         -DHARMONODE_CODEMODEL_GENERATED=${generated})
  # For the tests that run the Windows harmonode.cm in ngspice.exe under wine.
  set_property(GLOBAL PROPERTY HARMONODE_WINDOWS_NGSPICE_DIR ${HARMONODE_WINDOWS_NGSPICE_DIR})
  return()
endif()

if(NOT HARMONODE_WINDOWS_NGSPICE)
  return()  # the native build could not cross-build ngspice: it said why
endif()
harmonode_add_code_model(GENERATED ${HARMONODE_CODEMODEL_GENERATED}
  NGSPICE_SOURCE ${HARMONODE_NGSPICE_SOURCE_DIR}
  CONFIG_INCLUDE ${HARMONODE_WINDOWS_NGSPICE}/include)
# ngspice.exe loads code models with LoadLibrary; it finds the entry points that dlmain.c
# marks for export, and harmonode.cm finds harmonode.dll beside itself.
install(TARGETS harmonode_codemodel LIBRARY DESTINATION .)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/harmonode-cm-windows.txt DESTINATION . RENAME harmonode.cm.txt)
