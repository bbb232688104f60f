#!/bin/sh
# Runs every program installed under PREFIX the way a user does: by name from PATH, in a
# folder of its own, on the installed examples, with neither --lib nor an environment
# variable (each finds the library from its own folder). Then the installed man pages
# render without a warning (as lintian renders them) and, when the ngspice code model is
# installed, plain `ngspice -b` runs an example through it.
# Usage: run-installed.sh PREFIX VERSION
# Exit 1 after listing what failed; 77 (skipped) when all ran but the man pages could not
# be rendered for want of man, which HARMONODE_REQUIRE_ALL=1 makes a failure.
set -eu
prefix=$(cd "$1" && pwd)
version=$2
examples=$prefix/share/harmonode/examples

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
cd "$work"
export HOME="$work/home" PATH="$prefix/bin:$PATH"
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

programs=""
for program in harmonode-sim harmonode-mdx harmonode-spice; do
  if [ -x "$prefix/bin/$program" ]; then programs="$programs $program"; fi
done
for program in $programs; do
  found=$(command -v "$program")
  [ "$found" = "$prefix/bin/$program" ] || fail "$program from PATH is $found"
  printed=$("$program" --version) || fail "$program --version failed"
  [ "$printed" = "$program $version" ] ||
    fail "$program --version printed \"$printed\", not \"$program $version\""
done

# harmonode-sim: the reference output's rows and header (the reference test compares values).
if harmonode-sim --ch "$examples/mains.mdx" --type V_Src -o mains.csv >sim.out 2>&1; then
  [ "$(wc -l <mains.csv)" = "$(wc -l <"$examples/mains.csv")" ] ||
    fail "harmonode-sim wrote $(wc -l <mains.csv) lines, the reference has $(wc -l <"$examples/mains.csv")"
  [ "$(head -n 1 mains.csv)" = "$(head -n 1 "$examples/mains.csv")" ] ||
    fail "harmonode-sim wrote the header $(head -n 1 mains.csv)"
else
  fail "harmonode-sim on mains.mdx: $(cat sim.out)"
fi

# harmonode-mdx: check an installed example, where this build has the command.
if harmonode-mdx check --help >/dev/null 2>&1; then
  harmonode-mdx check "$examples/mains.mdx" >mdx.out 2>&1 ||
    fail "harmonode-mdx check mains.mdx: $(cat mdx.out)"
fi

# harmonode-spice: the first installed netlist that binds a Harmonode source.
case " $programs " in *" harmonode-spice "*)
  netlist=$(grep -l '^\*harmonode ' "$examples"/spice/*.cir 2>/dev/null | head -n 1)
  if [ -z "$netlist" ]; then
    fail "no installed netlist binds a Harmonode source"
  elif ! harmonode-spice -o spice.csv "$netlist" >spice.out 2>&1; then
    fail "harmonode-spice $netlist: $(cat spice.out)"
  elif [ "$(wc -l <spice.csv)" -lt 2 ]; then
    fail "harmonode-spice wrote no rows for $netlist"
  fi
  ;;
esac

# The code model in plain ngspice, loaded by the installed example .spiceinit copied into
# the current folder, as the guide does. The mains example peaks above 300 V.
codemodel=$prefix/lib/ngspice/harmonode.cm
if [ -f "$codemodel" ]; then
  spiceinit=$examples/spiceinit
  cp "$spiceinit" .spiceinit
  grep -qx "codemodel $codemodel" .spiceinit || fail "$spiceinit does not load $codemodel"
  grep -qx "set xtrtol=7" .spiceinit || fail "$spiceinit does not set xtrtol=7"
  cat >codemodel.cir <<EOF
Harmonode code model as installed
.model mains harmonode(ch="$examples/mains.mdx" type="V_Src")
A1 %vd(in 0) mains
R1 in 0 1k
.tran 1e-4 20m
.print tran v(in)
.end
EOF
  if ! ngspice -b codemodel.cir >ngspice.out 2>&1; then
    fail "ngspice -b with $codemodel: $(tail -n 20 ngspice.out)"
  elif ! grep -q "Override trtol to 7" ngspice.out; then
    fail "ngspice -b with $spiceinit kept its own trtol: $(grep trtol ngspice.out)"
  elif ! awk '$1 ~ /^[0-9]+$/ && NF >= 3 && ($3 > 300 || $3 < -300) { found = 1 }
              END { exit !found }' ngspice.out; then
    fail "ngspice with $codemodel printed no value of the mains wave: $(tail -n 20 ngspice.out)"
  fi
  # KiCad's subcircuit library as installed names the installed mains example.
  cat >kicad.cir <<EOF
KiCad schematic
.include "$prefix/share/harmonode/kicad/harmonode-sources.lib"
XV1 in 0 mains_source
R1 in 0 1k
.tran 1e-4 20m
.print tran v(in)
.end
EOF
  if ! ngspice -b kicad.cir >kicad.out 2>&1 ||
     ! awk '$1 ~ /^[0-9]+$/ && NF >= 3 && ($3 > 300 || $3 < -300) { found = 1 }
            END { exit !found }' kicad.out; then
    fail "ngspice with the installed harmonode-sources.lib: $(tail -n 20 kicad.out)"
  fi
fi

# The documents refer to each other by relative links: each must reach an installed file.
for document in $(find "$prefix/share/doc/harmonode" -name '*.md'); do
  for target in $(grep -o ']([^)#: ]*)' "$document" | sed 's/^](//; s/)$//'); do
    [ -e "$(dirname "$document")/$target" ] ||
      fail "${document#"$prefix/"} links to $target, which is not installed there"
  done
done

# Every installed man page, the programs' and the code model's; each refers to the others.
pages=""
for program in $programs; do pages="$pages $prefix/share/man/man1/$program.1.gz"; done
pages="$pages $prefix/share/man/man7/harmonode.cm.7.gz"
skipped=""
for page in $pages; do
  [ -f "$page" ] || continue
  if ! command -v man >/dev/null 2>&1; then
    skipped="man not found (install man-db): the installed man pages are not rendered"
    break
  fi
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>man.err || fail "man can not render $page"
  if [ -s man.err ]; then fail "man warns about $page: $(cat man.err)"; fi
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >man.txt 2>&1 || true
  case $page in
    */man1/*) grep -q -- "--version" man.txt || fail "$page does not show the program's options" ;;
    *) grep -q "xtrtol" man.txt || fail "$page does not say how to load the code model" ;;
  esac
  # harmonode-mdx's page carries every command's help, options and all.
  case $page in
    */harmonode-mdx.1.gz)
      for command in check fit from-table convert plot; do
        usage=$("$prefix/bin/harmonode-mdx" "$command" --help 2>/dev/null | head -n 1) || continue
        grep -qF -- "$usage" man.txt || fail "$page does not carry $command's help ($usage)"
      done
      grep -q -- "--fundamental-amplitude" man.txt || fail "$page does not carry from-table's options"
      ;;
  esac
  grep -q "^SEE ALSO" man.txt || fail "$page has no SEE ALSO"
  for other in $pages; do
    name=$(basename "$other" .gz)
    [ "$other" = "$page" ] || [ ! -f "$other" ] || grep -q "${name%.*}(${name##*.})" man.txt ||
      fail "the SEE ALSO of $page does not name ${name%.*}(${name##*.})"
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures running the programs installed under $prefix" >&2
  exit 1
fi
echo "ran from PATH in a folder of their own:$programs"
if [ -n "$skipped" ]; then
  echo "SKIPPED: $skipped"
  if [ "${HARMONODE_REQUIRE_ALL:-0}" = 1 ]; then
    echo "HARMONODE_REQUIRE_ALL=1: a required tool is missing" >&2
    exit 1
  fi
  exit 77
fi
