// One Harmonode instance standing in for an external ngspice source.
//
// The instance is a recording-host CModUser (its trace off) with "CH" and "TYPE" from the
// binding and the netlist's folder as getPATH. Its equations are solved by ngspice, not by
// this host: the bridge only checks that the declared matrix entries are those of an ideal
// source between "N1" (n+) and "N2" (n-) and reads the source value from the right side the
// library writes. With the host's convention G·x + r = 0 and the ideal entries, row 2 reads
// V(N1) - V(N2) + r2 = 0 (voltage source) or I + r2 = 0 (current source), so e(t) = -r2 in
// both kinds; the branch current flows from N1 through the source to N2, as ngspice's.
//
// GetSVVal and GetDSVVal answer from the latest accepted point, not from the iterate that
// ngspice is solving: ngspice does not hand its trial solution to external sources.
// Variables: 0 = V(n+), 1 = V(n-), 2 = the branch current (a voltage source's "#branch"
// vector; for a current source, its own value). Derivatives are the backward differences
// of the last two accepted points of a transient (0 at its first point and elsewhere).
#ifndef HARMONODE_HOSTS_SPICE_HARMONODESOURCE_H
#define HARMONODE_HOSTS_SPICE_HARMONODESOURCE_H

#include "hosts/recording/RecordingHost.h"
#include "hosts/spice/Bindings.h"
#include "hosts/spice/ModelLibrary.h"

#include <optional>
#include <string>

class HarmonodeSource {
public:
    HarmonodeSource(const HarmonodeBinding& binding, const ModelLibrary& library,
                    const std::string& host_folder);
    ~HarmonodeSource();
    HarmonodeSource(const HarmonodeSource&) = delete;
    HarmonodeSource& operator=(const HarmonodeSource&) = delete;

    // Installs the callbacks, runs the declarations and the initialisation and checks the
    // matrix entries. Throws SimError (run failed) when any of that fails.
    void initialise();
    // e(t): the instance's time step at this time, run once per time between two accepted
    // points. Throws SimError on failure.
    double value_at(double time);
    // A new analysis begins: no accepted point yet.
    void start_analysis();
    // An accepted point: its time (NaN outside a transient), the pin voltages and, for a
    // voltage source, its branch current; then the acceptance callback.
    void accept(double time, double positive_voltage, double negative_voltage,
                std::optional<double> branch_current);
    // The close callback, once, if the instance was initialised.
    void close();

    const HarmonodeBinding& binding() const { return binding_; }

private:
    template <typename Call>
    std::int32_t call_library(const char* callback, Call&& call);
    void check_matrix_entries() const;
    void forward_messages();

    HarmonodeBinding binding_;
    Trace trace_;
    RecordingInstance instance_;
    bool initialised_ = false;
    double last_value_ = 0.0;
    bool evaluated_ = false;  // last_value_ holds e(evaluated_time_) for the current state
    double evaluated_time_ = 0.0;
    double accepted_time_ = 0.0;
    bool has_accepted_ = false;
};

#endif
