# Other projects' packages cross-built for 64-bit Windows from Debian's source packages
# (cmake/cross-build-package.sh): ngspice.exe for testing the Windows code model under
# wine, FFTW3 and libsndfile for fit in harmonode-mdx.exe. Each takes minutes, so each is
# built once per machine into a cache outside the build tree, one folder per source
# package version, and reused by every later build tree; the configure output says which.
include(${PROJECT_SOURCE_DIR}/cmake/DebianSource.cmake)

set(harmonode_default_cache "${CMAKE_BINARY_DIR}/windows-packages")
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(harmonode_default_cache "$ENV{XDG_CACHE_HOME}/harmonode")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(harmonode_default_cache "$ENV{HOME}/.cache/harmonode")
endif()
set(HARMONODE_WINDOWS_PACKAGE_CACHE "${harmonode_default_cache}" CACHE PATH
  "Where the Windows cross builds of ngspice, FFTW3 and libsndfile are kept and reused")

# harmonode_windows_package(PACKAGE VERSION PRODUCT [SOURCE_TREE tree] [AFTER targets...])
# Sets HARMONODE_WINDOWS_<PACKAGE>_DIR to the cross build's folder (bin/, include/, lib/)
# and adds the target harmonode_windows_<package> that builds it if it is not there yet;
# PRODUCT is a file of it whose presence means the folder is complete. Without SOURCE_TREE the source
# package is fetched (only when it is to be built). AFTER: targets that must be built first
# (as targets: a file another target makes would be made twice at once, once for each
# target that names it). When fetching fails the folder is empty
# and HARMONODE_WINDOWS_<PACKAGE>_MISSING says why.
function(harmonode_windows_package package version product)
  cmake_parse_arguments(ARG "" "SOURCE_TREE" "AFTER" ${ARGN})
  string(TOUPPER "${package}" upper)
  string(REGEX REPLACE "[^A-Za-z0-9.+-]" "_" folder_version "${version}")
  set(folder ${HARMONODE_WINDOWS_PACKAGE_CACHE}/${package}-${folder_version}-mingw)
  set(HARMONODE_WINDOWS_${upper}_DIR "" PARENT_SCOPE)
  set(HARMONODE_WINDOWS_${upper}_MISSING "" PARENT_SCOPE)
  if(EXISTS ${folder}/${product})
    message(STATUS "harmonode: Windows ${package} ${version}: reused ${folder}")
    add_custom_target(harmonode_windows_${package})
    set(HARMONODE_WINDOWS_${upper}_DIR ${folder} PARENT_SCOPE)
    return()
  endif()
  set(tree "${ARG_SOURCE_TREE}")
  if(tree STREQUAL "")
    harmonode_debian_source(${package} ${version} tree missing)
    if(tree STREQUAL "")
      set(HARMONODE_WINDOWS_${upper}_MISSING "${missing}" PARENT_SCOPE)
      return()
    endif()
  endif()
  message(STATUS "harmonode: Windows ${package} ${version}: building into ${folder} (once per machine, minutes)")
  # The stamp lives in the build tree: cleaning a build tree must not empty the cache.
  set(work ${CMAKE_BINARY_DIR}/windows-packages-work/${package})
  add_custom_command(OUTPUT ${work}/built.stamp
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/cross-build-package.sh ${package} ${tree} ${work} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${work}/built.stamp
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/cross-build-package.sh
    COMMENT "Cross-building Debian's ${package} ${version} for Windows into ${folder} (once per machine)"
    VERBATIM)
  add_custom_target(harmonode_windows_${package} DEPENDS ${work}/built.stamp)
  if(ARG_AFTER)
    add_dependencies(harmonode_windows_${package} ${ARG_AFTER})
  endif()
  set(HARMONODE_WINDOWS_${upper}_DIR ${folder} PARENT_SCOPE)
endfunction()

# harmonode_windows_build_settings(TARGETS targets... ARGS -Dname=value...): what the
# Windows cross build is configured with and waits for; harmonode_windows is added once
# the whole native build is configured (cmake/WindowsBuild.cmake).
function(harmonode_windows_build_settings)
  cmake_parse_arguments(ARG "" "" "TARGETS;ARGS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY HARMONODE_WINDOWS_BUILD_TARGETS ${ARG_TARGETS})
  set_property(GLOBAL APPEND PROPERTY HARMONODE_WINDOWS_BUILD_ARGS ${ARG_ARGS})
endfunction()
