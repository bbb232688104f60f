// ngspice's shared library driving a netlist whose external sources are Harmonode
// instances.
//
// The netlist is run as `ngspice -b` runs it: it is sourced, which executes its .control
// block when it has one; without one, `run` then performs its analysis lines. ngspice asks
// for an external source's value through its external-source callbacks at every iteration
// (at time 0 in a DC analysis or operating point); the answer is the instance's e(t).
// Every accepted point (ngspice's data callback) goes to the plot table and to each
// instance's acceptance callback.
//
// A failure of the bridge inside a callback is kept, answered with NaN so that ngspice
// abandons the analysis, and reported after the commands return: no C++ exception passes
// into ngspice's frames. An error line from ngspice (stderr, "error" or "aborted") or an
// exit that ngspice asks for after an error counts as an ngspice error; without --verbose
// its stderr lines from the first error line on are reported.
//
// libngspice keeps global state: one session per process.
#ifndef HARMONODE_HOSTS_SPICE_NGSPICESESSION_H
#define HARMONODE_HOSTS_SPICE_NGSPICESESSION_H

#include "hosts/spice/HarmonodeSource.h"
#include "hosts/spice/PlotTable.h"

#include <optional>
#include <string>
#include <vector>

struct vecvaluesall;
struct vecinfoall;

class NgspiceSession {
public:
    NgspiceSession(std::vector<HarmonodeSource*> sources, bool verbose);
    NgspiceSession(const NgspiceSession&) = delete;
    NgspiceSession& operator=(const NgspiceSession&) = delete;

    // Whether ngspice's source command can name this file (it takes the name in single
    // quotes, which the name itself therefore must not hold).
    static bool can_source(const std::string& netlist_path);

    // Runs the netlist. Throws HostError (run failed) after a failure of the bridge or an
    // error of ngspice.
    void run(const std::string& netlist_path, bool has_control);

    // The last plot that an analysis produced (empty when none did).
    const PlotTable& plot() const { return plot_; }

    // --- what ngspice's callbacks report (noexcept: nothing passes back into ngspice) --
    void on_output(const char* text) noexcept;
    void on_exit(bool after_quit) noexcept;
    void on_plot_start(const vecinfoall& info) noexcept;
    void on_point(const vecvaluesall& values) noexcept;
    double on_source_value(const char* name, double time, SourceKind kind) noexcept;

private:
    // Where an instance's variables are found in the plot's vectors (-1: not there).
    struct Probe {
        int positive = -1;
        int negative = -1;
        int branch = -1;
    };

    void command(const std::string& text);
    void fail(const std::string& message) noexcept;
    void set_up_columns(const vecvaluesall& values);

    std::vector<HarmonodeSource*> sources_;
    bool verbose_;
    std::optional<std::string> failure_;
    std::vector<std::string> ngspice_errors_;
    bool quit_ = false;
    bool fatal_exit_ = false;

    PlotTable plot_;
    bool timed_ = false;         // the plot is a transient: its scale is the time
    int scale_ = -1;             // index of the scale among the point's vectors
    std::vector<int> columns_;   // the point's vectors written to the table, in order
    std::vector<Probe> probes_;  // one per source
    std::vector<double> row_;
};

#endif
