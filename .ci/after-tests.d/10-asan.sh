#!/bin/sh
# The native test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (every
# finding fatal, leak checking on). The test preset leaves out the Windows, wine and ngspice
# tests: the cross build is not sanitized and libngspice is not instrumented.
set -eu
cd "$(dirname "$0")/../.."
sh cmake/without-aslr.sh --may-lower cmake --workflow --preset asan
