# Sourced by the CI stages that work in a cached Debian root (.ci/debian-root.sh): the
# root is used through an overlay in a temporary folder, so that what a stage installs,
# clones and builds there is thrown away with it and the cached root stays as it was made.
#   root_stage NAME              a stage's start: root and the tools checked (NAME says
#                                who complains), $work made, root_close set as EXIT trap
#   root_open CACHED_ROOT WORK   mounts WORK/root (the overlay), its /proc and /dev
#   root_use FOLDER WORK         mounts /proc and /dev in the root FOLDER itself (a root
#                                being made); WORK is removed at the end
#   root_close                   unmounts them and removes WORK; set as the EXIT trap
#   root_clone CHECKOUT FOLDER   a clean clone of CHECKOUT's HEAD at FOLDER in the root
#   in_root COMMAND              runs COMMAND in the root through chroot, as a login would
#                                (a login's PATH and HOME, nothing of this environment)
# Needs root.

root_work=""
root=""

root_stage() {
  if [ "$(id -u)" != 0 ]; then
    echo "$1: needs root (mmdebstrap, mount, chroot)" >&2
    exit 1
  fi
  for tool in mmdebstrap chroot mount umount mountpoint; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "$1: $tool not found (sh .ci/install-deps installs mmdebstrap)" >&2
      exit 1
    }
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/harmonode-stage.XXXXXX")
  trap root_close EXIT
  trap 'exit 130' INT TERM HUP
}

root_open() {
  root_work=$2
  root=$root_work/root
  mkdir -p "$root_work/upper" "$root_work/overlay-work" "$root"
  mount -t overlay overlay -o "lowerdir=$1,upperdir=$root_work/upper,workdir=$root_work/overlay-work" "$root"
  root_mount_system
}

root_use() {
  root_work=$2
  root=$1
  mkdir -p "$root_work"
  root_mount_system
}

root_mount_system() {
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
}

root_close() {
  if [ -z "$root" ]; then
    # A stage that ended before its root was open: only its work folder to remove.
    if [ -n "${work:-}" ]; then rm -rf --one-file-system "$work"; fi
    return 0
  fi
  for point in "$root/dev" "$root/proc" "$root"; do
    if mountpoint -q "$point" 2>/dev/null; then
      umount -R "$point" 2>/dev/null || umount -R -l "$point"
    fi
  done
  # Only what lies on the work folder's own file system: never through a mount left behind.
  if ! mountpoint -q "$root" 2>/dev/null && ! mountpoint -q "$root/proc" 2>/dev/null; then
    rm -rf --one-file-system "$root_work"
  fi
}

root_clone() {
  git clone --quiet --no-hardlinks "$1" "$root$2"
  git -C "$root$2" checkout --quiet --detach "$(git -C "$1" rev-parse HEAD)"
}

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c "$1"
}
