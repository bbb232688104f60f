#include "hosts/sim/Options.h"

namespace sim {

// Two statements in the text are easier to check with numbers. With the default times, (0.02 -
// 0)/1e-5 is 2000 and floor(2000.5) gives K = 2000, hence 2001 rows, because t_0 counts too. The
// added 0.5 rounds to the nearest step: a span of 2.6 steps gives K = 3 and a last point beyond
// tstop, while 2.4 steps give K = 2 and end short of it. For the sign of I, a 10 V source on 1000
// ohms pushes 0.01 A out of N1 through the load, so the current from N1 through the source is
// -0.01 A.
const char* help_text()
{
    // A raw string literal: line breaks, quotes and backslashes reach the user exactly as typed,
    // which is why the \n and \xHH in the paragraph on messages stay visible as characters. The
    // literal ends at the first closing parenthesis directly followed by a double quote, so the
    // text must not contain that pair. It also contains %.17g, so a caller has to print it as
    // plain data, never as a printf format. The text begins right after the opening parenthesis,
    // which avoids a blank first line, and its last line already ends with a line break. The
    // string has static storage and must not be freed.
    return R"(Usage: harmonode-sim [OPTION]...
Loads the Harmonode model library, hands it one instance of its model and runs the
instance as a source over a transient analysis: declarations, initialisation, the time
points with their acceptance, optionally a save or a restore, and the close.

The circuit: the instance's pins N1 and N2 with a load between them, a resistor --r in
parallel with a capacitor --c; N2 is ground. The host solves, by modified nodal analysis
over the instance's variables x = (v(N1), v(N2), i),
    G*x + r + i_load(x) = 0
with G the matrix entries the library declared, r the right sides it writes at every time
point and i_load the load's currents leaving N1 and N2. So a voltage source's V equals its
EMF, and a current source's branch current I equals IS; I flows from N1 through the source
to N2 (a voltage source on a resistor R has I = -V/R). Time points t_k = tstart + k*dt,
k = 0..K, K = floor((tstop - tstart)/dt + 0.5). t_0 is an operating point (capacitor open,
derivatives 0); later points integrate the capacitor by backward Euler, which also gives
the derivatives the library reads: (x_k - x_(k-1))/dt. Each point is solved by Newton
iterations until the solution no longer changes (relatively 1e-12, at most 50
iterations); the outputs of that last iteration are the point's row, and the point is
accepted. A load that leaves the equations singular (a current source with neither
resistor nor capacitor, a voltage source shorted by --r 0) is an error.

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o FILE); each
option is given once. Run without any option, the program prints this text on stderr and
ends with status 2.

The instance:
  --ch TEXT         the parameter CH (the MDX file), verbatim; absent: the host answers
                    null. On Windows the library lower-cases the name, on Linux it keeps
                    the case; a name without a directory is looked up in the host directory.
  --type TEXT       the parameter TYPE (V_Src or I_Src), verbatim; absent: null
  --lib PATH        the model library to load (default: libharmonode.so beside this
                    program, else ../lib/harmonode/libharmonode.so; harmonode.dll
                    beside the program on Windows)
  --host-dir DIR    the directory getPATH answers (default: the current directory)
  --no-host-dir     getPATH answers 0
  --def-name NAME   the instance's definition name (default: the one the library declared)
  --analysis N      the instance's analysis type (default 0)
  --refuse-memory   the host gives no user-data memory

The circuit and the time points:
  --r OHMS          the resistor (default 1000; inf: no resistor; 0: a short)
  --c FARADS        the capacitor (default 0: none)
  --tstart T        the first time point (default 0)
  --tstop T         the last time point (default 0.02)
  --dt T            the step between time points (default 1e-5)
These take plain numbers or SPICE's scale factors, in any letter case as ngspice reads
them: --tstop 40m, --dt 100u, --r 1k, --r 2meg, --c 470n (f p n u m k meg g t, also a
and mil; m and M are both milli). No unit after them: 40m, not 40ms.

Output:
  -o FILE           write the CSV to FILE and a short summary (rows, time span, the
                    range of EMF, or of IS for an I_Src) to stdout. Without -o the CSV
                    goes to stdout and nothing else does. The CSV: header
                    time,EMF,IS,V,I,dV,dI, one row per accepted time point, every value
                    printed with %.17g, LF line ends. EMF is the voltage a V_Src imposes
                    and IS the current an I_Src imposes; both columns hold the series
                    value e(t) whatever TYPE is. V is the voltage from N1 to N2, I the
                    current from N1 through the source to N2, dV and dI their time
                    derivatives. FILE appears when the run is done, whole: a run that
                    fails leaves no FILE, and an existing one as it was.
  --dump            after the initialisation (or the restore) store the instance through
                    its save callback and print the record: "rows N", "accepted X",
                    "value Y", then one line "f A phi" per row; then close and end, with
                    no run (so not with -o or --save)
  --save FILE       after the run, store the instance's archive record into FILE: the raw
                    record, nothing before or after it
  --restore FILE    after a successful initialisation, load the instance from FILE before
                    the run (or the dump)
  --trace FILE      write every host operation the library calls, one line each, in order;
                    also when the run fails: FILE then ends with the last call made
  --plot PICTURE    after the run, draw EMF, V and I against time into PICTURE (.png or
                    .svg, by gnuplot); without gnuplot the program ends with status 2
                    before the run
  --no-check        do not check the MDX file before the load, and add no hints
  -h, --help        this text
  --version         the program's version

Messages of the library (Report2Sim) go to stderr, one line each, as they are. The
program's own errors go to stderr as one line beginning "harmonode-sim: ". An error passing
out of the library is caught and reported that way. A control character in any of these
lines (a line break in a file name) is shown escaped, as \n or \xHH.

Before the library loads the file that --ch names, the program checks it as harmonode-mdx
check does and prints each finding on stderr as "harmonode-sim: warning: file:line: ...";
after a library message it may add one line "harmonode-sim: hint: ..." in plain words
(which of CH and TYPE is missing or wrong, a file name that is too long). Neither changes
the library's calls, its messages, the CSV or the exit status; --no-check leaves both out.

Exit status:
  0  done
  1  the library refused or the run failed: a callback returned 0 or passed out an error
     (such as a broken archive), a callback the run needs was not installed, the equations
     are singular or do not settle
  2  a usage error, a file given to the host that cannot be read or written, or a library
     that cannot be loaded
)";
}

}  // namespace sim
