#!/bin/sh
# Writes ngspice's config.h as Debian's build of ngspice has it: the source package's own
# configure with the options of Debian's ngspice and libngspice0, run in a folder of the
# build tree. Code models must see the structures exactly as the ngspice that loads them.
# Usage: configure-ngspice.sh SOURCE_TREE BUILD_FOLDER
# Leaves BUILD_FOLDER/src/include/ngspice/config.h; the log of a failure is printed.
set -eu
source_tree=$1
build_folder=$2
log=$build_folder/configure.log
mkdir -p "$build_folder"
: >"$log"

fail() {
    tail -n 30 "$log" >&2
    echo "configure-ngspice.sh: $1 failed; the whole log is $log" >&2
    exit 1
}

# The source package carries configure.ac only.
if [ ! -x "$source_tree/configure" ]; then
    (cd "$source_tree" && autoreconf -fi) >>"$log" 2>&1 || fail "autoreconf -fi"
fi
(cd "$build_folder" &&
    "$source_tree/configure" -q --enable-cider --enable-openmp --enable-pss \
        --enable-xspice --with-ngshared) >>"$log" 2>&1 || fail "configure"
test -f "$build_folder/src/include/ngspice/config.h" || fail "configure (no config.h)"
