# Debian's ngspice source package of the installed ngspice, unpacked once into the build
# tree: the code model headers and the code model preprocessor cmpp come from there, as
# no binary package ships them.
#
# Sets HARMONODE_NGSPICE_SOURCE_DIR to the unpacked tree, or leaves it empty and sets
# HARMONODE_NGSPICE_SOURCE_MISSING to why it cannot be had. A tree unpacked by an earlier
# configure of this build tree is used again without asking apt.

set(HARMONODE_NGSPICE_SOURCE_DIR "")
set(HARMONODE_NGSPICE_SOURCE_MISSING "")

find_program(HARMONODE_DPKG_QUERY dpkg-query)
find_program(HARMONODE_APT_GET apt-get)
if(NOT HARMONODE_DPKG_QUERY OR NOT HARMONODE_APT_GET)
  set(HARMONODE_NGSPICE_SOURCE_MISSING "no apt-get or dpkg-query: not a Debian system")
  return()
endif()
execute_process(COMMAND ${HARMONODE_DPKG_QUERY} -W -f=\${Version} ngspice
  OUTPUT_VARIABLE harmonode_ngspice_version RESULT_VARIABLE harmonode_status ERROR_QUIET
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT harmonode_status EQUAL 0 OR harmonode_ngspice_version STREQUAL "")
  set(HARMONODE_NGSPICE_SOURCE_MISSING "ngspice is not installed")
  return()
endif()

# One folder per version, so that an upgraded ngspice gets its own source.
string(REGEX REPLACE "[^A-Za-z0-9.+-]" "_" harmonode_folder "${harmonode_ngspice_version}")
set(harmonode_fetch_dir ${CMAKE_BINARY_DIR}/ngspice-source/${harmonode_folder})
set(harmonode_stamp ${harmonode_fetch_dir}/unpacked.txt)

if(NOT EXISTS ${harmonode_stamp})
  message(STATUS "Fetching Debian's ngspice ${harmonode_ngspice_version} source package")
  file(REMOVE_RECURSE ${harmonode_fetch_dir})
  file(MAKE_DIRECTORY ${harmonode_fetch_dir})
  execute_process(COMMAND ${HARMONODE_APT_GET} source -q ngspice=${harmonode_ngspice_version}
    WORKING_DIRECTORY ${harmonode_fetch_dir}
    RESULT_VARIABLE harmonode_status OUTPUT_VARIABLE harmonode_output ERROR_VARIABLE harmonode_output)
  file(GLOB harmonode_unpacked LIST_DIRECTORIES true ${harmonode_fetch_dir}/ngspice-*/configure.ac)
  if(NOT harmonode_status EQUAL 0 OR NOT harmonode_unpacked)
    string(REGEX REPLACE "\n+$" "" harmonode_output "${harmonode_output}")
    string(REGEX REPLACE ".*\n" "" harmonode_last_line "${harmonode_output}")
    if(NOT harmonode_last_line STREQUAL "")
      set(harmonode_last_line " (${harmonode_last_line})")
    endif()
    set(HARMONODE_NGSPICE_SOURCE_MISSING
      "apt-get source ngspice=${harmonode_ngspice_version} failed${harmonode_last_line}; .ci/install-deps enables Debian's deb-src entries")
    file(REMOVE_RECURSE ${harmonode_fetch_dir})
    return()
  endif()
  get_filename_component(harmonode_tree ${harmonode_unpacked} DIRECTORY)
  # Only the unpacked tree is needed.
  file(GLOB harmonode_archives ${harmonode_fetch_dir}/*.tar.* ${harmonode_fetch_dir}/*.dsc)
  file(REMOVE ${harmonode_archives})
  file(WRITE ${harmonode_stamp} "${harmonode_tree}")
endif()
file(READ ${harmonode_stamp} HARMONODE_NGSPICE_SOURCE_DIR)
set(HARMONODE_NGSPICE_VERSION ${harmonode_ngspice_version})
