"""Prints the benchmark comparisons of one run: each ratio against its goal, the loader's
peak extra memory, and the time per row of every benchmark for linearity.

Times are real times, the fastest of a benchmark's repetitions.

Usage: report.py RESULTS.json [--numpy NUMPY.json] [--numpy-fit NUMPY-FIT.json ...] [--spice SPICE.txt]
(--numpy-fit once for each waveform file bench/numpy_fit.py timed)
The comparisons are also written back into RESULTS.json under "harmonode_comparisons".
"""
import argparse
import json
import math
import re

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
NAME = re.compile(r"^(BM_\w+)/(\d+)(?:/.*)?$")

# (numerator, denominator, goal operator, goal value)
RATIOS = [
    ("BM_TimeStep/1000", "BM_SineSum/1000", "<=", "1.10"),
    ("BM_LoadTextNaive/1000000", "BM_LoadText/1000000", ">=", "3"),
    ("numpy.loadtxt/1000000", "BM_LoadText/1000000", ">=", "10"),
    ("BM_LoadBinary8/1000000", "BM_ReadWholeFile/1000000", "<=", "2"),
    ("BM_CheckBinary8/50000000", "BM_CheckLoadBinary8/50000000", "<=", "2"),
    ("BM_CheckBinary8TimeStep/50000000", "BM_CheckLoadBinary8/50000000", "<=", "2"),
]
# Cost grows as N**exponent between two row counts; above this it is not called linear
# (1.10 over a tenfold step lets the time per row rise by 26%, for caches and page faults).
LINEAR_EXPONENT = 1.10
# Memory beyond the table that counts as a bounded buffer: at 1,000,000 rows no more than
# at 1,000 rows plus this (allocator rounding of three large arrays).
BOUNDED_SLACK_BYTES = 64 * 1024
# The checker's resident memory at its peak, whatever the row count: a fixed bound (the
# 50,000,000-row table it checks is 1.2 GB).
CHECK_BOUND_BYTES = 64 * 1024 * 1024


def read_benchmarks(results):
    """name without suffixes -> {real_ns, counters}: the fastest of the run's repetitions.
    Other work on a shared machine only ever slows a benchmark down, so the fastest
    repetition is the one closest to the code's own cost (bench/run also interleaves the
    repetitions at random, so that a busy spell falls on all benchmarks alike); errors are
    kept as {error}."""
    repetitions = {}
    for run in results.get("benchmarks", []):
        if run.get("run_type", "iteration") != "iteration":
            continue
        match = NAME.match(run["name"])
        if not match:
            continue
        key = f"{match.group(1)}/{match.group(2)}"
        if run.get("error_occurred"):
            repetitions[key] = {"error": run.get("error_message", "error")}
            continue
        entry = repetitions.setdefault(key, {"times": [], "counters": run})
        if "error" not in entry:
            entry["times"].append(run["real_time"] * TO_NS[run.get("time_unit", "ns")])
    runs = {}
    for key, entry in repetitions.items():
        if "error" in entry:
            runs[key] = entry
        else:
            runs[key] = {"real_ns": min(entry["times"]), "counters": entry["counters"],
                         "repetitions": len(entry["times"])}
    return runs


# The fit's benchmark of each waveform file (bench/BenchWaveform.cpp names them), and the
# goals against numpy: loadtxt+rfft at least this many times the fit's time, the fastest
# way numpy or pandas has to read the file (then rfft) at least FIT_FAST_GOAL times.
FIT_SHAPES = (("waveform_part_", "BM_FitPartPeriods", "49.873 Hz, no whole periods (Hann sums)"),
              ("waveform_spice_", "BM_FitNonUniform", "non-uniform, 50 Hz (cubic spline)"),
              ("waveform_", "BM_Fit", "whole periods on the sample grid (one FFT)"))
FIT_PLAIN_GOAL = "5"
FIT_FAST_GOAL = "2"
FAST_WAYS = ("numpy.fromfile+rfft", "numpy.fromstring+rfft", "pandas.read_csv+rfft")


def fit_benchmark(path):
    """The benchmark name and the shape's words for a waveform file's path."""
    name = path.rsplit("/", 1)[-1]
    for prefix, benchmark, words in FIT_SHAPES:
        if name.startswith(prefix) and name[len(prefix):-4].isdigit():
            return benchmark, words
    return None, None


def fit_lines(runs, numpy_fits, comparisons):
    """Each waveform file's fit against numpy's plain way and its fastest way."""
    lines = []
    for numpy_fit in numpy_fits:
        benchmark, words = fit_benchmark(numpy_fit["file"])
        if benchmark is None:
            continue
        key = f"{benchmark}/{numpy_fit['samples']}"
        fit = runs.get(key)
        ways = numpy_fit["ways"]
        timed = {way: ways[way]["real_time_seconds"] * 1e9 for way in ways
                 if "real_time_seconds" in ways[way]}
        fast = [way for way in FAST_WAYS if way in timed]
        fastest = min(fast, key=lambda way: timed[way]) if fast else None
        for way, operator, goal in (("numpy.loadtxt+rfft", ">=", FIT_PLAIN_GOAL),
                                    (fastest, ">=", FIT_FAST_GOAL)):
            label = f"{way or 'fast numpy'} / {key}"
            comparison = {"comparison": label, "shape": words, "goal": f"{operator} {goal}"}
            if not fit or "error" in fit or way not in timed:
                why = (fit or {}).get("error", "not run") if not fit or "error" in fit \
                    else "not timed"
                lines.append(f"{label:<52} {'-':>8}   goal {operator} {goal}   NOT MEASURED ({why})")
                comparisons.append({**comparison, "met": None})
                continue
            value = timed[way] / fit["real_ns"]
            ok = met(value, operator, goal)
            lines.append(f"{label:<52} {value:8.3f}   goal {operator} {goal}   "
                         f"{'met' if ok else 'MISSED'}   {words}")
            comparisons.append({**comparison, "ratio": value, "met": ok,
                                "fit_ms": fit["real_ns"] / 1e6, "numpy_ms": timed[way] / 1e6})
        others = ", ".join(f"{way} {timed[way] / 1e6:.0f} ms" for way in timed)
        lines.append(f"{'':<52} {'':>8}   ({key} {fit['real_ns'] / 1e6:.1f} ms; {others})"
                     if fit and "error" not in fit else f"{'':<52} {'':>8}   ({others})")
    return lines


def met(value, operator, goal):
    return value <= float(goal) if operator == "<=" else value >= float(goal)


def ratio_lines(runs, comparisons):
    lines = []
    for numerator, denominator, operator, goal in RATIOS:
        label = f"{numerator} / {denominator}"
        top, bottom = runs.get(numerator), runs.get(denominator)
        missing = [n for n, r in ((numerator, top), (denominator, bottom)) if not r or "error" in r]
        if missing:
            why = "; ".join(f"{n}: {(runs.get(n) or {}).get('error', 'not run')}" for n in missing)
            lines.append(f"{label:<52} {'-':>8}   goal {operator} {goal}   NOT MEASURED ({why})")
            comparisons.append({"comparison": label, "goal": f"{operator} {goal}", "met": None})
            continue
        value = top["real_ns"] / bottom["real_ns"]
        ok = met(value, operator, goal)
        lines.append(f"{label:<52} {value:8.3f}   goal {operator} {goal}   {'met' if ok else 'MISSED'}")
        comparisons.append({"comparison": label, "ratio": value, "goal": f"{operator} {goal}", "met": ok})
    return lines


def memory_lines(runs, comparisons):
    def peak(rows):
        run = runs.get(f"BM_LoadText/{rows}")
        if not run or "error" in run or "peak_extra_bytes" not in run["counters"]:
            return None
        return run["counters"]["peak_extra_bytes"]

    large, small = peak(1000000), peak(1000)
    label = "peak_extra_bytes of BM_LoadText/1000000"
    if large is None or large < 0:
        comparisons.append({"comparison": label, "met": None})
        return [f"{label:<52} {'-':>8}   goal: bounded   NOT MEASURED"]
    ok = small is not None and large <= small + BOUNDED_SLACK_BYTES
    comparisons.append({"comparison": label, "bytes": large, "bytes_at_1000_rows": small,
                        "goal": "bounded: not above the 1000-row figure + 64 KiB", "met": ok})
    return [f"{label:<52} {large:8.0f}   goal: bounded (1000 rows: {small:.0f} B, table "
            f"24000000 B)   {'met' if ok else 'MISSED'}"]


def check_memory_lines(runs, comparisons):
    label = "peak_resident_bytes of BM_CheckBinary8/50000000"
    run = runs.get("BM_CheckBinary8/50000000")
    load = runs.get("BM_CheckLoadBinary8/50000000")
    peak = None if not run or "error" in run else run["counters"].get("peak_resident_bytes")
    if peak is None or peak < 0:
        comparisons.append({"comparison": label, "met": None})
        return [f"{label:<52} {'-':>8}   goal: bounded   NOT MEASURED"]
    loaded = None if not load or "error" in load else load["counters"].get("peak_resident_bytes")
    ok = peak <= CHECK_BOUND_BYTES
    comparisons.append({"comparison": label, "bytes": peak, "load_bytes": loaded,
                        "goal": f"bounded: at most {CHECK_BOUND_BYTES} B", "met": ok})
    shown = "-" if loaded is None else f"{loaded:.0f} B"
    return [f"{label:<52} {peak:8.0f}   goal: at most {CHECK_BOUND_BYTES} B (the library's "
            f"load: {shown})   {'met' if ok else 'MISSED'}"]


def floor_lines(runs):
    """What the loaders cannot avoid: the fresh memory of their table (informative)."""
    def real(name):
        run = runs.get(name)
        return None if not run or "error" in run else run["real_ns"]

    table, read = real("BM_FreshTable/1000000"), real("BM_ReadWholeFile/1000000")
    binary, text = real("BM_LoadBinary8/1000000"), real("BM_LoadText/1000000")
    if table is None or read is None:
        return []
    lines = [f"{'BM_FreshTable/1000000 / BM_ReadWholeFile/1000000':<52} {table / read:8.3f}"
             "   the new table's memory alone, against the I/O floor"]
    if binary is not None:
        lines.append(f"{'(BM_LoadBinary8 - BM_FreshTable) / BM_ReadWholeFile':<52} "
                     f"{(binary - table) / read:8.3f}   at 1000000 rows: the reader beyond its table")
    if text is not None:
        lines.append(f"{'BM_FreshTable/1000000 / BM_LoadText/1000000':<52} {table / text:8.3f}"
                     "   share of the text load spent on the table's memory")
    return lines


def linearity_lines(runs, comparisons):
    families = {}
    for key, run in runs.items():
        name, rows = key.split("/")
        if name.startswith("BM_") and "error" not in run:
            families.setdefault(name, []).append((int(rows), run["real_ns"]))
    lines = []
    for name in sorted(families):
        points = sorted(families[name])
        per_row = [(rows, ns / rows) for rows, ns in points]
        exponents = [math.log(b[1] / a[1]) / math.log(b[0] / a[0])
                     for a, b in zip(points, points[1:])]
        ok = all(exponent <= LINEAR_EXPONENT for exponent in exponents)
        text = ", ".join(f"{rows}: {ns:.3g} ns" for rows, ns in per_row)
        growth = ", ".join(f"{e:.2f}" for e in exponents)
        lines.append(f"{name:<18} per row {text}   growth exponents {growth}   "
                     f"{'linear' if ok else 'NOT LINEAR'}")
        comparisons.append({"comparison": f"{name} time per row", "per_row_ns": dict(per_row),
                            "growth_exponents": exponents, "met": ok})
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("results")
    parser.add_argument("--numpy")
    parser.add_argument("--numpy-fit", action="append", default=[])
    parser.add_argument("--spice")
    arguments = parser.parse_args()

    with open(arguments.results) as file:
        results = json.load(file)
    runs = read_benchmarks(results)
    if arguments.numpy:
        with open(arguments.numpy) as file:
            numpy_run = json.load(file)
        runs["numpy.loadtxt/1000000"] = {"real_ns": numpy_run["real_time_seconds"] * 1e9}
        results["harmonode_numpy"] = numpy_run
    else:
        runs["numpy.loadtxt/1000000"] = {"error": "Debian's python3-numpy is not installed"}
    numpy_fits = []
    for path in arguments.numpy_fit:
        with open(path) as file:
            numpy_fits.append(json.load(file))
    results["harmonode_numpy_fit"] = numpy_fits

    comparisons = []
    print("== ratios (real time) against their goals")
    for line in (ratio_lines(runs, comparisons) + memory_lines(runs, comparisons) +
                 check_memory_lines(runs, comparisons)):
        print(line)
    print("== harmonode-mdx fit against numpy and pandas (real time)")
    if not numpy_fits:
        print("not measured: Debian's python3-numpy is not installed")
    for line in fit_lines(runs, numpy_fits, comparisons):
        print(line)
    floors = floor_lines(runs)
    if floors:
        print("== what every load pays for its new table (informative, no goal)")
        for line in floors:
            print(line)
    print("== time per row (linearity)")
    for line in linearity_lines(runs, comparisons):
        print(line)
    if any(c.get("met") is False for c in comparisons):
        print("(docs/performance.md says what stands in the way of each missed goal)")
    if arguments.spice:
        with open(arguments.spice) as file:
            spice_lines = [line.rstrip("\n") for line in file if line.strip()]
        print("== ngspice bridge (bench/spice/run)")
        for line in spice_lines:
            print(line)
        results["harmonode_spice"] = spice_lines

    results["harmonode_comparisons"] = comparisons
    with open(arguments.results, "w") as file:
        json.dump(results, file, indent=2)
        file.write("\n")


if __name__ == "__main__":
    main()
