// Running a command line with the POSIX shell, as a user types it, for the tests that run
// the built programs and ngspice: quoting words for it and running the line in a folder.
#ifndef HARMONODE_TESTS_SUPPORT_SHELLCOMMAND_H
#define HARMONODE_TESTS_SUPPORT_SHELLCOMMAND_H

#include <filesystem>
#include <string>

// The text as one shell word, whatever it holds (single quotes, each ' written as '\'').
std::string shell_quoted(const std::string& text);

// Runs the command line with sh; its exit status, or -1 when it did not exit by itself
// (killed by a signal) or no shell could be run.
int run_command_line(const std::string& command_line);

// Runs the command line with sh in the folder, likewise.
int run_command_line_in(const std::filesystem::path& folder, const std::string& command_line);

#endif
