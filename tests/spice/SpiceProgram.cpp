#include "tests/spice/SpiceProgram.h"

#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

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
    std::string command = "cd " + quoted(folder.path().string()) + " && " + program;
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(out_file) + " 2>" + quoted(err_file);

    SpiceResult result;
    const int raw = std::system(command.c_str());
    result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = file_text(out_file);
    result.err = file_text(err_file);
    return result;
}

}  // namespace

SpiceResult run_spice(const std::vector<std::string>& arguments, const TempDir& folder)
{
    return run_in(quoted(HX_SPICE_PROGRAM), arguments, folder);
}

SpiceResult run_ngspice_batch(const std::string& netlist, const TempDir& folder)
{
    return run_in("ngspice", {"-b", netlist}, folder);
}

bool ngspice_runs()
{
    return std::system("ngspice --version >/dev/null 2>&1") == 0;
}

int CsvTable::column(const std::string& name) const
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

CsvTable read_csv(const std::string& path)
{
    CsvTable table;
    std::istringstream lines(file_text(path));
    std::string line;
    if (std::getline(lines, line)) {
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');) table.names.push_back(name);
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (std::string field; std::getline(fields, field, ',');)
            row.push_back(std::strtod(field.c_str(), nullptr));
        table.rows.push_back(std::move(row));
    }
    return table;
}
