"""Times numpy reading a waveform CSV with loadtxt and taking its spectrum with rfft, the way
many engineers would start a fit of their own.

Usage: numpy_fit.py FILE HEADER_LINES
Prints one JSON object: the best of three runs in seconds, and the samples read.
"""
import json
import sys
import time

import numpy


def main():
    path, header_lines = sys.argv[1], int(sys.argv[2])
    seconds = []
    samples = 0
    for _ in range(3):
        start = time.perf_counter()
        table = numpy.loadtxt(path, delimiter=",", skiprows=header_lines, usecols=(0, 1))
        spectrum = numpy.fft.rfft(table[:, 1])
        seconds.append(time.perf_counter() - start)
        samples = table.shape[0]
        assert spectrum.shape[0] == samples // 2 + 1
    print(json.dumps({
        "name": "numpy.loadtxt+rfft",
        "samples": samples,
        "real_time_seconds": min(seconds),
        "runs_seconds": seconds,
        "numpy_version": numpy.__version__,
    }))


if __name__ == "__main__":
    main()
