// One Harmonode instance standing in for an external ngspice source.
//
// The instance is opened through the embedding layer (hosts/embedding/ModelInstance.h) with
// "CH" and "TYPE" from the binding and the netlist's folder as getPATH. Its equations are
// solved by ngspice, not by this host: the bridge only checks that the declared matrix
// entries are those of an ideal source of the binding's kind between "N1" (n+) and "N2"
// (n-) (host/HarmonodeModel.h) and reads the source value e(t) = -r2 from the right side
// the library writes; the branch current flows from N1 through the source to N2, as
// ngspice's.
//
// The state values and derivatives a step hands to the library are those of the latest
// accepted point, not of the iterate that ngspice is solving: ngspice does not hand its
// trial solution to external sources. Variables: 0 = V(n+), 1 = V(n-), 2 = the branch
// current (a voltage source's "#branch" vector; for a current source, its own value).
// Derivatives are the backward differences of the last two accepted points of a transient
// (0 at its first point and elsewhere).
//
// Errors are run-failure HostErrors whose text begins with the source's name.
#ifndef HARMONODE_HOSTS_SPICE_HARMONODESOURCE_H
#define HARMONODE_HOSTS_SPICE_HARMONODESOURCE_H

#include "host/HarmonodeModel.h"
#include "hosts/embedding/ModelInstance.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/spice/Bindings.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace spice {

class HarmonodeSource {
public:
    // Opens the instance (registration, declarations, initialisation) and checks its
    // matrix entries. The library's messages go to stderr as they arrive, each followed
    // by a plain-words hint where one helps (unless hints is false).
    HarmonodeSource(const HarmonodeBinding& binding, const embedding::ModelLibrary& library,
                    const std::string& host_folder, bool hints = true);
    // Closes the instance if close() was not called; an error of it goes to stderr.
    ~HarmonodeSource();
    HarmonodeSource(const HarmonodeSource&) = delete;
    HarmonodeSource& operator=(const HarmonodeSource&) = delete;

    // e(t): the instance's time step at this time, run once per time between two accepted
    // points.
    double value_at(double time);
    // A new analysis begins: no accepted point yet.
    void start_analysis();
    // An accepted point: its time (NaN outside a transient), the pin voltages and, for a
    // voltage source, its branch current; then the acceptance callback.
    void accept(double time, double positive_voltage, double negative_voltage,
                std::optional<double> branch_current);
    // The close callback, once.
    void close();

    const HarmonodeBinding& binding() const { return binding_; }

private:
    // Runs call; a HostError leaving it gets the source's name in front.
    template <typename Call>
    auto named(Call&& call) -> decltype(call());
    void check_matrix_entries() const;

    HarmonodeBinding binding_;
    std::unique_ptr<embedding::ModelInstance> instance_;
    std::array<double, kVariableCount> values_{};
    std::array<double, kVariableCount> derivatives_{};
    double last_value_ = 0.0;
    bool evaluated_ = false;  // last_value_ holds e(evaluated_time_) for the current state
    double evaluated_time_ = 0.0;
    double accepted_time_ = 0.0;
    bool has_accepted_ = false;
};

}  // namespace spice

#endif
