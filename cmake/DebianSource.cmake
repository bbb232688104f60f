# Debian source packages unpacked into the build tree with apt-get source, for the parts
# that build from another project's source (the code model's headers and cmpp, the Windows
# cross builds). A tree unpacked by an earlier configure of this build tree is used again
# without asking apt.

# harmonode_debian_source(PACKAGE VERSION TREE_VAR MISSING_VAR): unpacks source package
# PACKAGE=VERSION once into <build>/debian-source/PACKAGE/VERSION and sets TREE_VAR to the
# unpacked tree; when that cannot be done TREE_VAR is empty and MISSING_VAR says why.
function(harmonode_debian_source package version tree_var missing_var)
  set(${tree_var} "" PARENT_SCOPE)
  set(${missing_var} "" PARENT_SCOPE)
  find_program(HARMONODE_APT_GET apt-get)
  if(NOT HARMONODE_APT_GET)
    set(${missing_var} "no apt-get: not a Debian system" PARENT_SCOPE)
    return()
  endif()
  # One folder per version, so that an upgraded package gets its own source.
  string(REGEX REPLACE "[^A-Za-z0-9.+-]" "_" folder "${version}")
  set(fetch_dir ${CMAKE_BINARY_DIR}/debian-source/${package}/${folder})
  set(stamp ${fetch_dir}/unpacked.txt)
  if(NOT EXISTS ${stamp})
    message(STATUS "Fetching Debian's ${package} ${version} source package")
    file(REMOVE_RECURSE ${fetch_dir})
    file(MAKE_DIRECTORY ${fetch_dir})
    execute_process(COMMAND ${HARMONODE_APT_GET} source -q ${package}=${version}
      WORKING_DIRECTORY ${fetch_dir}
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # The tree is the one folder apt-get left beside the archives.
    file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/*)
    list(FILTER unpacked EXCLUDE REGEX "\\.(dsc|tar\\.[a-z0-9]+)$")
    list(LENGTH unpacked unpacked_count)
    if(NOT status EQUAL 0 OR NOT unpacked_count EQUAL 1 OR NOT IS_DIRECTORY "${unpacked}")
      string(REGEX REPLACE "\n+$" "" output "${output}")
      string(REGEX REPLACE ".*\n" "" last_line "${output}")
      if(NOT last_line STREQUAL "")
        set(last_line " (${last_line})")
      endif()
      set(${missing_var}
        "apt-get source ${package}=${version} failed${last_line}; .ci/install-deps enables Debian's deb-src entries"
        PARENT_SCOPE)
      file(REMOVE_RECURSE ${fetch_dir})
      return()
    endif()
    # Only the unpacked tree is needed.
    file(GLOB archives ${fetch_dir}/*.tar.* ${fetch_dir}/*.dsc)
    file(REMOVE ${archives})
    file(WRITE ${stamp} "${unpacked}")
  endif()
  file(READ ${stamp} tree)
  set(${tree_var} "${tree}" PARENT_SCOPE)
endfunction()

# harmonode_installed_version(PACKAGE VAR [SOURCE]): the installed version of the binary
# package PACKAGE (SOURCE: the version of the source package it was built from), or "".
function(harmonode_installed_version package var)
  set(${var} "" PARENT_SCOPE)
  find_program(HARMONODE_DPKG_QUERY dpkg-query)
  if(NOT HARMONODE_DPKG_QUERY)
    return()
  endif()
  set(field "\${Version}")
  if(ARGC GREATER 2 AND ARGV2 STREQUAL "SOURCE")
    set(field "\${source:Version}")
  endif()
  execute_process(COMMAND ${HARMONODE_DPKG_QUERY} -W -f=${field} ${package}
    OUTPUT_VARIABLE version RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    set(${var} "${version}" PARENT_SCOPE)
  endif()
endfunction()
