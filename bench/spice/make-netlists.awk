# Writes the benchmark's circuit into the folder DIR: one Harmonode source of ROWS rows
# for harmonode-spice (harmonode.cir with series.mdx) and as a harmonode.cm A-device
# (codemodel.cir), the same series as one ngspice B-source expression (bsource.cir), and
# as ROWS SIN sources in series (sines.cir); and a table of one row as an A-device
# (codemodel-one.cir with one.mdx) against one SIN source of the same wave (sine-one.cir).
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

    codemodel = DIR "/codemodel.cir"
    printf "RC, one harmonode.cm source of %d rows\n", ROWS > codemodel
    printf ".model series harmonode(ch=\"series.mdx\" type=\"V_Src\")\n" > codemodel
    printf "a1 %%vd(in 0) series\n%s", load > codemodel
    close(codemodel)

    # The one-row table: 1 x sin(2 pi 50 t + 0.1).
    one = DIR "/one.mdx"
    printf "TYP:=A\nDIM:=3\nLEN:=1\nSEP:=;\nEND:=\n50;1;0.1;\n" > one
    close(one)
    codemodel_one = DIR "/codemodel-one.cir"
    printf "RC, one harmonode.cm source of one row\n" > codemodel_one
    printf ".model one harmonode(ch=\"one.mdx\" type=\"V_Src\")\n" > codemodel_one
    printf "a1 %%vd(in 0) one\n%s", load > codemodel_one
    close(codemodel_one)
    sine_one = DIR "/sine-one.cir"
    printf "RC, one SIN source\nV1 in 0 SIN(0 1 50 0 0 %.17g)\n%s", 0.1 * 180 / pi, load > sine_one
    close(sine_one)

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
