#!/bin/sh
# The Debian package of the test build: made by CPack, checked by lintian (no errors),
# installed with dpkg, its programs run from PATH (tests/install/run-installed.sh), and
# removed again, leaving the machine as it was. Needs root, as CI runs.
set -eu
cd "$(dirname "$0")/../.."
build=build/default
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package_version=$(sed -n 's/^HARMONODE_DEBIAN_PACKAGE_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
deb=$build/harmonode_${package_version}_amd64.deb

if dpkg-query -W -f='${Status}' harmonode 2>/dev/null | grep -q "ok installed"; then
  echo "package: a harmonode package is installed on this machine already; it is left alone" >&2
  exit 1
fi

rm -f "$deb"
(cd "$build" && cpack -G DEB)
[ -f "$deb" ] || { echo "package: cpack made no $deb" >&2; exit 1; }

# The code model fits the ngspice it was built for: the package pins that major version
# (libngspice0 in Depends, ngspice in Breaks), with no looser libngspice0 entry beside it.
if [ -f "$build/bin/harmonode.cm" ]; then
  ngspice_version=$(dpkg-query -W -f='${Version}' ngspice)
  upstream=$(echo "$ngspice_version" | sed 's/^[0-9]*://; s/[^0-9.].*$//')
  next=$((${upstream%%.*} + 1))
  depends=$(dpkg-deb -f "$deb" Depends)
  pin="libngspice0 (>= $upstream), libngspice0 (<< $next~)"
  case "$depends" in "$pin, "*) ;; *)
    echo "package: Depends is \"$depends\", not pinned to ngspice $upstream: $pin" >&2; exit 1 ;;
  esac
  if echo "$depends" | sed "s/^$pin//" | grep -q libngspice0; then
    echo "package: Depends holds another libngspice0 entry: $depends" >&2; exit 1
  fi
  [ "$(dpkg-deb -f "$deb" Breaks)" = "ngspice (<< $upstream), ngspice (>= $next~)" ] ||
    { echo "package: Breaks is \"$(dpkg-deb -f "$deb" Breaks)\"" >&2; exit 1; }
  [ "$(dpkg-deb -f "$deb" Recommends)" = "ngspice (>= $upstream), gnuplot-nox" ] ||
    { echo "package: Recommends is \"$(dpkg-deb -f "$deb" Recommends)\"" >&2; exit 1; }
  [ "$(dpkg-deb -f "$deb" Suggests)" = "xschem" ] ||
    { echo "package: Suggests is \"$(dpkg-deb -f "$deb" Suggests)\"" >&2; exit 1; }
fi

# lintian warns when run as root; its findings are what counts: errors fail, warnings show.
if lintian --fail-on error "$deb" >"$build/lintian.txt" 2>&1; then lintian_status=0; else lintian_status=1; fi
grep -v 'running with root privileges is not recommended' "$build/lintian.txt" || true
if [ "$lintian_status" != 0 ]; then
  echo "package: lintian reports errors" >&2
  exit 1
fi

status=0
if dpkg -i "$deb"; then
  sh tests/install/run-installed.sh /usr "$version" || status=1
else
  status=1
fi
# Removed, then purged: the maintainer scripts would otherwise keep dpkg's record of it.
dpkg -r harmonode
dpkg --purge harmonode

if dpkg-query -W harmonode >/dev/null 2>&1 || [ -e /usr/lib/harmonode ] ||
  [ -e /usr/bin/harmonode-sim ] || [ -e /usr/share/doc/harmonode ]; then
  echo "package: dpkg -r left harmonode behind" >&2
  status=1
fi
[ "$status" = 0 ] && echo "package: $deb built, lintian clean of errors, installed, run and removed"
exit $status
