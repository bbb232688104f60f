#!/bin/sh
# The README's two commands on a bare Debian 13 (trixie) machine, as 50-bare-machine.sh
# checks them on this machine's own release: g++ 14 and Debian 13's CMake, GoogleTest and
# Google Benchmark. Needs root, as CI runs.
set -eu
exec sh "$(dirname "$0")/50-bare-machine.sh" trixie
