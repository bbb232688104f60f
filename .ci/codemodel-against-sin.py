#!/usr/bin/env python3
"""harmonode.cm against ngspice's own SIN sources, as a user runs it: each circuit is run
with `ngspice -b` once driven by a Harmonode source of examples/mains.mdx and once by SIN
sources of the same rows in series, at ngspice's default settings and again with the
shipped spiceinit (xtrtol=7), and the two output waves are compared.

Usage: codemodel-against-sin.py CODE_MODEL EXAMPLES_FOLDER
(EXAMPLES_FOLDER holds mains.mdx and spiceinit, as the package installs them.)
Prints one line per run with the largest difference against the peak; exits 1 when one
is beyond its bound or a run fails."""
import math
import os
import shutil
import subprocess
import sys
import tempfile

code_model, examples = sys.argv[1], sys.argv[2]

# A resistor takes ngspice's largest step in both runs: the same time points, the same
# values. A bridge rectifier's steps follow its diodes, differently for each source, so
# its waves are compared between different time points (linear interpolation).
CIRCUITS = {
    "resistor": ("R1 s 0 1k\n.tran 20u 40m 0 20u\n", "s", 1e-6),
    "bridge": ("Rs s in 0.5\nRg n 0 1Meg\nD1 in p dm\nD2 0 p dm\nD3 n in dm\nD4 n 0 dm\n"
               "C1 p n 100u\nR1 p n 1k\n.model dm D(is=1e-12 n=1.2 rs=0.05 cjo=20p)\n"
               ".tran 20u 100m 0 50u\n", "p,n", 1e-3),
}


def mdx_rows(path):
    rows, in_data = [], False
    separator = ";"
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.strip()
            if line.startswith("SEP:="):
                separator = line[5:] or ";"
            elif line.startswith("END:="):
                in_data = True
            elif in_data and line:
                fields = [float(f) for f in line.split(separator) if f.strip()]
                rows.append(fields[:3])
    return rows


def sine_sources(rows):
    lines, node = [], "s"
    for index, (frequency, amplitude, phase) in enumerate(rows):
        below = "0" if index == len(rows) - 1 else "s%d" % (index + 1)
        lines.append("V%d %s %s SIN(0 %r %r 0 0 %r)" %
                     (index + 1, node, below, amplitude, frequency, math.degrees(phase)))
        node = below
    return "\n".join(lines) + "\n"


def run(folder, body, vector, init):
    netlist = "* harmonode.cm against SIN\n" + body
    netlist += (".control\nset wr_singlescale\nset wr_vecnames\nrun\nwrdata out.txt %s\n.endc\n.end\n"
                % ("v(%s)" % vector if "," not in vector else "v(%s)-v(%s)" % tuple(vector.split(","))))
    with open(os.path.join(folder, "run.cir"), "w", encoding="utf-8") as out:
        out.write(netlist)
    with open(os.path.join(folder, ".spiceinit"), "w", encoding="utf-8") as out:
        out.write(init)
    done = subprocess.run(["ngspice", "-b", "run.cir"], cwd=folder, capture_output=True,
                          text=True, env=dict(os.environ, HOME=folder))
    data = os.path.join(folder, "out.txt")
    said = done.stdout + done.stderr
    # ngspice -b ends with status 1 after a control block without .print: what it wrote
    # and what it said tell.
    failed = any(word in said for word in ("rror", "aborted", "too small", "egmentation"))
    if done.returncode not in (0, 1) or failed or not os.path.exists(data):
        raise RuntimeError("ngspice -b failed (%d): %s" % (done.returncode,
                                                          (done.stdout + done.stderr)[-2000:]))
    points = []
    with open(data, encoding="utf-8") as text:
        next(text)
        for line in text:
            fields = line.split()
            points.append((float(fields[0]), float(fields[1])))
    return points, said


def at(points, time):
    low, high = 0, len(points) - 1
    while high - low > 1:
        middle = (low + high) // 2
        if points[middle][0] <= time:
            low = middle
        else:
            high = middle
    (t0, v0), (t1, v1) = points[low], points[high]
    return v0 if t1 == t0 else v0 + (v1 - v0) * (time - t0) / (t1 - t0)


rows = mdx_rows(os.path.join(examples, "mains.mdx"))
with open(os.path.join(examples, "spiceinit"), encoding="utf-8") as text:
    shipped = text.read()
status = 0
for name, (body, vector, bound) in CIRCUITS.items():
    for setting, init in (("ngspice's defaults", "codemodel %s\n" % code_model),
                          ("the shipped spiceinit", shipped)):
        folder = tempfile.mkdtemp()
        try:
            shutil.copy(os.path.join(examples, "mains.mdx"), folder)
            source = '.model mains harmonode(ch="mains.mdx" type="V_Src")\nA1 %vd(s 0) mains\n'
            harmonode, said = run(folder, source + body, vector, init)
            sine, _ = run(folder, sine_sources(rows) + body, vector, "")
            peak = max(abs(v) for _, v in sine)
            worst = max(abs(v - at(sine, t)) for t, v in harmonode if t <= sine[-1][0])
            ok = worst <= bound * peak and abs(harmonode[-1][0] - sine[-1][0]) < 1e-12
            if "spiceinit" in setting and "Override trtol to 7" not in said:
                ok = False
            print("codemodel against SIN: %s at %s: %d and %d points, largest difference "
                  "%.3g of the peak %.6g (bound %g)%s" % (name, setting, len(harmonode), len(sine),
                                                         worst / peak, peak, bound,
                                                         "" if ok else ": FAILED"))
            status |= 0 if ok else 1
        except RuntimeError as error:
            print("codemodel against SIN: %s at %s: %s" % (name, setting, error))
            status = 1
        finally:
            shutil.rmtree(folder)
sys.exit(status)
