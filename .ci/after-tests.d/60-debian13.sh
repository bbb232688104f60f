#!/bin/sh
# The project on Debian 13 (trixie) as a user there has it: a Debian 13 root with Debian's
# deb822 sources in which `sh .ci/install-deps` has run (.ci/debian-deps-root.sh, kept in
# ~/.cache/harmonode), a clean clone of HEAD in it, and in there, through chroot:
#   - .ci/install-deps again (it finds everything installed), the full build with g++ 14
#     and harmonode.cm from Debian 13's ngspice source package, every test with
#     HARMONODE_REQUIRE_ALL=1 (the Windows cross build is Debian 12's: it is left out),
#     KiCad 9's kicad-cli and xschem 3.4 run for real by tests/editors;
#   - the +deb13 package: pinned to Debian 13's ngspice, lintian clean of errors,
#     installed with apt, its programs and the guide run from PATH, harmonode.cm against
#     SIN sources in Debian 13's ngspice -b (.ci/codemodel-against-sin.py), purged clean;
#   - each release's harmonode.cm in the other release's ngspice: one line, no crash
#     (the Debian 12 build is this machine's build/default). Debian 12's in Debian 13's
#     ngspice names both versions; Debian 13's in Debian 12's is refused by the dynamic
#     loader (it needs Debian 13's glibc and libstdc++).
# Needs root, as CI runs.
set -eu
cd "$(dirname "$0")/../.."
checkout=$(pwd)
clone=/root/harmonode
host_build=$checkout/build/default

. .ci/debian-root-lib.sh
root_stage "debian 13"

started=$(date +%s)
phase_started=$started
phase() {
  now=$(date +%s)
  echo "debian 13: $1 ($((now - phase_started)) s)"
  phase_started=$now
}
cached=$(sh .ci/debian-deps-root.sh trixie /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list)
phase "root with .ci/install-deps' packages ready: $cached"
root_open "$cached" "$work"
root_clone "$checkout" "$clone"

in_clone() {
  in_root "cd $clone && $1"
}
log_fails() {
  tail -n 60 "$1"
  echo "debian 13: $2" >&2
  exit 1
}

in_clone "sh .ci/install-deps" >"$work/install-deps.log" 2>&1 ||
  log_fails "$work/install-deps.log" "sh .ci/install-deps failed"
phase "sh .ci/install-deps"

# All processors of the machine: the root is the machine's only work at this point.
in_clone 'cmake --preset default -DHARMONODE_WINDOWS=OFF && cmake --build build/default -j"$(nproc)"' \
  >"$work/build.log" 2>&1 || log_fails "$work/build.log" "the build failed"
if grep -q '^-- harmonode: .* left out' "$work/build.log"; then
  grep '^-- harmonode: .* left out' "$work/build.log"
  echo "debian 13: configure left parts out although .ci/install-deps ran" >&2
  exit 1
fi
phase "configured and built with $(in_root 'g++ --version' | sed -n 1p)"

# The DLL's checks stand for the Windows cross build left out here.
in_clone 'HARMONODE_REQUIRE_ALL=1 ctest --test-dir build/default -j"$(nproc)" --timeout 900 \
    --output-on-failure -E "^plugin_exports_dll$"' >"$work/test.log" 2>&1 || {
  # What the failed tests printed, on their own, after the run's summary.
  in_clone 'ctest --test-dir build/default --rerun-failed --output-on-failure -E "^plugin_exports_dll$"' \
    >"$work/failed.log" 2>&1 || true
  tail -n 200 "$work/failed.log"
  log_fails "$work/test.log" "the tests failed"
}
for editor_test in KicadSchematicTest XschemExampleTest; do
  grep -q "$editor_test\..*Passed" "$work/test.log" ||
    log_fails "$work/test.log" "$editor_test did not run and pass"
done
sed -n '/tests passed/p' "$work/test.log"
phase "tested"

# The package, as 40-package.sh checks Debian 12's, pinned to Debian 13's ngspice.
cat >"$work/package.sh" <<'PACKAGE'
set -eu
build=build/default
package_version=$(sed -n 's/^HARMONODE_DEBIAN_PACKAGE_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/harmonode_${package_version}_amd64.deb
case $package_version in *+deb13) ;; *)
  echo "package: version $package_version does not say Debian 13" >&2; exit 1 ;;
esac
(cd "$build" && cpack -G DEB >cpack.log)
[ -f "$deb" ] || { echo "package: cpack made no $deb" >&2; exit 1; }
upstream=$(dpkg-query -W -f='${Version}' ngspice | sed 's/^[0-9]*://; s/[^0-9.].*$//')
next=$((${upstream%%.*} + 1))
case "$(dpkg-deb -f "$deb" Depends)" in
  "libngspice0 (>= $upstream), libngspice0 (<< $next~), "*) ;;
  *) echo "package: Depends is \"$(dpkg-deb -f "$deb" Depends)\", not pinned to ngspice $upstream" >&2; exit 1 ;;
esac
lintian --fail-on error "$deb" >"$build/lintian.txt" 2>&1 || {
  cat "$build/lintian.txt"; echo "package: lintian reports errors" >&2; exit 1; }
grep -v 'running with root privileges is not recommended' "$build/lintian.txt" || true
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb" >"$build/apt.log" 2>&1 || {
  cat "$build/apt.log"; echo "package: apt-get install ./$deb failed" >&2; exit 1; }
status=0
sh tests/install/run-installed.sh /usr "$version" || status=1
python3 .ci/codemodel-against-sin.py /usr/lib/ngspice/harmonode.cm /usr/share/harmonode/examples || status=1
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q harmonode >"$build/purge.log" 2>&1 || status=1
if dpkg-query -W harmonode >/dev/null 2>&1 || [ -e /usr/lib/harmonode ] ||
  [ -e /usr/bin/harmonode-sim ] || [ -e /usr/share/doc/harmonode ] ||
  [ -e /usr/lib/ngspice/harmonode.cm ]; then
  echo "package: apt-get purge left harmonode behind" >&2
  status=1
fi
[ "$status" = 0 ] && echo "package: $deb built, lintian clean of errors, installed with apt, run and purged"
exit $status
PACKAGE
cp "$work/package.sh" "$root$clone/package-check.sh"
in_clone "sh package-check.sh" >"$work/package.log" 2>&1 || log_fails "$work/package.log" "the package failed"
grep -E '^(package|codemodel against SIN):' "$work/package.log"
phase "packaged, installed, run and purged"

# Each release's code model in the other release's ngspice.
cross_netlist='* a code model of another release
.model mains harmonode(ch="mains.mdx" type="V_Src")
A1 %vd(s 0) mains
R1 s 0 1k
.tran 20u 20m
.end'
cross_folder() {  # FOLDER BIN: the netlist, its table and BIN's code model in FOLDER
  mkdir -p "$1"
  printf '%s\n' "$cross_netlist" >"$1/cross.cir"
  cp examples/mains.mdx "$1/"
  cp -r "$2" "$1/bin"
}
status=0
# Ends without a signal, after the code model's own line; a code model built against a
# newer C library than the machine's is refused by the dynamic loader before any of its
# code runs, in ngspice's one line naming the missing symbol version.
cross_status() {  # LOG STATUS WHAT
  if [ "$2" -lt 128 ] && grep -q "^harmonode.cm: built for ngspice [0-9.]*, loaded by ngspice [0-9.]*: " "$1"; then
    grep "^harmonode.cm: built for" "$1"
  elif [ "$2" -lt 128 ] && grep -q "^Error opening code model .*: version \`[A-Z]*_[0-9.]*' not found" "$1"; then
    grep "^Error opening code model" "$1"
  else
    cat "$1"
    echo "debian 13: $3 did not stop with one line (exit status $2)" >&2
    status=1
  fi
}
# Debian 13's build in this machine's ngspice.
if command -v ngspice >/dev/null 2>&1; then
  here=$work/cross-here
  cross_folder "$here" "$root$clone/build/default/bin"
  printf 'codemodel %s\n' "$here/bin/harmonode.cm" >"$here/.spiceinit"
  (cd "$here" && HOME=$here ngspice -b cross.cir) >"$here/log" 2>&1 && cross=0 || cross=$?
  cross_status "$here/log" "$cross" "Debian 13's harmonode.cm in this machine's ngspice"
fi
# This machine's build in Debian 13's ngspice.
if [ -f "$host_build/bin/harmonode.cm" ]; then
  there=/root/cross-there
  cross_folder "$root$there" "$host_build/bin"
  printf 'codemodel %s\n' "$there/bin/harmonode.cm" >"$root$there/.spiceinit"
  in_root "cd $there && HOME=$there ngspice -b cross.cir" >"$work/cross-there.log" 2>&1 && cross=0 || cross=$?
  cross_status "$work/cross-there.log" "$cross" "this machine's harmonode.cm in Debian 13's ngspice"
fi
phase "each release's harmonode.cm in the other's ngspice"

[ "$status" = 0 ] && echo "debian 13: done in $(($(date +%s) - started)) s"
exit $status
