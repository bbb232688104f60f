#!/bin/sh
# The Windows ZIP of the cross build: made by CPack, unpacked, checked for what a user of a
# Windows host needs (the DLL beside the programs, the headers, examples and docs), and its
# harmonode-sim.exe run under wine from another folder on an unpacked example: it finds
# harmonode.dll beside itself. With the Windows ngspice.exe, also the code model: the ZIP's
# harmonode.cm and its note, and a transient of ngspice.exe that loads harmonode.cm from
# the unpacked folder (it too finds harmonode.dll beside itself).
# Usage: windows-zip.sh CPACK WINDOWS_BUILD_DIR VERSION [NGSPICE_EXE]
#        (wine's environment set by CTest)
set -eu
cpack=$1
windows_build=$(cd "$2" && pwd)
version=$3
ngspice=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! "$cpack" -G ZIP --config "$windows_build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAILED: cpack -G ZIP in $windows_build" >&2
  exit 1
fi
zip=$work/pack/harmonode-$version-windows-x64.zip
[ -f "$zip" ] || { echo "FAILED: cpack made no $zip" >&2; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
folder=$work/unpacked/harmonode-$version-windows-x64

for file in harmonode.dll harmonode-sim.exe harmonode-mdx.exe include/harmonode/VantorixUser.h \
  examples/mains.mdx examples/mains.csv doc/README.md doc/copyright; do
  [ -f "$folder/$file" ] || fail "$file is not in the ZIP"
done

# From the examples folder, so that the program's folder is not the current one.
cd "$folder/examples"
for program in harmonode-sim harmonode-mdx; do
  printed=$(wine "$folder/$program.exe" --version 2>/dev/null | tr -d '\r') ||
    fail "$program.exe --version failed"
  [ "$printed" = "$program $version" ] ||
    fail "$program.exe --version printed \"$printed\", not \"$program $version\""
done
if wine "$folder/harmonode-sim.exe" --ch mains.mdx --type V_Src -o "$work/mains.csv" >"$work/sim.out" 2>&1; then
  [ "$(wc -l <"$work/mains.csv")" = "$(wc -l <mains.csv)" ] ||
    fail "harmonode-sim.exe wrote $(wc -l <"$work/mains.csv") lines, the reference has $(wc -l <mains.csv)"
else
  fail "harmonode-sim.exe on mains.mdx: $(cat "$work/sim.out")"
fi

if [ -n "$ngspice" ]; then
  for file in harmonode.cm harmonode.cm.txt; do
    [ -f "$folder/$file" ] || fail "$file is not in the ZIP"
  done
  grep -q '^ *codemodel C:' "$folder/harmonode.cm.txt" ||
    fail "harmonode.cm.txt does not say how to load the code model"
  # ngspice.exe in a folder of its own, with the example and a .spiceinit loading the
  # unpacked harmonode.cm by its Windows name (wine's drive Z: is the Unix root).
  mkdir "$work/circuit"
  cp mains.mdx "$work/circuit/"
  windows_name=$(printf 'Z:%s' "$folder/harmonode.cm" | tr / '\\')
  printf 'codemodel %s\n' "$windows_name" >"$work/circuit/.spiceinit"
  printf '%s\n' "mains" ".model m harmonode(ch=\"mains.mdx\" type=\"V_Src\")" \
    "a1 %vd(in 0) m" "R1 in 0 1k" ".tran 1m 20m" \
    ".control" "run" "print v(in)" ".endc" ".end" >"$work/circuit/circuit.cir"
  # ngspice -b ends with status 1 after a .control block without .print: the rows tell.
  (cd "$work/circuit" && HOME="$work/circuit" wine "$ngspice" -b circuit.cir) >"$work/ngspice.out" 2>&1 || true
  rows=$(tr -d '\r' <"$work/ngspice.out" | grep -cE '^[0-9]+[[:space:]]+[-0-9.e+]+[[:space:]]+[-0-9.e+]+[[:space:]]*$' || true)
  [ "$rows" -ge 20 ] || fail "ngspice.exe with the ZIP's harmonode.cm printed $rows rows of v(in): $(cat "$work/ngspice.out")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures in the Windows ZIP" >&2
  exit 1
fi
echo "Windows ZIP unpacked; harmonode-sim.exe${ngspice:+ and harmonode.cm in ngspice.exe} ran from it under wine"
