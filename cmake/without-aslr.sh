#!/bin/sh
# Runs a command whose programs are built with sanitizers, on a kernel where they can work.
#
# The sanitizers of g++ 12 and clang 14 need mmap addresses with at most 28 random bits
# (vm.mmap_rnd_bits). Where the kernel uses more, the command runs with address
# randomisation switched off (setarch -R, inherited by every program it starts); with
# --may-lower (CI machines only) the entropy may instead be lowered to 28 with sysctl.
# Where neither is possible it fails with a message that says so. With --always the command
# runs with randomisation off wherever setarch -R is permitted, whatever the entropy: a
# fuzzer then sees the same addresses on every run and repeats a run exactly.
# Usage: cmake/without-aslr.sh [--may-lower] [--always] command [arguments...]
set -eu
may_lower=0
always=0
while :; do
  case "${1:-}" in
    --may-lower) may_lower=1; shift ;;
    --always) always=1; shift ;;
    *) break ;;
  esac
done

bits_file=/proc/sys/vm/mmap_rnd_bits
bits=$(cat "$bits_file" 2>/dev/null || echo 0)
echo "mmap ASLR entropy: $bits bits (vm.mmap_rnd_bits; the sanitizers work with at most 28)"
if [ "$always" = 1 ] && setarch -R true 2>/dev/null; then
  exec setarch -R "$@"
fi
if [ "$bits" -le 28 ]; then
  exec "$@"
fi
if setarch -R true 2>/dev/null; then
  echo "running with address randomisation off (setarch -R)"
  exec setarch -R "$@"
fi
if [ "$may_lower" = 1 ] && sysctl -w vm.mmap_rnd_bits=28 >/dev/null 2>&1; then
  echo "lowered vm.mmap_rnd_bits to 28"
  exec "$@"
fi
echo "error: the sanitizers cannot work here: the kernel randomises mmap addresses with" \
     "$bits bits and neither setarch -R nor 'sysctl vm.mmap_rnd_bits=28' is permitted." \
     "Lower it on the host (sudo sysctl vm.mmap_rnd_bits=28) and run again." >&2
exit 1
