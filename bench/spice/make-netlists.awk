# Writes harmonode-spice's benchmark circuit into the folder DIR: one Harmonode source of
# ROWS rows (harmonode.cir with series.mdx), the same series as one ngspice B-source
# expression (bsource.cir), and as ROWS SIN sources in series (sines.cir).
# The load: R 1k from "in" to "out", C 1u from "out" to ground; 20 ms in 1 us steps.
# Usage: awk -v DIR=folder -v ROWS=200 -f make-netlists.awk
BEGIN {
    pi = 3.14159265358979323846
    load = "R1 in out 1k\nC1 out 0 1u\n.save v(in) v(out)\n.tran 1u 20m 0 1u\n.end\n"

    # Row 0 is the constant (frequency 0); row k > 0: k x 50 Hz, amplitude 1/k, phase 0.1 k.
    for (k = 0; k < ROWS; k++) {
        frequency[k] = 50 * k
        amplitude[k] = k == 0 ? 0.5 : 1 / k
        phase[k] = k == 0 ? 0 : 0.1 * k
    }

    mdx = DIR "/series.mdx"
    printf "TYP:=A\nDIM:=3\nLEN:=%d\nSEP:=;\nEND:=\n", ROWS > mdx
    for (k = 0; k < ROWS; k++) printf "%.17g;%.17g;%.17g;\n", frequency[k], amplitude[k], phase[k] > mdx
    close(mdx)

    harmonode = DIR "/harmonode.cir"
    printf "RC, one Harmonode source of %d rows\n*harmonode V1 CH=series.mdx TYPE=V_Src\n", ROWS > harmonode
    printf "V1 in 0 external\n%s", load > harmonode
    close(harmonode)

    bsource = DIR "/bsource.cir"
    printf "RC, the series as one B-source expression\nB1 in 0 V = %.17g\n", amplitude[0] > bsource
    for (k = 1; k < ROWS; k++) {
        printf "+ + %.17g*sin(%.17g*time+%.17g)\n", amplitude[k], 2 * pi * frequency[k], phase[k] > bsource
    }
    printf "%s", load > bsource
    close(bsource)

    sines = DIR "/sines.cir"
    printf "RC, the series as %d SIN sources in series\n", ROWS > sines
    printf "V0 in k1 DC %.17g\n", amplitude[0] > sines
    for (k = 1; k < ROWS; k++) {
        to = k + 1 == ROWS ? "0" : "k" (k + 1)
        printf "V%d k%d %s SIN(0 %.17g %.17g 0 0 %.17g)\n", k, k, to, amplitude[k], frequency[k], phase[k] * 180 / pi > sines
    }
    printf "%s", load > sines
    close(sines)
}
