// Running the real ngspice in batch mode (ngspice -b) on netlists that use the built
// harmonode.cm, as a user does: a .spiceinit loads the code model (HOME points into the
// test's folder, so no user's own .spiceinit takes part), and reading what it wrote.
#ifndef HARMONODE_TESTS_CODEMODEL_NGSPICEBATCH_H
#define HARMONODE_TESTS_CODEMODEL_NGSPICEBATCH_H

#include "tests/support/TempDir.h"
#include "tests/support/VectorTable.h"

#include <string>
#include <vector>

struct BatchResult {
    int status = -1;       // ngspice's exit status, -1 when it did not exit by itself
    std::string output;    // stdout and stderr, interleaved as ngspice wrote them
    std::string valgrind;  // valgrind's log, when run under valgrind
};

// The ngspice program and the built code model.
std::string ngspice_program();
std::string code_model();

// Where the .spiceinit that loads the code model (codemodel <code_model()>) is written.
enum class InitFile {
    kCurrentFolder,  // the netlist's folder, where ngspice runs
    kHome,           // HOME (a folder of its own inside the netlist's folder)
    kNone,           // nowhere: the netlist loads the code model itself
};

// Runs ngspice -b on the netlist in the folder, HOME set to the folder (or to its "home"
// for InitFile::kHome); under valgrind (its memory check with leak search) when asked.
BatchResult run_ngspice(const TempDir& folder, const std::string& netlist,
                        bool under_valgrind = false, InitFile init = InitFile::kCurrentFolder);

// As users run it: ngspice -b on the netlist (a name relative to run_folder) with ngspice
// running in run_folder (a folder of folder's), which the .spiceinit that loads the code
// model is written into; HOME set to folder.
BatchResult run_ngspice_in(const TempDir& folder, const std::string& run_folder,
                           const std::string& netlist);

// True when valgrind can be run here.
bool have_valgrind();

// The records of valgrind's log (errors and leaks) that involve the code model or the
// library: a frame in harmonode.cm, libharmonode.so or the sources built into them.
std::vector<std::string> records_of_ours(const std::string& valgrind_log);

// A file written by ngspice's wrdata with wr_singlescale and wr_vecnames: its names and
// rows (the scale first).
VectorTable read_data(const std::string& path);

// The control block that runs the netlist's analysis and writes these vectors to file;
// with significant_digits, each value with that many digits (ngspice's numdgt; 17 gives
// every double to its last bit), otherwise with wrdata's 9.
std::string write_data_control(const std::string& file, const std::vector<std::string>& vectors,
                               int significant_digits = 0);

#endif
