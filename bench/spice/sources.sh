#!/bin/sh
# Plain `ngspice -b` runs of one waveform given six ways, at 1, 10, 50, 200 and 1000 rows,
# on a resistor and on a bridge rectifier with a smoothing capacitor (the netlists:
# harmonode-bench-spice write): harmonode.cm loaded by the package's example .spiceinit
# (set xtrtol=7), harmonode.cm with a .spiceinit that only loads it (ngspice's trtol 1 for
# A-devices), SIN sources in series, one B-source, PWL and XSPICE filesource sampled to
# 1e-6 of the peak with the fewest samples that meet it (each interval as long as
# h = sqrt(8 tol / max|e''|) over it allows, checked on a finer grid), and filesource
# reading the same waveform at the longest fixed step that meets it (an export at a fixed
# sample rate with the same accuracy). Everything else at ngspice's defaults. For each: ngspice's own analysis time
# (its `rusage` figure, `.options acct`), the whole process (wall time), both the fastest
# of REPEATS runs (of three times as many for runs under 0.1 s), the accepted and rejected
# time points, and the largest error of the source's voltage at the accepted points
# against the exact series (summed in long double, itself held against mpmath at 50
# digits by exact_check.py), over its peak.
# Prints a Markdown table and the goals: harmonode.cm (xtrtol=7) ahead of SIN, B-source and
# PWL from 10 rows, within 1.1 times SIN at 1 row, ahead of fixed-step filesource in the
# whole process at every size (and, for comparison, the same ratio to adaptive filesource).
# Usage: sources.sh HARMONODE_BENCH_SPICE CODE_MODEL REPEATS [RESULTS]
#   RESULTS: a file that keeps the measurements, one run a line (rows, load, source, whole
#   process, analysis, accepted, rejected, error), for the table to be made again.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
netlists=$1
code_model=$2
repeats=$3

work=$(sh "$here/lower-case-folder.sh" harmonode-sources)
trap 'rm -rf "$work"' EXIT
sed "s|@HARMONODE_CODE_MODEL@|$code_model|" "$here/../../packaging/spiceinit.in" >"$work/xtrtol"
echo "codemodel $code_model" >"$work/trtol1"

results=${4:-$work/results.txt}
: >"$results"
for rows in 1 10 50 200 1000; do
  folder=$work/rows-$rows
  mkdir -p "$folder"
  echo "$rows $("$netlists" write "$folder" "$rows")" >>"$work/samples.txt"
  for load in resistor bridge; do
    for source in codemodel codemodel-trtol1 sines bsource pwl filesource filesource-uniform; do
      if [ "$source" = codemodel-trtol1 ]; then init=trtol1; else init=xtrtol; fi
      cp "$work/$init" "$folder/.spiceinit"
      netlist=$load-${source%-trtol1}.cir
      best_wall=""
      best_analysis=""
      i=0
      runs=$repeats
      while [ "$i" -lt "$runs" ]; do
        start=$(date +%s.%N)
        status=0
        (cd "$folder" && HOME="$folder" ngspice -b -r run.raw "$netlist" >run.out 2>&1) || status=$?
        stop=$(date +%s.%N)
        analysis=$(sed -n 's/^Total analysis time (seconds) = *//p' "$folder/run.out")
        best_wall=$(awk -v a="$start" -v b="$stop" -v best="$best_wall" \
          'BEGIN { t = b - a; if (best == "" || t < best) best = t; printf "%.4f", best }')
        best_analysis=$(awk -v t="${analysis:-0}" -v best="$best_analysis" \
          'BEGIN { if (best == "" || t < best) best = t; printf "%.3f", best }')
        i=$((i + 1))
        # A run of a few tens of milliseconds is mostly ngspice starting, whose time varies
        # by as much as the sources differ: such runs are repeated three times as often.
        if [ "$i" = 1 ] && awk -v t="$best_wall" 'BEGIN { exit !(t < 0.1) }'; then
          runs=$((repeats * 3))
        fi
      done
      accepted=$(sed -n 's/^Accepted timepoints = *//p' "$folder/run.out")
      rejected=$(sed -n 's/^Rejected timepoints = *//p' "$folder/run.out")
      if [ "$status" = 0 ] && grep -q "^No. Points:" "$folder/run.raw" 2>/dev/null; then
        error=$("$netlists" error "$folder" "$folder/run.raw" | awk '{ print $2 }')
      else
        error="failed: $(grep -m 1 -o 'Timestep too small; time = [0-9.e-]*' "$folder/run.out" || echo "status $status")"
      fi
      echo "$rows $load $source $best_wall $best_analysis ${accepted:-0} ${rejected:-0} $error" >>"$results"
    done
  done
done

echo "| rows | adaptive file (PWL, filesource) | fixed-step file |"
echo "|---:|---:|---:|"
awk '{ printf "| %d | %d samples | %d samples |\n", $1, $2, $3 }' "$work/samples.txt"
echo
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
for rows in 1 1000; do
  "$python" "$here/exact_check.py" "$netlists" "$work/rows-$rows" || echo "exact_check.py: not run (Debian's python3-mpmath)"
done
echo

awk '
function label(source) {
  if (source == "codemodel") return "harmonode.cm, xtrtol=7"
  if (source == "codemodel-trtol1") return "harmonode.cm, trtol 1"
  if (source == "sines") return "SIN sources in series"
  if (source == "bsource") return "one B-source"
  if (source == "pwl") return "PWL, 1e-6"
  if (source == "filesource") return "filesource, 1e-6"
  return "filesource, fixed step, 1e-6"
}
{
  key = $1 " " $2 " " $3
  wall[key] = $4; analysis[key] = $5; failed[key] = ($8 == "failed:")
  error = $8; for (i = 9; i <= NF; i++) error = error " " $i
  line[NR] = sprintf("| %d | %s | %s | %.3f s | %.3f s | %d + %d | %s |", $1, $2, label($3), $4, $5, $6, $7, error)
}
END {
  print "| rows | load | source | whole process | analysis | points (accepted + rejected) | error / peak |"
  print "|---:|---|---|---:|---:|---:|---:|"
  for (i = 1; i <= NR; i++) print line[i]
  print ""
  split("1 10 50 200 1000", sizes, " ")
  split("resistor bridge", loads, " ")
  for (l = 1; l <= 2; l++) for (s = 1; s <= 5; s++) {
    rows = sizes[s]; load = loads[l]; h = rows " " load " codemodel"
    if (rows == 1) {
      r = wall[h] / wall[rows " " load " sines"]
      printf "%s, %d row: harmonode.cm / SIN %.2f (goal <= 1.1: %s)\n", load, rows, r, (r <= 1.1 ? "met" : "missed")
    } else {
      split("sines bsource pwl", others, " ")
      for (o = 1; o <= 3; o++) {
        other = rows " " load " " others[o]
        if (failed[other]) { printf "%s, %d rows: %s failed\n", load, rows, label(others[o]); continue }
        r = wall[other] / wall[h]
        printf "%s, %d rows: %s / harmonode.cm %.2f (goal > 1: %s)\n", load, rows, label(others[o]), r, (r > 1 ? "met" : "missed")
      }
    }
    u = rows " " load " filesource-uniform"
    r = wall[u] / wall[h]
    printf "%s, %d %s: fixed-step filesource / harmonode.cm, whole process %.2f (goal > 1: %s), analysis %.2f\n", load, rows, rows == 1 ? "row" : "rows", r, (r > 1 ? "met" : "missed"), analysis[u] / (analysis[h] > 0 ? analysis[h] : 0.001)
    f = rows " " load " filesource"
    printf "%s, %d %s: adaptive filesource / harmonode.cm, whole process %.2f, analysis %.2f\n", load, rows, rows == 1 ? "row" : "rows", wall[f] / wall[h], analysis[f] / (analysis[h] > 0 ? analysis[h] : 0.001)
  }
}' "$results"
