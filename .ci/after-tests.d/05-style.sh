#!/bin/sh
# Formatting and static analysis of the library, as tools/format --check and tools/lint do.
set -eu
tools/format --check
tools/lint
echo "style: formatted, cppcheck clean"
