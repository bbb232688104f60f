"""Times numpy.loadtxt on a text MDX file, the way many engineers would read one.

Usage: numpy_loadtxt.py FILE HEADER_LINES
Prints one JSON object: the best of three runs in seconds, and the rows read.
"""
import json
import sys
import time

import numpy


def main():
    path, header_lines = sys.argv[1], int(sys.argv[2])
    seconds = []
    rows = 0
    for _ in range(3):
        start = time.perf_counter()
        table = numpy.loadtxt(path, delimiter=";", skiprows=header_lines, usecols=(0, 1, 2))
        seconds.append(time.perf_counter() - start)
        rows = table.shape[0]
    print(json.dumps({
        "name": "numpy.loadtxt",
        "rows": rows,
        "real_time_seconds": min(seconds),
        "runs_seconds": seconds,
        "numpy_version": numpy.__version__,
    }))


if __name__ == "__main__":
    main()
