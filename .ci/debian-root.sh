#!/bin/sh
# A minimal Debian root made with mmdebstrap, kept in ~/.cache/harmonode/debian-roots and
# made again only when what it holds changes: its name is a digest of the suite, the
# packages, the mirrors and this script. Prints the root's path.
# Usage: debian-root.sh SUITE PACKAGES [SOURCES_FILE...]
#   PACKAGES      comma-separated, as mmdebstrap's --include takes them
#   SOURCES_FILE  apt source files with the mirrors to use (one-line or deb822); the suite
#                 replaces theirs. Without any, mmdebstrap's default mirror.
# The root is assembled beside its place and renamed there when complete, so that a
# half-made root is never taken for a finished one. Callers use it through an overlay
# (debian-root-overlay.sh) and leave it as it was made. Needs root.
set -eu
suite=$1
packages=$2
shift 2
cache=${HARMONODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/harmonode}/debian-roots
mkdir -p "$cache"

# The mirrors: the URIs of the given sources' binary entries, for the suite asked for.
mirrors=""
for sources in "$@"; do
  [ -f "$sources" ] || continue
  found=$(sed -n 's/^URIs:[[:space:]]*//p; s/^[[:space:]]*deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]*\)\{0,1\}\([^[:space:]]*\).*/\2/p' \
    "$sources" | grep -v -- '-security' || true)
  mirrors="$mirrors $found"
done
mirror=$(echo $mirrors | tr ' ' '\n' | sed -n 1p)

here=$(cd "$(dirname "$0")" && pwd)
key=$({ echo "$suite"; echo "$packages" | tr ',' '\n' | sort; echo "$mirror"; cat "$here/debian-root.sh"; } |
  sha256sum | cut -c1-16)
root=$cache/$suite-$key
if [ -d "$root" ]; then
  echo "$root"
  exit 0
fi

staging=$root.partial-$$
trap 'rm -rf --one-file-system "$staging"' EXIT
trap 'exit 130' INT TERM HUP
rm -rf --one-file-system "$staging"
started=$(date +%s)
echo "debian root: making a $suite root with $packages" >&2
if [ -n "$mirror" ]; then
  mmdebstrap --quiet --variant=apt --include="$packages" "$suite" "$staging" \
    "deb $mirror $suite main" >&2
else
  mmdebstrap --quiet --variant=apt --include="$packages" "$suite" "$staging" >&2
fi
echo "debian root: made in $(($(date +%s) - started)) s, kept as $root" >&2
# Another run may have finished the same root meanwhile: its root serves as well.
mv -T "$staging" "$root" 2>/dev/null || test -d "$root"
echo "$root"
