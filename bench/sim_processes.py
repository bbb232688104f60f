"""harmonode-sim on a large binary MDX file, timed as a user times it: whole processes, the
runs alternated, the median of REPEATS, each process's peak resident memory (GNU time).

Usage: sim_processes.py HARMONODE_SIM LIBRARY DATA_DIR [--rows 50000000] [--repeats 3]
                        [--compare OTHER_HARMONODE_SIM] [--json RESULTS.json]

Writes DATA_DIR/sim-ROWS.mdx once (8-byte binary values, row k: 0.001 k Hz, 1/(k+1),
0.1 k rad; 24 bytes a row) and runs: `cat` of the file (the floor: the file from the page
cache); harmonode-sim to the first time point (`--tstop 0`), with the check before the
load and with --no-check; `harmonode-sim --dump` (the table's archive record printed).
Prints a Markdown table: times against cat's, peaks against the table's 24 bytes a row.
"""
import argparse
import json
import os
import statistics

import numpy

from fit_processes import run

HEADER = b"TYP:=8\nDIM:=3\nLEN:=%d\nEND:=\n"


def write_mdx(path, rows):
    partial = path + ".part"
    with open(partial, "wb") as file:
        file.write(HEADER % rows)
        chunk = 5_000_000
        for start in range(0, rows, chunk):
            k = numpy.arange(start, min(rows, start + chunk), dtype=numpy.float64)
            table = numpy.empty((k.shape[0], 3), dtype="<f8")
            table[:, 0] = 0.001 * k
            table[:, 1] = 1.0 / (k + 1.0)
            table[:, 2] = 0.1 * k
            file.write(table.tobytes())
    os.replace(partial, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("harmonode_sim")
    parser.add_argument("library")
    parser.add_argument("data")
    parser.add_argument("--rows", type=int, default=50_000_000)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--compare", metavar="OTHER_HARMONODE_SIM")
    parser.add_argument("--json")
    args = parser.parse_args()
    os.makedirs(args.data, exist_ok=True)
    path = os.path.join(args.data, f"sim-{args.rows}.mdx")
    if not os.path.exists(path):
        print(f"== writing {path}", flush=True)
        write_mdx(path, args.rows)
    out = os.path.join(args.data, "sim-out.csv")
    dump = os.path.join(args.data, "sim-dump.txt")

    def sim(program, *options):
        return [program, "--lib", args.library, "--ch", path, "--type", "V_Src", *options]

    programs = {"": args.harmonode_sim}
    if args.compare:
        programs[" (other build)"] = args.compare
    ways = {"cat": ["cat", path]}
    for label, program in programs.items():
        ways[f"first time point{label}"] = sim(program, "--tstop", "0", "-o", out)
        ways[f"first time point, --no-check{label}"] = sim(program, "--tstop", "0", "--no-check",
                                                           "-o", out)
        ways[f"--dump{label}"] = sim(program, "--dump", "--no-check")
    runs = {name: [] for name in ways}
    print("load average before:", os.getloadavg(), flush=True)
    for _ in range(args.repeats):
        for name, command in ways.items():
            # --dump's text goes to a file, as a user would keep it; the rest to /dev/null.
            runs[name].append(run(["sh", "-c", 'exec "$@" >' + dump, "sh", *command])
                              if name.startswith("--dump") else run(command))
    print("load average after:", os.getloadavg())
    table_bytes = 24 * args.rows
    cat_seconds = statistics.median(s for s, _ in runs["cat"])
    print()
    print(f"| {args.rows:,} rows ({table_bytes / 1e9:.2f} GB table) | time | ÷ cat | peak"
          " | ÷ table |")
    print("|---|---:|---:|---:|---:|")
    for name in ways:
        seconds = statistics.median(s for s, _ in runs[name])
        peak = statistics.median(m for _, m in runs[name])
        print(f"| {name} | {seconds:.3f} s | {seconds / cat_seconds:.1f} | {peak / 1e6:.0f} MB |"
              f" {peak / table_bytes:.2f} |")
    if args.json:
        with open(args.json, "w") as file:
            json.dump({"rows": args.rows, "runs": runs}, file, indent=1)


if __name__ == "__main__":
    main()
