"""One way a user reads a waveform with numpy or pandas and takes its spectrum, run as a
process of its own so that its time and peak memory are what the user sees: python
starting, the imports, the read and rfft.

Usage: user_way.py WAY FILE
  loadtxt   numpy.loadtxt of a CSV file with one header line, rfft of the value column
  read_csv  pandas.read_csv (C engine) of the same, rfft of the value column
  fromfile  numpy.fromfile of a 16-bit stereo WAV file's samples, rfft of each channel
  kernels   prints the BLAS and threading libraries numpy runs here (threadpoolctl)
Prints the number of spectrum bins (nothing else), so that a run that read nothing shows.
"""
import struct
import sys

import numpy


def loadtxt(path):
    return numpy.fft.rfft(numpy.loadtxt(path, delimiter=",", skiprows=1, usecols=(0, 1))[:, 1])


def read_csv(path):
    import pandas
    frame = pandas.read_csv(path, engine="c", dtype=numpy.float64)
    return numpy.fft.rfft(frame.iloc[:, 1].to_numpy())


def wav_data_chunk(path):
    """(offset, size) of the data chunk of a RIFF WAVE file."""
    with open(path, "rb") as file:
        riff = file.read(12)
        if riff[:4] != b"RIFF" or riff[8:12] != b"WAVE":
            raise SystemExit(f"{path}: not a WAV file")
        while True:
            header = file.read(8)
            if len(header) < 8:
                raise SystemExit(f"{path}: no data chunk")
            name, size = header[:4], struct.unpack("<I", header[4:])[0]
            if name == b"data":
                return file.tell(), size
            file.seek(size + (size & 1), 1)


def fromfile(path):
    offset, size = wav_data_chunk(path)
    samples = numpy.fromfile(path, dtype="<i2", count=size // 2, offset=offset)
    return numpy.fft.rfft(samples.reshape(-1, 2), axis=0)


def kernels(_):
    from threadpoolctl import threadpool_info
    pools = threadpool_info()
    if not pools:
        print("no BLAS or OpenMP library loaded (rfft is numpy's own pocketfft)")
    for pool in pools:
        print(pool.get("internal_api"), pool.get("version"), pool.get("architecture"),
              pool.get("num_threads"))
    raise SystemExit(0)


WAYS = {"loadtxt": loadtxt, "read_csv": read_csv, "fromfile": fromfile, "kernels": kernels}

if __name__ == "__main__":
    print(WAYS[sys.argv[1]](sys.argv[2] if len(sys.argv) > 2 else "").shape[0])
