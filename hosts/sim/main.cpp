// harmonode-sim: a command-line host that loads the model library and runs one instance
// of its model over a transient analysis (see --help).
#include "hosts/sim/SimProgram.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#endif

using sim::run_program;

int main(int argc, char** argv)
{
#ifdef _WIN32
    // LF line ends in the CSV, the dump and the messages, as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return run_program(std::vector<std::string>(argv + 1, argv + argc));
}
