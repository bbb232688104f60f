// Reads an ngspice netlist far enough to find its sources and its Harmonode bindings:
// cards with their continuation lines joined and comments removed, the subcircuit each
// card sits in, the binding comment lines, and whether a .control block is present.
//
// The first line is the title and is not a card. Lines whose first non-blank character is
// '*' are comments ("*harmonode ..." lines are kept as bindings); '+' continues the card
// before it; ';', '$' after a blank and "//" start an end-of-line comment. .control blocks
// are skipped; after .end only .control blocks count (ngspice runs them there too). Included files
// (.include, .lib) are not followed.
#ifndef HARMONODE_HOSTS_SPICE_NETLISTSCAN_H
#define HARMONODE_HOSTS_SPICE_NETLISTSCAN_H

#include <string>
#include <vector>

// One card: an element or dot line with its continuation lines.
struct NetlistCard {
    int line = 0;  // number of the card's first line, from 1
    std::vector<std::string> tokens;
    std::string subcircuit;  // name of the enclosing .subckt, empty at the top level
};

// A "*harmonode" comment line: what follows the keyword, untouched.
struct BindingLine {
    int line = 0;
    std::string text;
};

struct NetlistScan {
    std::vector<NetlistCard> cards;
    std::vector<BindingLine> bindings;
    bool has_control = false;
};

NetlistScan scan_netlist(const std::string& text);

// A blank between the tokens of a netlist line.
bool is_blank(char c);
// ASCII lower case, as ngspice folds names.
std::string lower_case(std::string text);
bool same_name(const std::string& a, const std::string& b);

#endif
