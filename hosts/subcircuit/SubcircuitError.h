// What the subcircuit writer refuses: a table no SPICE source can hold (no rows, a value
// that is not a finite number) or a name that is not a SPICE name. One line of text with
// the row and the value; the command that asked says which file and which option.
#ifndef HARMONODE_HOSTS_SUBCIRCUIT_SUBCIRCUITERROR_H
#define HARMONODE_HOSTS_SUBCIRCUIT_SUBCIRCUITERROR_H

#include <stdexcept>
#include <string>

namespace subcircuit {

class SubcircuitError : public std::runtime_error {
public:
    explicit SubcircuitError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace subcircuit

#endif
