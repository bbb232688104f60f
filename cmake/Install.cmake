# What `cmake --install` puts under the prefix. The programs find the library relative to
# their own folder (hosts/embedding/LibraryLocation.h), so the program and library folders
# below go together: PREFIX/bin and PREFIX/lib/harmonode on Linux, one folder on Windows.
if(WIN32)
  set(HARMONODE_INSTALL_BIN .)
  set(HARMONODE_INSTALL_LIBRARY .)
  set(HARMONODE_INSTALL_EXAMPLES examples)
  set(HARMONODE_INSTALL_DOC doc)
else()
  set(HARMONODE_INSTALL_BIN bin)
  set(HARMONODE_INSTALL_LIBRARY lib/harmonode)
  set(HARMONODE_INSTALL_CODEMODEL lib/ngspice)
  set(HARMONODE_INSTALL_EXAMPLES share/harmonode/examples)
  set(HARMONODE_INSTALL_DOC share/doc/harmonode)
  set(HARMONODE_INSTALL_MAN share/man)
endif()
set(HARMONODE_INSTALL_INCLUDE include/harmonode)

# The model library is a plug-in that hosts load by path: no SONAME, no import library.
install(TARGETS harmonode
  LIBRARY DESTINATION ${HARMONODE_INSTALL_LIBRARY}
  RUNTIME DESTINATION ${HARMONODE_INSTALL_LIBRARY}
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)

set(HARMONODE_PROGRAMS harmonode-sim harmonode-mdx)
if(TARGET harmonode-spice)
  list(APPEND HARMONODE_PROGRAMS harmonode-spice)
endif()
install(TARGETS ${HARMONODE_PROGRAMS} RUNTIME DESTINATION ${HARMONODE_INSTALL_BIN})

# The ngspice code model harmonode.cm, where it is built, in lib/ngspice as ngspice's own
# code models are; it finds the library in ../harmonode/.
if(TARGET harmonode_codemodel AND HARMONODE_INSTALL_CODEMODEL)
  get_target_property(HARMONODE_CODEMODEL_TYPE harmonode_codemodel TYPE)
  if(HARMONODE_CODEMODEL_TYPE MATCHES "^(MODULE|SHARED)_LIBRARY$")
    install(TARGETS harmonode_codemodel LIBRARY DESTINATION ${HARMONODE_INSTALL_CODEMODEL})
  else()
    message(WARNING "harmonode_codemodel is not a library target: harmonode.cm is not installed")
  endif()
endif()

# The schematic editors' symbols for harmonode.cm: xschem's library folder "harmonode"
# with its example, and KiCad's symbol library with the subcircuit library its symbols
# name, whose MDX files are the installed examples (the prefix known only at install).
if(HARMONODE_INSTALL_CODEMODEL)
  set(HARMONODE_INSTALL_SYMBOLS share/harmonode)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/symbols/xschem DESTINATION ${HARMONODE_INSTALL_SYMBOLS})
  install(FILES ${PROJECT_SOURCE_DIR}/symbols/kicad/harmonode.kicad_sym
    DESTINATION ${HARMONODE_INSTALL_SYMBOLS}/kicad)
  install(FILES ${PROJECT_SOURCE_DIR}/symbols/kicad/examples/mains_load.kicad_sch
    DESTINATION ${HARMONODE_INSTALL_SYMBOLS}/kicad/examples)
  install(CODE "
    file(READ \"${PROJECT_SOURCE_DIR}/symbols/kicad/harmonode-sources.lib.in\" harmonode_sources)
    string(REPLACE \"@HARMONODE_EXAMPLES@\" \"\${CMAKE_INSTALL_PREFIX}/${HARMONODE_INSTALL_EXAMPLES}\"
      harmonode_sources \"\${harmonode_sources}\")
    file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${HARMONODE_INSTALL_SYMBOLS}/kicad/harmonode-sources.lib\"
      \"\${harmonode_sources}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${HARMONODE_INSTALL_SYMBOLS}/kicad/harmonode-sources.lib\")")
endif()

# The interface a host is written against: every header of host/.
file(GLOB HARMONODE_HOST_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/*.h)
install(FILES ${HARMONODE_HOST_HEADERS} DESTINATION ${HARMONODE_INSTALL_INCLUDE})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${HARMONODE_INSTALL_EXAMPLES})
# README.md beside docs/, as in the source tree, so that the names the documents give each
# other ("docs/guide.md" in the README, "ngspice.md" in the guide) hold where installed.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${HARMONODE_INSTALL_DOC}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${HARMONODE_INSTALL_DOC})

# Files that name where things are installed, written at install time from a template of
# packaging/, when the prefix is known (the package's /usr, or the one `cmake --install
# --prefix` was given). In the template, @HARMONODE_CODE_MODEL@, @HARMONODE_LIBRARY@,
# @HARMONODE_EXAMPLES@ and @HARMONODE_DOCS@ are the installed code model, library,
# examples folder and documents folder. COMPRESS: the file is compressed as Debian policy
# wants man pages.
function(harmonode_install_configured template destination name)
  cmake_parse_arguments(PARSE_ARGV 3 arg "COMPRESS" "" "")
  set(prefix "\${CMAKE_INSTALL_PREFIX}")
  set(target "\$ENV{DESTDIR}${prefix}/${destination}/${name}")
  set(code "set(HARMONODE_CODE_MODEL \"${prefix}/${HARMONODE_INSTALL_CODEMODEL}/harmonode.cm\")
    set(HARMONODE_LIBRARY \"${prefix}/${HARMONODE_INSTALL_LIBRARY}/libharmonode.so\")
    set(HARMONODE_EXAMPLES \"${prefix}/${HARMONODE_INSTALL_EXAMPLES}\")
    set(HARMONODE_DOCS \"${prefix}/${HARMONODE_INSTALL_DOC}/docs\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    message(STATUS \"Installing: ${target}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/${template}\" \"${target}\" @ONLY)")
  if(arg_COMPRESS)
    string(APPEND code "
    execute_process(COMMAND \"${HARMONODE_GZIP}\" -9nf \"${target}\" COMMAND_ERROR_IS_FATAL ANY)")
  endif()
  install(CODE "${code}")
endfunction()

# An example .spiceinit beside the examples: it loads the installed code model and sets the
# step control that netlists of Harmonode sources want.
if(TARGET harmonode_codemodel AND HARMONODE_INSTALL_CODEMODEL)
  harmonode_install_configured(spiceinit.in ${HARMONODE_INSTALL_EXAMPLES} spiceinit)
endif()

# Man pages, made at build time from each program's --help and --version by help2man and
# compressed as Debian policy wants them; `man -l` reads them as they are.
# Every page's SEE ALSO names the other pages and the documents.
set(HARMONODE_MAN_PAGE_NAMES harmonode-sim.1 harmonode-mdx.1)
if(TARGET harmonode-spice)
  list(APPEND HARMONODE_MAN_PAGE_NAMES harmonode-spice.1)
endif()
if(TARGET harmonode_codemodel AND HARMONODE_INSTALL_CODEMODEL)
  list(APPEND HARMONODE_MAN_PAGE_NAMES harmonode.cm.7)
endif()
list(SORT HARMONODE_MAN_PAGE_NAMES)
# harmonode_add_man_page(program summary [COMMANDS command...]): with COMMANDS, the page
# carries each command's --help in a section of its own (cmake/ManPageCommands.cmake).
function(harmonode_add_man_page program summary)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COMMANDS")
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  set(see_also ${CMAKE_BINARY_DIR}/man/${program}.see-also.h2m)
  set(includes --include=${see_also})
  set(command_steps "")
  if(arg_COMMANDS)
    set(commands_file ${CMAKE_BINARY_DIR}/man/${program}.commands.h2m)
    list(APPEND includes --include=${commands_file})
    list(JOIN arg_COMMANDS "," command_list)
    set(command_steps COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
      -DNAME=${program} -DCOMMANDS=${command_list} -DOUTPUT=${commands_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/ManPageCommands.cmake)
  endif()
  set(references "")
  foreach(other IN LISTS HARMONODE_MAN_PAGE_NAMES)
    if(NOT other STREQUAL "${program}.1")
      string(REGEX REPLACE "^(.*)\\.([17])$" ".BR \\1 (\\2)" reference "${other}")
      string(REPLACE "-" "\\-" reference "${reference}")
      list(APPEND references "${reference}")
    endif()
  endforeach()
  list(JOIN references ",\n" references)
  file(WRITE ${see_also} "[SEE ALSO]\n${references};\n"
    "README.md and the documents in docs/ of\n.I ${HARMONODE_INSTALL_DOC}\n"
    "under the installation prefix\n.RI ( /usr/${HARMONODE_INSTALL_DOC}\nfor the Debian package).\n")
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    ${command_steps}
    COMMAND ${HARMONODE_HELP2MAN} --no-info --name=${summary} ${includes}
            --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${HARMONODE_GZIP} -9nf ${page}
    DEPENDS ${program} ${see_also} ${PROJECT_SOURCE_DIR}/cmake/ManPageCommands.cmake
    COMMENT "man page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${HARMONODE_INSTALL_MAN}/man1)
endfunction()

# The changelog in Debian's format, compressed: where Debian keeps a package's history.
function(harmonode_add_changelog)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${HARMONODE_GZIP} -9nkf ${changelog}
    DEPENDS ${changelog}
    VERBATIM)
  add_custom_target(harmonode_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${HARMONODE_INSTALL_DOC})
endfunction()

# Not in the sanitizer and fuzzing builds, whose programs are for tests, not for installing.
set(HARMONODE_MAN_PAGES OFF)
if(NOT CMAKE_CROSSCOMPILING AND NOT HARMONODE_SANITIZE AND NOT HARMONODE_FUZZ)
  find_program(HARMONODE_HELP2MAN help2man)
  find_program(HARMONODE_GZIP gzip)
  if(HARMONODE_GZIP)
    harmonode_add_changelog()
  endif()
  if(HARMONODE_GZIP AND TARGET harmonode_codemodel AND HARMONODE_INSTALL_CODEMODEL)
    harmonode_install_configured(harmonode.cm.7 ${HARMONODE_INSTALL_MAN}/man7 harmonode.cm.7 COMPRESS)
  endif()
  if(HARMONODE_HELP2MAN AND HARMONODE_GZIP)
    set(HARMONODE_MAN_PAGES ON)
    harmonode_add_man_page(harmonode-sim "run the Harmonode model library over a transient analysis")
    harmonode_add_man_page(harmonode-mdx "make, check, convert, plot and export MDX files"
      COMMANDS check fit from-table convert plot export)
    if(TARGET harmonode-spice)
      harmonode_add_man_page(harmonode-spice "run ngspice netlists whose sources are Harmonode instances")
    endif()
  else()
    harmonode_left_out("man pages" help2man)
    harmonode_add_skip_notice(man_pages "help2man or gzip not found (install help2man): no man pages are made or installed")
  endif()
endif()
