#!/bin/sh
# Prints why a test cannot run here; skipped (77), or failed under HARMONODE_REQUIRE_ALL=1.
echo "SKIPPED: $1"
if [ "${HARMONODE_REQUIRE_ALL:-0}" = "1" ]; then
  echo "HARMONODE_REQUIRE_ALL=1: a required tool is missing" >&2
  exit 1
fi
exit 77
