"""harmonode-mdx fit against numpy and pandas, timed as a user times them: whole processes
on files written as instruments write them, the runs of every program alternated, the
median of REPEATS runs, and each process's peak resident memory (its own getrusage).

Usage: fit_processes.py HARMONODE_MDX DATA_DIR [--repeats 5] [--sizes 1000000,10000000]
                        [--formats e7,g10] [--shapes whole,part,jitter] [--no-wav]
                        [--compare OTHER_HARMONODE_MDX] [--json RESULTS.json]

Writes into DATA_DIR (kept between runs: a file already there is used as it is):
- CSV files with a header line, `time,CH1`, of a 50 Hz wave with DC and odd harmonics
  over 1 s, in three shapes: whole periods (50 Hz on a uniform grid), not whole periods
  (49.873 Hz on the same grid), jittered (50 Hz, each time stamp moved by up to 0.3 of a
  step either way); each in two number formats, `%.7e,%.7e` and `%.10g,%.8g`;
- a 16-bit stereo WAV file of 10 minutes at 48 kHz (mains and its harmonics, the right
  channel a quarter period behind the left).
Runs (each under GNU time, for its peak memory) `harmonode-mdx fit FILE -o OUT` (the WAV file with --all-columns), numpy.loadtxt +
rfft and pandas.read_csv + rfft of each CSV file, numpy.fromfile + rfft of both WAV
channels (bench/user_way.py). numpy and pandas run with OPENBLAS_CORETYPE and
OPENBLAS_L2_SIZE unset (the machine's notes: set, they slow a current numpy).
Prints a Markdown table and writes every run's figures to RESULTS.json.
"""
import argparse
import json
import math
import os
import random
import statistics
import struct
import subprocess
import sys
import time

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
DURATION = 1.0
FORMATS = {"e7": "%.7e,%.7e\n", "g10": "%.10g,%.8g\n"}
SHAPES = {
    "whole": "whole periods, 50 Hz",
    "part": "not whole periods, 49.873 Hz",
    "jitter": "jittered by ±0.3 of a step",
}
WAV_RATE = 48000
WAV_SECONDS = 600


def wave(time_axis, f0, delay=0.0):
    value = numpy.full(time_axis.shape, 2.0)
    for h in range(1, 16, 2):
        value += 325.0 / (h * h) * numpy.sin(2 * math.pi * f0 * h * (time_axis - delay) + 0.1 * h)
    return value


def write_csv(path, shape, samples, number_format):
    step = DURATION / samples
    f0 = 49.873 if shape == "part" else 50.0
    generator = numpy.random.default_rng(28)
    line = FORMATS[number_format]
    partial = path + ".part"
    with open(partial, "w") as file:
        file.write("time,CH1\n")
        chunk = 200_000
        for start in range(0, samples, chunk):
            n = numpy.arange(start, min(samples, start + chunk), dtype=numpy.float64)
            if shape == "jitter":
                n = n + generator.uniform(-0.3, 0.3, n.shape)
            t = n * step
            file.write("".join(line % pair for pair in zip(t.tolist(), wave(t, f0).tolist())))
    os.replace(partial, path)


def write_wav(path):
    frames = WAV_RATE * WAV_SECONDS
    partial = path + ".part"
    with open(partial, "wb") as file:
        data_size = frames * 4
        file.write(b"RIFF" + struct.pack("<I", 36 + data_size) + b"WAVE")
        file.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, WAV_RATE, WAV_RATE * 4, 4, 16))
        file.write(b"data" + struct.pack("<I", data_size))
        chunk = WAV_RATE * 10
        for start in range(0, frames, chunk):
            t = numpy.arange(start, min(frames, start + chunk)) / WAV_RATE
            scale = 32767 / 500.0
            stereo = numpy.empty((t.shape[0], 2), dtype="<i2")
            stereo[:, 0] = numpy.round(wave(t, 50.0) * scale)
            stereo[:, 1] = numpy.round(wave(t, 50.0, 0.005) * scale)
            file.write(stereo.tobytes())
    os.replace(partial, path)


def numpy_environment():
    env = dict(os.environ)
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    return env


def run(command, env=None):
    """Wall time (s) and peak resident memory (bytes) of one process. GNU time starts it and
    reports its peak: a process's peak counts what its parent held when it was forked, so
    the peak is taken under a small parent, not under this python with its arrays."""
    start = time.perf_counter()
    process = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, env=env)
    seconds = time.perf_counter() - start
    if process.returncode != 0:
        raise SystemExit(f"{' '.join(command)}: exit {process.returncode}: {process.stderr.decode()}")
    return seconds, int(process.stderr.decode().split()[-1]) * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("harmonode_mdx")
    parser.add_argument("data")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--sizes", default="1000000,10000000")
    parser.add_argument("--formats", default="e7,g10")
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--no-wav", action="store_true")
    parser.add_argument("--json")
    parser.add_argument("--compare", metavar="OTHER_HARMONODE_MDX",
                        help="another build's harmonode-mdx, run alternately as 'fit (other)'")
    args = parser.parse_args()
    os.makedirs(args.data, exist_ok=True)
    python = sys.executable
    way = os.path.join(HERE, "user_way.py")
    env = numpy_environment()

    records = []
    for samples in [int(s) for s in args.sizes.split(",") if s]:
        for shape in args.shapes.split(","):
            for number_format in args.formats.split(","):
                path = os.path.join(args.data, f"fit-{shape}-{samples}-{number_format}.csv")
                if not os.path.exists(path):
                    print(f"== writing {path}", flush=True)
                    write_csv(path, shape, samples, number_format)
                records.append({"file": path, "shape": shape, "samples": samples,
                                "format": number_format,
                                "ways": {"loadtxt": [python, way, "loadtxt", path],
                                         "read_csv": [python, way, "read_csv", path]}})
    wav = os.path.join(args.data, "fit-stereo-10min.wav")
    if not args.no_wav and not os.path.exists(wav):
        print(f"== writing {wav}", flush=True)
        write_wav(wav)
    if not args.no_wav:
        records.append({"file": wav, "shape": "wav", "samples": WAV_RATE * WAV_SECONDS,
                        "format": "16-bit stereo WAV",
                        "ways": {"fromfile": [python, way, "fromfile", wav]}})

    out = os.path.join(args.data, "fit-out.mdx")
    for record in records:
        fit = [args.harmonode_mdx, "fit", record["file"], "-o", out]
        if record["shape"] == "wav":
            fit.append("--all-columns")
        record["ways"] = {"fit": fit, **record["ways"]}
        if args.compare:
            record["ways"]["fit_other"] = [args.compare] + fit[1:]
        record["runs"] = {name: [] for name in record["ways"]}

    kernels = subprocess.run([python, way, "kernels"], env=env, capture_output=True, text=True)
    print("numpy's libraries:", kernels.stdout.strip().replace("\n", "; ") or kernels.stderr)
    print("load average before:", os.getloadavg(), flush=True)
    # Alternated: every program on every file, then the next round, so that a busy spell of
    # the shared machine falls on all of them alike.
    for repeat in range(args.repeats):
        print(f"== round {repeat + 1} of {args.repeats}", flush=True)
        for record in records:
            names = list(record["ways"])
            random.Random(repeat).shuffle(names)
            for name in names:
                seconds, peak = run(record["ways"][name], None if name.startswith("fit") else env)
                record["runs"][name].append({"seconds": seconds, "peak_bytes": peak})
    print("load average after:", os.getloadavg())

    def median(record, name, key):
        return statistics.median(r[key] for r in record["runs"][name])

    print()
    print("| record | format | samples | fit | fit peak | other | other's time | other's peak"
          " | other / fit | peak, fit / other |")
    print("|---|---|---:|---:|---:|---|---:|---:|---:|---:|")
    for record in records:
        fit_s, fit_m = median(record, "fit", "seconds"), median(record, "fit", "peak_bytes")
        label = SHAPES.get(record["shape"], "WAV, 10 min, 48 kHz stereo")
        for name in record["ways"]:
            if name == "fit":
                continue
            s, m = median(record, name, "seconds"), median(record, name, "peak_bytes")
            other = {"loadtxt": "numpy loadtxt + rfft", "read_csv": "pandas read_csv + rfft",
                     "fromfile": "numpy fromfile + rfft", "fit_other": "fit (other build)"}[name]
            record.setdefault("ratios", {})[name] = s / fit_s
            print(f"| {label} | {record['format']} | {record['samples']:,} | {fit_s:.3f} s |"
                  f" {fit_m / 1e6:.0f} MB | {other} | {s:.3f} s | {m / 1e6:.0f} MB |"
                  f" {s / fit_s:.2f} | {fit_m / m:.2f} |")
    if args.json:
        with open(args.json, "w") as file:
            json.dump({"load_average": os.getloadavg(), "numpy_libraries": kernels.stdout,
                       "records": records}, file, indent=1)


if __name__ == "__main__":
    main()
