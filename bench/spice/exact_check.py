"""Holds the benchmark's reference series (long double, harmonode-bench-spice exact)
against the same series summed by mpmath at 50 significant digits, the table's doubles
taken exactly: the reference must lie far inside the errors it measures (1e-15 of the
peak and more).

Usage: exact_check.py HARMONODE_BENCH_SPICE DIR
  DIR holds series.mdx (harmonode-bench-spice write DIR ROWS). Prints the largest
  difference over 200 times in the run, over the series' largest amplitude sum.
"""
import random
import subprocess
import sys

import mpmath

mpmath.mp.dps = 50


def main():
    program, folder = sys.argv[1], sys.argv[2]
    rows = []
    with open(f"{folder}/series.mdx") as mdx:
        for line in mdx:
            fields = line.strip().rstrip(";").split(";")
            if len(fields) == 3 and ":=" not in line:
                rows.append(tuple(mpmath.mpf(float(field)) for field in fields))
    times = [random.Random(28).uniform(0.0, 0.1) for _ in range(200)]
    reference = subprocess.run([program, "exact", folder], capture_output=True, text=True, check=True,
                               input="".join(f"{time!r}\n" for time in times)).stdout.split("\n")
    scale = sum(abs(amplitude) for _, amplitude, _ in rows)
    largest = mpmath.mpf(0)
    for line in reference:
        if not line:
            continue
        time, value = line.split()
        t = mpmath.mpf(float(time))
        exact = sum(a * mpmath.sin(2 * mpmath.pi * f * t + p) for f, a, p in rows)
        largest = max(largest, abs(mpmath.mpf(value) - exact))
    print(f"{len(rows)} rows: long double reference within {float(largest / scale):.2e} of mpmath")


if __name__ == "__main__":
    main()
