#!/bin/sh
# The README's two commands on a bare machine: a minimal Debian root made with mmdebstrap
# that holds only what the README says is enough (g++, CMake, GoogleTest, Google
# Benchmark, python3, git), from this machine's own Debian mirror, a clean clone of HEAD
# in it, and in there, through chroot, `cmake --workflow --preset example` (it must print
# the lines the README shows) and `cmake --workflow --preset test` without
# HARMONODE_REQUIRE_ALL (tests of what the root lacks are skipped with a notice). The root
# is kept in ~/.cache/harmonode (.ci/debian-root.sh) and used through an overlay in a
# temporary folder, removed at the end whatever happens. Needs root, as CI runs.
set -eu
cd "$(dirname "$0")/../.."
checkout=$(pwd)
packages=g++,cmake,make,libgtest-dev,libgmock-dev,libbenchmark-dev,python3,git
# The suite: the first argument (51-bare-trixie.sh: trixie), else this machine's own.
suite=${1:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}
clone=/root/harmonode

. .ci/debian-root-lib.sh
root_stage "bare machine"

started=$(date +%s)
cached=$(sh .ci/debian-root.sh "$suite" "$packages" /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list)
echo "bare machine: $suite root with $packages ready in $(($(date +%s) - started)) s"
root_open "$cached" "$work"

root_clone "$checkout" "$clone"

# As a new user runs it: a login's PATH and HOME, no locale, nothing of this machine's
# environment (HARMONODE_REQUIRE_ALL in particular).
in_clone() {
  in_root "cd $clone && $1"
}

status=0
if ! in_clone "cmake --workflow --preset example" >"$work/example.log" 2>&1; then
  cat "$work/example.log"
  echo "bare machine: cmake --workflow --preset example failed" >&2
  status=1
fi
for line in "2001 rows written to $clone/build/default/mains.csv" "time 0 to 0.02" \
  "EMF -324.27683791643955 to 324.27683791643955"; do
  if ! grep -qxF "$line" "$work/example.log"; then
    echo "bare machine: the example did not print \"$line\"" >&2
    status=1
  fi
done
# The configure line the README shows for a part left out.
fit_line="-- harmonode: harmonode-mdx fit left out (install libfftw3-dev libsndfile1-dev pkg-config)"
if ! grep -qxF -- "$fit_line" "$work/example.log"; then
  echo "bare machine: configure did not print \"$fit_line\"" >&2
  status=1
fi

if ! in_clone "cmake --workflow --preset test" >"$work/test.log" 2>&1; then
  cat "$work/test.log"
  echo "bare machine: cmake --workflow --preset test failed" >&2
  status=1
fi
echo "bare machine: the example's output and what configure left out"
sed -n '/^-- harmonode: /p; /rows written to/,/^EMF /p' "$work/example.log"
echo "bare machine: the tests"
sed -n '/tests passed/,$p' "$work/test.log"

elapsed=$(($(date +%s) - started))
if [ "$status" = 0 ]; then
  echo "bare machine: the README's two commands pass on a bare $suite root (${elapsed} s)"
fi
exit $status
