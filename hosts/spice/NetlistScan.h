// Reads an ngspice netlist far enough to find its sources and its Harmonode bindings:
// cards with their continuation lines joined and comments removed, the file and subcircuit
// each card sits in, the binding comment lines, and whether a .control block is present.
//
// The first line of the netlist is the title and is not a card. Lines whose first
// non-blank character is '*' are comments ("*harmonode ..." lines are kept as bindings);
// '+' continues the card before it; ';', '$' after a blank and "//" start an end-of-line
// comment. .control blocks are skipped; after .end only .control blocks count (ngspice runs
// them there too).
//
// Files pulled in are read where they stand, as ngspice expands them: `.include FILE`
// (also `.inc`, `.incl`) reads all of FILE, `.lib FILE SECTION` the lines between
// `.lib SECTION` and `.endl` in FILE. A relative FILE is taken from the folder of the file
// that names it; FILE may be double- or single-quoted. An included file has no title line,
// and a .end in it ends nothing. A file that can not be read, a section that is not there
// and a file that (through others) includes itself are problems at the naming line.
#ifndef HARMONODE_HOSTS_SPICE_NETLISTSCAN_H
#define HARMONODE_HOSTS_SPICE_NETLISTSCAN_H

#include "hosts/program_kit/InputFile.h"

#include <string>
#include <vector>

namespace spice {

// A netlist and every file it pulls in is read whole, from a regular file; a netlist of a
// whole chip's extracted parasitics fits the bound.
inline constexpr program_kit::InputBound kNetlistBound{"a netlist", 256 * program_kit::kMebibyte};

// One card: an element or dot line with its continuation lines.
struct NetlistCard {
    int line = 0;  // number of the card's first line in its file, from 1
    std::vector<std::string> tokens;
    std::string subcircuit;  // name of the enclosing .subckt, empty at the top level
    std::string file;        // the file, named as in messages
};

// A "*harmonode" comment line: what follows the keyword, untouched.
struct BindingLine {
    int line = 0;
    std::string text;
    std::string file;  // the file, named as in messages
};

// Something wrong with the netlist, at a line of one of its files.
struct NetlistProblem {
    int line = 0;
    std::string text;
    std::string file;  // named as in messages
};

struct NetlistScan {
    std::string file;  // the netlist, named as in messages
    std::vector<NetlistCard> cards;
    std::vector<BindingLine> bindings;
    std::vector<NetlistProblem> problems;  // files that could not be pulled in
    bool has_control = false;
};

// Scans the netlist text of the file `netlist_file` (as the user named it); files it
// includes are read from disk relative to that file's folder.
NetlistScan scan_netlist(const std::string& text, const std::string& netlist_file = "netlist");

// A blank between the tokens of a netlist line.
bool is_blank(char c);

}  // namespace spice

#endif
