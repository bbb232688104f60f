#!/bin/sh
# Installs the build into a private prefix: checks the layout a user and a host simulator
# rely on and that nothing installed carries a search path, then runs the installed
# programs from another folder (run-installed.sh).
# Usage: installed-programs.sh BUILD_DIR VERSION MAN_PAGES(ON|OFF) CODEMODEL(1|0)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
version=$2
man_pages=$3
codemodel=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAILED: cmake --install $build --prefix $prefix" >&2
  exit 1
fi

programs="harmonode-sim harmonode-mdx"
if [ -x "$build/bin/harmonode-spice" ]; then programs="$programs harmonode-spice"; fi
expected="lib/harmonode/libharmonode.so include/harmonode/VantorixUser.h
  share/harmonode/examples/mains.mdx share/harmonode/examples/mains.csv
  share/doc/harmonode/README.md share/doc/harmonode/copyright share/doc/harmonode/changelog.gz
  share/doc/harmonode/docs/guide.md share/doc/harmonode/docs/ngspice.md"
for program in $programs; do
  expected="$expected bin/$program"
  if [ "$man_pages" = ON ]; then expected="$expected share/man/man1/$program.1.gz"; fi
done
if [ "$codemodel" = 1 ]; then
  expected="$expected lib/ngspice/harmonode.cm share/harmonode/xschem/harmonode/vsource.sym
    share/harmonode/xschem/harmonode/isource.sym share/harmonode/xschem/examples/mains_drive.sch
    share/harmonode/kicad/harmonode.kicad_sym share/harmonode/kicad/harmonode-sources.lib
    share/harmonode/kicad/examples/mains_load.kicad_sch
    share/harmonode/examples/spiceinit"
  if [ "$man_pages" = ON ]; then expected="$expected share/man/man7/harmonode.cm.7.gz"; fi
fi
for file in $expected; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

# The programs load the library by its path: no build-tree search path may stay behind.
for binary in "$prefix"/bin/* "$prefix"/lib/harmonode/* "$prefix"/lib/ngspice/*; do
  [ -f "$binary" ] || continue
  if readelf -d "$binary" 2>/dev/null | grep -E 'RPATH|RUNPATH'; then
    fail "$binary carries a search path"
  fi
done

# 77: everything ran but a check that needs a missing tool (its SKIPPED line is printed).
run_status=0
sh "$here/run-installed.sh" "$prefix" "$version" || run_status=$?
if [ "$run_status" != 0 ] && [ "$run_status" != 77 ]; then failures=$((failures + 1)); fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures in the install into $prefix (removed)" >&2
  exit 1
fi
echo "installed into a private prefix and run from another folder"
exit "$run_status"
