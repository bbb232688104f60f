# The Windows ZIP's ngspice: ngspice.exe of the source harmonode.cm was built from, with
# its MinGW runtime DLLs and ngspice's licence, a start-up file that loads harmonode.cm
# beside it, the schematic editors' symbols and a README for Windows. Unpacked, the folder
# is a simulator with the model in it.
set(ngspice_bin ${HARMONODE_WINDOWS_NGSPICE}/bin)
install(PROGRAMS ${ngspice_bin}/ngspice.exe DESTINATION .)
file(GLOB ngspice_runtime ${ngspice_bin}/*.dll)
install(FILES ${ngspice_runtime} DESTINATION .)
install(FILES ${HARMONODE_WINDOWS_NGSPICE}/share/licence/COPYING
  ${HARMONODE_WINDOWS_NGSPICE}/share/licence/copyright DESTINATION licences/ngspice)
# ngspice reads .spiceinit from the folder it runs in; LoadLibrary finds a bare
# harmonode.cm in the folder of ngspice.exe, so the file serves wherever it is copied.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/spiceinit DESTINATION . RENAME .spiceinit)
string(REGEX REPLACE "^([0-9.]+).*$" "\\1" HARMONODE_WINDOWS_NGSPICE_UPSTREAM
  "${HARMONODE_WINDOWS_NGSPICE_VERSION}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.md
  ${CMAKE_CURRENT_BINARY_DIR}/README.md @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.md DESTINATION .)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/harmonode-cm-windows.txt DESTINATION . RENAME harmonode.cm.txt)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/symbols/xschem DESTINATION symbols)
install(FILES ${PROJECT_SOURCE_DIR}/symbols/kicad/harmonode.kicad_sym DESTINATION symbols/kicad)
# The folder the ZIP is unpacked to is not known here: the subcircuit library names the
# one the README suggests.
file(READ ${PROJECT_SOURCE_DIR}/symbols/kicad/harmonode-sources.lib.in harmonode_sources)
string(REPLACE "@HARMONODE_EXAMPLES@" "C:/harmonode/examples" harmonode_sources "${harmonode_sources}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/harmonode-sources.lib "${harmonode_sources}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/harmonode-sources.lib DESTINATION symbols/kicad)
