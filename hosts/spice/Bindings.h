// Harmonode bindings of a netlist: the comment line
//     *harmonode NAME CH=<path> TYPE=<V_Src|I_Src>
// binds the top-level source card "NAME n+ n- external" (V for a voltage, I for a current
// source) to a Harmonode instance. Names, keys and TYPE are matched without regard to
// case; CH is one token or a double-quoted text, and a relative CH is taken from the
// netlist's folder, also in a file the netlist pulls in. Bindings and sources may be in any file
// the netlist pulls in, a binding and its source even in different ones. Sources inside a .subckt
// are refused: ngspice names their copies after each subcircuit instance, which is the work of the
// ngspice code model harmonode.cm. Every binding and every external source is checked here, before
// anything is simulated.
#ifndef HARMONODE_HOSTS_SPICE_BINDINGS_H
#define HARMONODE_HOSTS_SPICE_BINDINGS_H

#include "hosts/embedding/MatrixCheck.h"
#include "hosts/spice/NetlistScan.h"

#include <filesystem>
#include <string>
#include <vector>

namespace spice {

struct HarmonodeBinding {
    std::string name;  // the source's name as its card writes it
    embedding::SourceKind kind = embedding::SourceKind::kVoltage;
    std::string ch;    // the instance's "CH"
    std::string type;  // the instance's "TYPE", as written
    // The pins "N1" and "N2", named as ngspice names node vectors (lower case).
    std::string positive_node;
    std::string negative_node;
    int line = 0;      // the source card's line
    std::string file;  // the source card's file
};

struct BindingCheck {
    std::vector<HarmonodeBinding> bindings;  // in the order of the binding lines
    // The scan's problems and those of the bindings: the netlist's first, then those of
    // the files it pulls in, each file in the order of its lines.
    std::vector<NetlistProblem> problems;
};

BindingCheck check_bindings(const NetlistScan& scan, const std::filesystem::path& netlist_folder);

}  // namespace spice

#endif
