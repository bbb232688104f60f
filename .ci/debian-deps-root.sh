#!/bin/sh
# A Debian root as a user's Debian installation has it, with everything this project's own
# .ci/install-deps installs: the minimal root of .ci/debian-root.sh with the README's
# packages, Debian's deb822 /etc/apt/sources.list.d/debian.sources in place of
# mmdebstrap's one-line sources.list, then `sh .ci/install-deps` run in it. Kept in
# ~/.cache/harmonode/debian-roots under a digest of the minimal root, the package lists and
# install-deps, so it is made again only when one of them changes. Prints the root's path.
# Usage: debian-deps-root.sh SUITE [SOURCES_FILE...]   (the mirrors, as debian-root.sh)
# Needs root.
set -eu
suite=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
readme_packages=g++,cmake,make,libgtest-dev,libgmock-dev,libbenchmark-dev,python3,git
minimal=$(sh "$here/debian-root.sh" "$suite" "$readme_packages" "$@")
key=$({ echo "$minimal"; cat "$here/install-deps" "$here/packages" "$here/debian-deps-root.sh"; \
  cat "$here/packages.$suite" 2>/dev/null || true; } | sha256sum | cut -c1-16)
root_made=$(dirname "$minimal")/$suite-deps-$key
if [ -d "$root_made" ]; then
  echo "$root_made"
  exit 0
fi

staging=$root_made.partial-$$
. "$here/debian-root-lib.sh"
cleanup() {
  root_close
  rm -rf --one-file-system "$staging"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
started=$(date +%s)
echo "debian root: installing .ci/install-deps' packages into a copy of $minimal" >&2
rm -rf --one-file-system "$staging"
cp -a --reflink=auto "$minimal" "$staging"
mirror=$(sed -n 's/^deb[[:space:]]\{1,\}\([^[:space:]]*\).*/\1/p' "$staging/etc/apt/sources.list" | sed -n 1p)
rm -f "$staging/etc/apt/sources.list"
mkdir -p "$staging/etc/apt/sources.list.d"
cat >"$staging/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: ${mirror:-http://deb.debian.org/debian}
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
mkdir -p "$staging/root/ci"
cp "$here/install-deps" "$here"/packages* "$staging/root/ci/"
root_use "$staging" "$staging.work"
in_root "sh /root/ci/install-deps && apt-get clean" >&2
root_close
rm -rf "$staging/root/ci"
echo "debian root: made in $(($(date +%s) - started)) s, kept as $root_made" >&2
mv -T "$staging" "$root_made" 2>/dev/null || test -d "$root_made"
echo "$root_made"
