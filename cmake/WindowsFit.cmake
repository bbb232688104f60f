# fit in the Windows harmonode-mdx.exe: FFTW3 and libsndfile cross-built as static
# libraries from Debian's source packages of the versions installed here (once per
# machine, cmake/WindowsPackages.cmake), FFTW's threads combined into libfftw3.a and
# libsndfile without external codec libraries (WAV needs none).
#
# In the native build: the two packages, handed to the Windows cross build. In the Windows
# cross build: sets harmonode_fit_ready and the libraries fit links.
if(NOT CMAKE_CROSSCOMPILING)
  if(NOT HARMONODE_WINDOWS_READY)
    return()
  endif()
  set(missing "")
  # source package : the installed package of the same source : the static library
  foreach(package IN ITEMS fftw3:libfftw3-dev:libfftw3.a libsndfile:libsndfile1-dev:libsndfile.a)
    string(REPLACE ":" ";" package "${package}")
    list(GET package 0 source_package)
    list(GET package 1 binary_package)
    list(GET package 2 library)
    harmonode_installed_version(${binary_package} version SOURCE)
    string(TOUPPER "${source_package}" upper)
    if(version STREQUAL "")
      set(missing "${binary_package} is not installed (its source package's version is the one built)")
      break()
    endif()
    harmonode_windows_package(${source_package} ${version} lib/${library})
    if(HARMONODE_WINDOWS_${upper}_DIR STREQUAL "")
      set(missing "${HARMONODE_WINDOWS_${upper}_MISSING}")
      break()
    endif()
  endforeach()
  if(NOT missing STREQUAL "")
    harmonode_left_out("fit in the Windows harmonode-mdx.exe"
      "libfftw3-dev libsndfile1-dev dpkg-dev, with deb-src entries for apt-get source fftw3 libsndfile"
      "${missing}")
    set_property(GLOBAL PROPERTY HARMONODE_WINDOWS_FIT_MISSING "${missing}")
    return()
  endif()
  harmonode_windows_build_settings(
    TARGETS harmonode_windows_fftw3 harmonode_windows_libsndfile
    ARGS -DHARMONODE_WINDOWS_FFTW3=${HARMONODE_WINDOWS_FFTW3_DIR}
         -DHARMONODE_WINDOWS_LIBSNDFILE=${HARMONODE_WINDOWS_LIBSNDFILE_DIR})
  set_property(GLOBAL PROPERTY HARMONODE_WINDOWS_FIT ON)
  return()
endif()

if(NOT WIN32 OR NOT HARMONODE_WINDOWS_FFTW3 OR NOT HARMONODE_WINDOWS_LIBSNDFILE)
  return()  # the native build could not cross-build them: it said why
endif()
foreach(package IN ITEMS fftw3:libfftw3.a libsndfile:libsndfile.a)
  string(REPLACE ":" ";" package "${package}")
  list(GET package 1 library)
  list(GET package 0 package)
  string(TOUPPER "${package}" upper)
  add_library(harmonode_windows_${package} STATIC IMPORTED)
  set_target_properties(harmonode_windows_${package} PROPERTIES
    IMPORTED_LOCATION ${HARMONODE_WINDOWS_${upper}}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES ${HARMONODE_WINDOWS_${upper}}/include)
endforeach()
set(harmonode_fit_ready ON)
set(harmonode_fit_fftw3 harmonode_windows_fftw3)
set(harmonode_fit_sndfile harmonode_windows_libsndfile)
