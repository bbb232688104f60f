#!/bin/sh
# The native test suite built with ThreadSanitizer, for the instances that run on threads
# of their own; the same tests as under AddressSanitizer. ThreadSanitizer needs mmap
# addresses with at most 28 random bits: cmake/without-aslr.sh checks the kernel's entropy
# and fails with a message where it cannot be made to work.
set -eu
cd "$(dirname "$0")/../.."
sh cmake/without-aslr.sh --may-lower cmake --workflow --preset tsan
