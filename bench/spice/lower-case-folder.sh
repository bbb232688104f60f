#!/bin/sh
# Makes a new private folder /tmp/NAME.XXXXXX whose path has no capital letter (the
# library lower-cases the MDX file's path on its way, so the netlists' folder must be
# lower case) and prints its path.
# Usage: lower-case-folder.sh NAME
set -eu
while :; do
  folder=$(mktemp -d "/tmp/$1.XXXXXX")
  case $folder in
    *[A-Z]*) rmdir "$folder" ;;
    *) echo "$folder"; exit 0 ;;
  esac
done
