// A Fourier series as a SPICE subcircuit ".subckt NAME p n", in the syntax that SPICE 3f5,
// ngspice, LTspice, PSpice and Xyce share: '*' comment lines, '+' continuation lines,
// .subckt/.ends, V and I sources with DC and SIN(VO VA FREQ TD THETA PHASE), B sources
// with V= or I=. Between its pins the subcircuit is the source the model library makes of
// the table (see SpiceSeries.h for its rules): a voltage source V(p) - V(n) = e(t), or a
// current source of e(t) flowing from p through it to n, as SPICE's V and I sources and
// harmonode.cm's %vd(p n) and %id(p n).
//
//   sin-chain  the constant as one DC source and each other row as one SIN(0 A f 0 0 PHASE)
//              source (no delay, no damping, PHASE in degrees: the form ngspice, LTspice,
//              PSpice and Xyce all read as A*sin(2*pi*f*t + PHASE*pi/180), at t = 0 too;
//              SPICE 3f5's SIN reads five values and drops PHASE), in series for a voltage,
//              side by side for a current; the sources are named after their rows (V3 is
//              row 3), the constant's VDC or IDC.
//   b-source   one behavioural source B1 with V= or I= the constant plus one term
//              A*sin(2*pi*f*time+phi) per row (phi in radians), in the library's order of
//              operations, one term a line.
//
// Every number is the shortest text that reads back as the same double. The text is
// plain ASCII with LF line ends.
#ifndef HARMONODE_HOSTS_SUBCIRCUIT_SUBCIRCUITTEXT_H
#define HARMONODE_HOSTS_SUBCIRCUIT_SUBCIRCUITTEXT_H

#include "hosts/mdxfiles/SeriesRow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using mdxfiles::SeriesRow;

namespace subcircuit {

enum class SourceKind { voltage, current };
enum class SubcircuitForm { sin_chain, b_source };

// "sin-chain" or "b-source"; none for anything else.
std::optional<SubcircuitForm> parse_subcircuit_form(std::string_view name);
const char* subcircuit_form_name(SubcircuitForm form);

struct SubcircuitRequest {
    std::string name;  // a SPICE name (is_spice_name)
    SourceKind kind = SourceKind::voltage;
    SubcircuitForm form = SubcircuitForm::sin_chain;
    // The first comment lines (without "* "): where the table comes from, its summary.
    std::vector<std::string> comments;
};

// Beyond this many rows a subcircuit is no sensible way to hold a table: each row is a
// source of the simulator's matrix (and in series one more node), evaluated at every
// time point and Newton iteration, and the file grows by some 70 bytes a row.
inline constexpr std::size_t kSensibleRows = 5000;

// The subcircuit: the comments, the pins and sign convention, how to place it, then the
// .subckt block. Throws SubcircuitError for a name that is not a SPICE name and for what
// spice_series refuses.
std::string subcircuit_text(const std::vector<SeriesRow>& rows, const SubcircuitRequest& request);

// The elements the subcircuit holds (sources), for the program's report.
std::size_t subcircuit_elements(const std::vector<SeriesRow>& rows, SubcircuitForm form);

}  // namespace subcircuit

#endif
