// Harmonode bindings of a netlist: the comment line
//     *harmonode NAME CH=<path> TYPE=<V_Src|I_Src>
// binds the top-level source card "NAME n+ n- external" (V for a voltage, I for a current
// source) to a Harmonode instance. Names, keys and TYPE are matched without regard to
// case; CH is one token or a double-quoted text, and a relative CH is taken from the
// netlist's folder. Every binding and every external source is checked here, before
// anything is simulated.
#ifndef HARMONODE_HOSTS_SPICE_BINDINGS_H
#define HARMONODE_HOSTS_SPICE_BINDINGS_H

#include "hosts/spice/NetlistScan.h"

#include <filesystem>
#include <string>
#include <vector>

enum class SourceKind { kVoltage, kCurrent };

struct HarmonodeBinding {
    std::string name;  // the source's name as its card writes it
    SourceKind kind = SourceKind::kVoltage;
    std::string ch;    // the instance's "CH"
    std::string type;  // the instance's "TYPE", as written
    // The pins "N1" and "N2", named as ngspice names node vectors (lower case).
    std::string positive_node;
    std::string negative_node;
    int line = 0;  // the source card's line
};

struct NetlistProblem {
    int line = 0;
    std::string text;
};

struct BindingCheck {
    std::vector<HarmonodeBinding> bindings;  // in the order of the binding lines
    std::vector<NetlistProblem> problems;    // in the order of their lines
};

BindingCheck check_bindings(const NetlistScan& scan, const std::filesystem::path& netlist_folder);

#endif
