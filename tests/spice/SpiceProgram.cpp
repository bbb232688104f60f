/*
 * Builds a shell line from quoted arguments, runs it in the test's folder with both output streams
 * sent to files there, and hands back their text with the exit status. The harmonode-spice and
 * ngspice runs share this path through run_in, and read_csv turns a table written by such a run
 * into numbers.
 */
#include "tests/spice/SpiceProgram.h"

#include "tests/support/ShellCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string harmonode_library()
{
    return HX_HARMONODE_LIBRARY;
}
std::string misbehaving_library()
{
    return HX_MISBEHAVING_LIBRARY;
}

namespace {

SpiceResult run_in(const std::string& program, const std::vector<std::string>& arguments,
                   const TempDir& folder)
{
    const std::string out_file = (folder.path() / "spice.stdout").string();
    const std::string err_file = (folder.path() / "spice.stderr").string();
    // The program is spliced in unquoted, so a path has to arrive already quoted, as run_spice
    // passes it.
    std::string command = program;
    for (const std::string& argument : arguments) command += " " + shell_quoted(argument);
    command += " >" + shell_quoted(out_file) + " 2>" + shell_quoted(err_file);

    SpiceResult result;
    result.status = run_command_line_in(folder.path(), command);
    // The shell has finished by now, so both files are complete; a second run in the same folder
    // overwrites them.
    result.out = file_text(out_file);
    result.err = file_text(err_file);
    return result;
}

}  // namespace

SpiceResult run_spice(const std::vector<std::string>& arguments, const TempDir& folder)
{
    return run_in(shell_quoted(HX_SPICE_PROGRAM), arguments, folder);
}

SpiceResult run_ngspice_batch(const std::string& netlist, const TempDir& folder)
{
    return run_in("ngspice", {"-b", netlist}, folder);
}

bool ngspice_runs()
{
    return run_command_line("ngspice --version >/dev/null 2>&1") == 0;
}

VectorTable read_csv(const std::string& path)
{
    VectorTable table;
    std::istringstream lines(file_text(path));
    std::string line;
    if (std::getline(lines, line)) {
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');) table.names.push_back(name);
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        // strtod turns a field that is not a number into 0 and follows the process locale's
        // decimal mark.
        for (std::string field; std::getline(fields, field, ',');)
            row.push_back(std::strtod(field.c_str(), nullptr));
        table.rows.push_back(std::move(row));
    }
    return table;
}
