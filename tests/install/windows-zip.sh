#!/bin/sh
# The Windows ZIP of the cross build: made by CPack, unpacked, checked for what a user of a
# Windows host needs (the DLL beside the programs, the headers, examples and docs), and its
# harmonode-sim.exe run under wine from another folder on an unpacked example: it finds
# harmonode.dll beside itself. With the Windows ngspice.exe, also the Windows pair: the
# ZIP's ngspice.exe, harmonode.cm, .spiceinit, README and symbols, and transients of that
# ngspice.exe as the README tells users to run it, with .spiceinit read from the folder
# ngspice runs in or from the folder SPICE_USERINIT_DIR names.
# Usage: windows-zip.sh CPACK WINDOWS_BUILD_DIR VERSION [NGSPICE_EXE]
#        (NGSPICE_EXE given: the ZIP must hold the Windows pair)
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
  # The ZIP's own ngspice.exe, which the ZIP's harmonode.cm was built for.
  for file in ngspice.exe harmonode.cm harmonode.cm.txt .spiceinit README.md \
    licences/ngspice/COPYING symbols/xschem/harmonode/vsource.sym \
    symbols/kicad/harmonode.kicad_sym symbols/kicad/harmonode-sources.lib; do
    [ -f "$folder/$file" ] || fail "$file is not in the ZIP"
  done
  grep -q '^ *codemodel C:' "$folder/harmonode.cm.txt" ||
    fail "harmonode.cm.txt does not say how to load the code model"
  grep -q '^set xtrtol=7' "$folder/.spiceinit" || fail ".spiceinit does not set xtrtol=7"
  if grep -q 'apt \|/usr/' "$folder/README.md"; then
    fail "README.md speaks of apt or /usr: $(grep -n 'apt \|/usr/' "$folder/README.md")"
  fi
  # As the README says: the ZIP's .spiceinit copied into the netlist's folder, ngspice.exe
  # run in that folder; the code model found by its bare name beside ngspice.exe, and a
  # file name with a folder and a blank as typed.
  mkdir -p "$work/circuit/my tables"
  cp mains.mdx "$work/circuit/my tables/"
  cp "$folder/.spiceinit" "$work/circuit/"
  printf '%s\n' "mains" ".model m harmonode(file=\"my tables\\mains.mdx\" type=\"V_Src\")" \
    "a1 %vd(in 0) m" "R1 in 0 1k" ".tran 1m 20m" \
    ".control" "run" "print v(in)" ".endc" ".end" >"$work/circuit/circuit.cir"
  rows_of() {
    tr -d '\r' <"$1" | grep -cE '^[0-9]+[[:space:]]+[-0-9.e+]+[[:space:]]+[-0-9.e+]+[[:space:]]*$' || true
  }
  # ngspice -b ends with status 1 after a .control block without .print: the rows tell.
  (cd "$work/circuit" && wine "$folder/ngspice.exe" -b circuit.cir) >"$work/ngspice.out" 2>&1 || true
  rows=$(rows_of "$work/ngspice.out")
  [ "$rows" -ge 20 ] || fail "ngspice.exe with the ZIP's .spiceinit printed $rows rows of v(in): $(cat "$work/ngspice.out")"
  # A full name with letters beyond ASCII, as ngspice reads the netlist (UTF-8): the code
  # model hands it to the library in the Windows code page.
  mkdir -p "$work/circuit/Wärme"
  cp mains.mdx "$work/circuit/Wärme/"
  windows_table=$(printf 'Z:%s' "$work/circuit/Wärme/mains.mdx" | tr / '\\')
  printf '%s\n' "mains" ".model m harmonode(file=\"$windows_table\" type=\"V_Src\")" \
    "a1 %vd(in 0) m" "R1 in 0 1k" ".tran 1m 20m" \
    ".control" "run" "print v(in)" ".endc" ".end" >"$work/circuit/utf8.cir"
  (cd "$work/circuit" && wine "$folder/ngspice.exe" -b utf8.cir) >"$work/utf8.out" 2>&1 || true
  rows=$(rows_of "$work/utf8.out")
  [ "$rows" -ge 20 ] || fail "ngspice.exe on a full name with a UTF-8 letter printed $rows rows of v(in): $(cat "$work/utf8.out")"
  # The folder ngspice runs in is where .spiceinit is read, not the netlist's folder ...
  (cd "$work" && wine "$folder/ngspice.exe" -b 'circuit\circuit.cir') >"$work/elsewhere.out" 2>&1 || true
  tr -d '\r' <"$work/elsewhere.out" | grep -q 'Unknown model type harmonode' ||
    fail "ngspice.exe run outside the netlist's folder read its .spiceinit: $(cat "$work/elsewhere.out")"
  # ... unless SPICE_USERINIT_DIR names a folder: the ZIP's, from anywhere.
  rm "$work/circuit/.spiceinit"
  (cd "$work" && SPICE_USERINIT_DIR=$(printf 'Z:%s' "$folder" | tr / '\\') \
    wine "$folder/ngspice.exe" -b 'circuit\circuit.cir') >"$work/userinit.out" 2>&1 || true
  rows=$(rows_of "$work/userinit.out")
  [ "$rows" -ge 20 ] || fail "ngspice.exe with SPICE_USERINIT_DIR printed $rows rows of v(in): $(cat "$work/userinit.out")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures in the Windows ZIP" >&2
  exit 1
fi
echo "Windows ZIP unpacked; harmonode-sim.exe${ngspice:+ and harmonode.cm in ngspice.exe} ran from it under wine"
