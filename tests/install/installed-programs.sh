#!/bin/sh
# Installs the build into a private prefix and runs every installed program from another
# folder on an installed example, with neither --lib nor an environment variable: each finds
# the library from its own folder. Checks that the installed binaries carry no search path,
# that the man pages render without a warning and, when the code model is built, that plain
# `ngspice -b` runs an installed example through it.
# Usage: installed-programs.sh BUILD_DIR VERSION MAN_PAGES(ON|OFF) CODEMODEL(1|0)
set -eu
build=$(cd "$1" && pwd)
version=$2
man_pages=$3
codemodel=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
examples=$prefix/share/harmonode/examples
elsewhere=$work/elsewhere
mkdir -p "$elsewhere" "$work/home"
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAILED: cmake --install $build --prefix $prefix" >&2
  exit 1
fi

programs="harmonode-sim harmonode-mdx"
if [ -x "$build/bin/harmonode-spice" ]; then programs="$programs harmonode-spice"; fi

# The layout a user and a host simulator rely on.
for file in lib/harmonode/libharmonode.so include/harmonode/VantorixUser.h \
  share/harmonode/examples/mains.mdx share/doc/harmonode/README.md \
  share/doc/harmonode/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
[ "$codemodel" = 0 ] || [ -f "$prefix/lib/ngspice/harmonode.cm" ] ||
  fail "lib/ngspice/harmonode.cm is not installed"

# No build-tree search path in anything installed (the programs load the library by path).
for binary in "$prefix"/bin/* "$prefix"/lib/harmonode/* "$prefix"/lib/ngspice/*; do
  [ -f "$binary" ] || continue
  if readelf -d "$binary" 2>/dev/null | grep -E 'RPATH|RUNPATH'; then
    fail "$binary carries a search path"
  fi
done

cd "$elsewhere"
export HOME="$work/home"

for program in $programs; do
  printed=$("$prefix/bin/$program" --version) || fail "$program --version failed"
  [ "$printed" = "$program $version" ] ||
    fail "$program --version printed \"$printed\", not \"$program $version\""
done

# harmonode-sim: the same CSV as the build tree's program given its library explicitly.
if "$prefix/bin/harmonode-sim" --ch "$examples/mains.mdx" --type V_Src >installed.csv 2>sim.err; then
  "$build/bin/harmonode-sim" --lib "$build/bin/libharmonode.so" --ch "$examples/mains.mdx" \
    --type V_Src >built.csv
  cmp -s installed.csv built.csv || fail "the installed harmonode-sim printed another CSV"
else
  fail "the installed harmonode-sim failed: $(cat sim.err)"
fi

# harmonode-mdx: check an installed example, where this build has the command.
if "$prefix/bin/harmonode-mdx" check --help >/dev/null 2>&1; then
  "$prefix/bin/harmonode-mdx" check "$examples/mains.mdx" >mdx.out 2>&1 ||
    fail "the installed harmonode-mdx check failed: $(cat mdx.out)"
fi

# harmonode-spice: the first installed netlist that binds a Harmonode source.
case " $programs " in *" harmonode-spice "*)
  netlist=$(grep -l '^\*harmonode ' "$examples"/spice/*.cir 2>/dev/null | head -n 1)
  if [ -z "$netlist" ]; then
    fail "no installed netlist binds a Harmonode source"
  elif ! "$prefix/bin/harmonode-spice" -o spice.csv "$netlist" >spice.out 2>&1; then
    fail "the installed harmonode-spice failed on $netlist: $(cat spice.out)"
  elif [ "$(wc -l <spice.csv)" -lt 2 ]; then
    fail "the installed harmonode-spice wrote no rows for $netlist"
  fi
  ;;
esac

# The code model in plain ngspice, loaded by a .spiceinit in the current folder; it finds
# the installed library from its own folder. The mains example peaks above 300 V.
if [ "$codemodel" = 1 ]; then
  echo "codemodel $prefix/lib/ngspice/harmonode.cm" >.spiceinit
  cat >codemodel.cir <<EOF
Harmonode code model installed under a prefix
.model mains harmonode(ch="$examples/mains.mdx" type="V_Src")
A1 %vd(in 0) mains
R1 in 0 1k
.tran 1e-4 20m
.print tran v(in)
.end
EOF
  if ! ngspice -b codemodel.cir >ngspice.out 2>&1; then
    fail "ngspice -b with the installed code model failed: $(tail -n 20 ngspice.out)"
  elif ! awk '$1 ~ /^[0-9]+$/ && NF >= 3 && ($3 > 300 || $3 < -300) { found = 1 } END { exit !found }' ngspice.out; then
    fail "ngspice with the installed code model printed no value of the mains wave: $(tail -n 20 ngspice.out)"
  fi
fi

# Man pages: present for every installed program, and rendered by man without a warning
# (as lintian renders them).
if [ "$man_pages" = ON ]; then
  for program in $programs; do
    page=$prefix/share/man/man1/$program.1.gz
    if [ ! -f "$page" ]; then
      fail "share/man/man1/$program.1.gz is not installed"
      continue
    fi
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
      >/dev/null 2>man.err || fail "man can not render $page"
    if [ -s man.err ]; then fail "man warns about $program.1: $(cat man.err)"; fi
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null >man.txt
    grep -q -- "--version" man.txt || fail "the man page of $program does not show its options"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures; the prefix was $prefix (removed)" >&2
  exit 1
fi
echo "installed into a private prefix: $programs ran from another folder"
