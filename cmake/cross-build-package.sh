#!/bin/sh
# Cross-builds a package for 64-bit Windows with MinGW-w64 from its Debian source package,
# for the Windows build and its tests under wine:
#   ngspice     ngspice.exe alone (not ngspice's own code models, which a netlist of ours
#               does not need), the MinGW runtime DLLs beside it, ngspice's licence, the
#               config.h of this Windows configure (the Windows code model is compiled
#               with it) and the code model preprocessor cmpp of the same source, built for
#               this machine (libexec/cmpp), which writes the Windows code model's sources.
#   fftw3       static libfftw3.a with its threads combined into it, and fftw3.h.
#   libsndfile  static libsndfile.a without external codec libraries (WAV needs none).
# Usage: cross-build-package.sh PACKAGE SOURCE_TREE WORK_FOLDER RESULT_FOLDER
# (HARMONODE_CROSS_JOBS: the number of parallel jobs; by default one per processor)
# RESULT_FOLDER (bin/, include/, lib/) appears whole or not at all; the work folder holds
# the build and its log.
set -eu
package=$1
source_tree=$2
work_folder=$3
result_folder=$4
host=x86_64-w64-mingw32
here=$(cd "$(dirname "$0")" && pwd)
jobs=${HARMONODE_CROSS_JOBS:-$(nproc 2>/dev/null || echo 2)}
log=$work_folder/build.log
build=$work_folder/build
mkdir -p "$work_folder" "$(dirname "$result_folder")"
: >"$log"
rm -rf "$build"
mkdir -p "$build"
# Assembled beside its place and renamed there, so that a half-written folder is never
# taken for a finished one.
staging=$result_folder.partial-$$
rm -rf "$staging"
mkdir -p "$staging"
trap 'rm -rf "$staging"' EXIT

fail() {
    tail -n 30 "$log" >&2
    echo "cross-build-package.sh: $package: $1 failed; the whole log is $log" >&2
    exit 1
}

in_build() {
    (cd "$build" && "$@") >>"$log" 2>&1
}

build_machine() {
    "$source_tree/config.guess" 2>/dev/null || echo "$(uname -m)-pc-linux-gnu"
}

case $package in
ngspice)
    # The source package carries configure.ac only.
    if [ ! -x "$source_tree/configure" ]; then
        (cd "$source_tree" && autoreconf -fi) >>"$log" 2>&1 || fail "autoreconf -fi"
    fi
    # configure's check for /proc/meminfo looks at the build machine; Windows has none.
    # The console ngspice.exe reads its prompt without GNU readline, which MinGW lacks.
    in_build "$source_tree/configure" -q --build="$(build_machine)" --host=$host \
        --enable-xspice --enable-cider --disable-debug --with-readline=no \
        CC=$host-gcc-posix CXX=$host-g++-posix ac_cv_header__proc_meminfo=no ||
        fail "configure"
    # The simulator alone: not ngspice's own code models nor their preprocessor.
    sed -i -E 's/^(SUBDIRS = mif cm enh evt ipc idn) cmpp icm.*$/\1/' \
        "$build/src/xspice/Makefile"
    in_build make -C src -j"$jobs" || fail "make"
    test -f "$build/src/ngspice.exe" || fail "make (no ngspice.exe)"
    # cmpp for this machine; its link asks for a Windows library it does not use.
    in_build make -C src/xspice/cmpp build/cmpp cmpp_LDADD= || fail "make cmpp"
    mkdir -p "$staging/bin" "$staging/include/ngspice" "$staging/libexec" "$staging/share/licence"
    cp "$build/src/xspice/cmpp/build/cmpp" "$staging/libexec/"
    cp "$source_tree/COPYING" "$staging/share/licence/COPYING"
    cp "$source_tree/debian/copyright" "$staging/share/licence/copyright"
    cp "$build/src/ngspice.exe" "$(
        $host-g++-posix -print-file-name=libstdc++-6.dll)" "$(
        $host-g++-posix -print-file-name=libgcc_s_seh-1.dll)" \
        "/usr/$host/lib/libwinpthread-1.dll" "$staging/bin/"
    cp "$build/src/include/ngspice/config.h" "$staging/include/ngspice/"
    # ngspice 44's configure enables OpenMP by default: ngspice.exe then needs GCC's.
    if grep -q '^#define USE_OMP' "$staging/include/ngspice/config.h"; then
        cp "$($host-gcc-posix -print-file-name=libgomp-1.dll)" "$staging/bin/"
    fi
    ;;
fftw3)
    # MinGW has no aligned malloc that FFTW's configure recognises: FFTW's own serves.
    in_build "$source_tree/configure" -q --build="$(build_machine)" --host=$host --prefix=/ \
        --disable-shared --enable-static --enable-threads --with-combined-threads \
        --with-our-malloc --enable-sse2 --enable-avx2 --disable-fortran \
        CC=$host-gcc-posix || fail "configure"
    in_build make -j"$jobs" || fail "make"
    in_build make install DESTDIR="$staging" || fail "make install"
    ;;
libsndfile)
    in_build cmake "$source_tree" -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
        -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF || fail "cmake"
    in_build cmake --build . -j"$jobs" || fail "cmake --build"
    in_build cmake --install . --prefix "$staging" || fail "cmake --install"
    ;;
*)
    echo "cross-build-package.sh: no recipe for $package" >&2
    exit 2
    ;;
esac

# Another build may have finished the same folder meanwhile: its result serves as well.
mv -T "$staging" "$result_folder" 2>/dev/null || test -d "$result_folder"
