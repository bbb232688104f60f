// ngspice's shared library driving a netlist whose external sources are Harmonode
// instances.
//
// The netlist is run as `ngspice -b` runs it: it is sourced, which executes its .control
// block when it has one; unless that quits, `run` then performs its analysis lines (after a
// .control block only when the netlist has .print, .plot or .four lines, as ngspice -b
// does), and the .print and .four lines are answered for every plot of their analysis, as
// ngspice -b answers them (`print col`, `fourier`). ngspice asks
// for an external source's value through its external-source callbacks at every iteration
// (at time 0 in a DC analysis or operating point); the answer is the instance's e(t).
// Every accepted point (ngspice's data callback) goes to the plot table and to each
// instance's acceptance callback.
//
// A failure of the bridge inside a callback is kept, answered with NaN so that ngspice
// abandons the analysis, and reported after the commands return: no C++ exception passes
// into ngspice's frames.
//
// ngspice's output goes out as NgspiceOutput asks (its stdout lines to stderr when the CSV
// takes stdout). An error line from ngspice (a stderr line that says "error", "aborted",
// "failed", "too small", "trouble with", "singular" or "fatal") or an exit that ngspice
// asks for after an error counts as an ngspice error, and so does a .meas that fails; with
// --quiet its stderr lines from the first error line on are reported.
//
// libngspice keeps global state: one session per process.
#ifndef HARMONODE_HOSTS_SPICE_NGSPICESESSION_H
#define HARMONODE_HOSTS_SPICE_NGSPICESESSION_H

#include "hosts/spice/HarmonodeSource.h"
#include "hosts/spice/NetlistScan.h"
#include "hosts/spice/PlotTable.h"
#include "hosts/spice/SpiceOptions.h"

#include <cstdio>

#include <optional>
#include <string>
#include <vector>

// ngspice's own types (sharedspice.h), named here only.
struct vecvaluesall;
struct vecinfoall;

namespace spice {

class NgspiceSession {
public:
    NgspiceSession(std::vector<HarmonodeSource*> sources, const SpiceOptions& options);
    NgspiceSession(const NgspiceSession&) = delete;
    NgspiceSession& operator=(const NgspiceSession&) = delete;

    // Whether ngspice's source command can name this file (it takes the name in single
    // quotes, which the name itself therefore must not hold).
    static bool can_source(const std::string& netlist_path);

    // Runs the netlist. Throws HostError (run failed) after a failure of the bridge or an
    // error of ngspice.
    void run(const std::string& netlist_path, const NetlistScan& scan);

    // The last plot that an analysis produced (empty when none did).
    const PlotTable& plot() const { return plot_; }

    // --- what ngspice's callbacks report (noexcept: nothing passes back into ngspice) --
    void on_output(const char* text) noexcept;
    void on_exit(bool after_quit) noexcept;
    void on_plot_start(const vecinfoall& info) noexcept;
    void on_point(const vecvaluesall& values) noexcept;
    double on_source_value(const char* name, double time, embedding::SourceKind kind) noexcept;

private:
    // Where an instance's variables are found in the plot's vectors (-1: not there).
    struct Probe {
        int positive = -1;
        int negative = -1;
        int branch = -1;
    };

    void command(const std::string& text);
    bool stopped() const { return quit_ || fatal_exit_ || failure_.has_value(); }
    void answer_output_lines(const NetlistScan& scan);
    void report_ngspice_errors() const;
    void fail(const std::string& message) noexcept;
    void set_up_columns(const vecvaluesall& values);

    std::vector<HarmonodeSource*> sources_;
    NgspiceOutput output_;
    std::FILE* ngspice_stdout_;   // where ngspice's stdout lines go when they are shown
    bool commands_sent_ = false;  // before the first command ngspice prints its banner
    std::optional<std::string> failure_;
    std::vector<std::string> ngspice_errors_;
    std::vector<std::string> failed_measures_;
    bool quit_ = false;
    bool fatal_exit_ = false;
    std::vector<std::string> plot_names_;  // every plot of the run, in order ("tran1")

    PlotTable plot_;
    bool timed_ = false;         // the plot is a transient: its scale is the time
    bool phasors_ = false;       // the plot holds complex values (an .ac)
    int scale_ = -1;             // index of the scale among the point's vectors
    std::vector<int> columns_;   // the point's vectors written to the table, in order
    std::vector<bool> complex_;  // per column: written as magnitude and phase
    std::vector<Probe> probes_;  // one per source
    std::vector<double> row_;
};

}  // namespace spice

#endif
