// Runs a program as a user does and collects what it printed and its exit status.
#ifndef HARMONODE_TESTS_SIM_RUNPROGRAM_H
#define HARMONODE_TESTS_SIM_RUNPROGRAM_H

#include <string>
#include <vector>
#include "tests/support/FileText.h"

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// arguments[0] is the program (a path). working_directory "" keeps the test's own.
// extra_environment: NAME=VALUE entries added to the test's environment.
ProgramResult run_program_of_test(const std::vector<std::string>& arguments,
                                  const std::string& working_directory = "",
                                  const std::vector<std::string>& extra_environment = {});

// Where the test programs find the build: the native harmonode-sim and library, and the
// source tree's examples.
std::string sim_program();
std::string model_library();
std::string fake_library();
std::string source_dir();

#endif
