"""Times numpy reading a waveform CSV and taking its spectrum with rfft, the ways many
engineers would start a fit of their own: numpy.loadtxt (the plain way), and the fast
ways numpy and pandas offer.

Usage: numpy_fit.py FILE HEADER_LINES
Prints one JSON object: for each way that could read the file, the best of three runs in
seconds; the samples read.

The fast ways:
- numpy.fromfile with a separator reads one separator only: the lines of a CSV file
  ("t,v" and a newline) stop it after the first line. It is tried, and when it does not
  read every number, numpy.fromstring (the same C parser) reads the text with its newlines
  turned into commas.
- pandas.read_csv with its C engine, where Debian's python3-pandas is installed.
"""
import json
import sys
import time
import warnings

import numpy


def loadtxt(path, header_lines):
    return numpy.loadtxt(path, delimiter=",", skiprows=header_lines, usecols=(0, 1))[:, 1]


def skip_lines(file, header_lines):
    for _ in range(header_lines):
        file.readline()


def fromfile(path, header_lines):
    with open(path, "rb") as file:
        skip_lines(file, header_lines)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            numbers = numpy.fromfile(file, sep=",")
    return numbers[1::2]


def fromstring(path, header_lines):
    with open(path, "rb") as file:
        skip_lines(file, header_lines)
        text = file.read().replace(b"\n", b",")
    return numpy.fromstring(text, sep=",")[1::2]


def read_csv(path, header_lines):
    import pandas
    frame = pandas.read_csv(path, skiprows=header_lines, header=None, usecols=(0, 1),
                            engine="c", dtype=numpy.float64)
    return frame[1].to_numpy()


def best_of_three(read, path, header_lines):
    seconds = []
    values = None
    for _ in range(3):
        start = time.perf_counter()
        values = read(path, header_lines)
        spectrum = numpy.fft.rfft(values)
        seconds.append(time.perf_counter() - start)
        assert spectrum.shape[0] == values.shape[0] // 2 + 1
    return values, {"real_time_seconds": min(seconds), "runs_seconds": seconds}


def main():
    path, header_lines = sys.argv[1], int(sys.argv[2])
    values, plain = best_of_three(loadtxt, path, header_lines)
    samples = values.shape[0]
    ways = {"numpy.loadtxt+rfft": plain}
    fast = fromfile(path, header_lines)
    if fast.shape[0] == samples:
        ways["numpy.fromfile+rfft"] = best_of_three(fromfile, path, header_lines)[1]
    else:
        ways["numpy.fromfile+rfft"] = {"error": f"read {fast.shape[0]} of {samples} samples"}
        ways["numpy.fromstring+rfft"] = best_of_three(fromstring, path, header_lines)[1]
    try:
        import pandas
        ways["pandas.read_csv+rfft"] = best_of_three(read_csv, path, header_lines)[1]
        ways["pandas.read_csv+rfft"]["pandas_version"] = pandas.__version__
    except ImportError:
        ways["pandas.read_csv+rfft"] = {"error": "Debian's python3-pandas is not installed"}
    print(json.dumps({
        "file": path,
        "samples": samples,
        "ways": ways,
        "numpy_version": numpy.__version__,
    }))


if __name__ == "__main__":
    main()
