#include "tests/codemodel/NgspiceBatch.h"

#include "tests/support/FileText.h"
#include "tests/support/ShellCommand.h"

#include <cstdlib>
#include <sstream>

namespace {

// A line of valgrind's log that holds nothing but its "==pid==" prefix.
bool is_separator(const std::string& line)
{
    if (line.rfind("==", 0) != 0) return false;
    // The search starts behind the opening "==": in "==41== " the closing pair is at 4 and only
    // blanks follow from 6 on, so the line separates records, while "==41== Invalid read" has text
    // there and does not.
    const std::size_t close = line.find("==", 2);
    return close != std::string::npos &&
           line.find_first_not_of(' ', close + 2) == std::string::npos;
}

}  // namespace

std::string ngspice_program()
{
    return HX_NGSPICE_PROGRAM;
}

std::string code_model()
{
    return HX_CODE_MODEL;
}

bool have_valgrind()
{
    return run_command_line("valgrind --version >/dev/null 2>&1") == 0;
}

namespace {

// ngspice -b on the netlist, run in folder/run_folder, HOME set to home.
BatchResult run_batch(const TempDir& folder, const std::string& run_folder,
                      const std::string& netlist, bool under_valgrind, const std::string& home)
{
    const std::string output_file = (folder.path() / "ngspice.output").string();
    const std::string valgrind_file = (folder.path() / "valgrind.log").string();
    std::string command = "HOME=" + shell_quoted(home) + " ";
    if (under_valgrind) {
        command +=
            "valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible "
            "--num-callers=40 --log-file=" +
            shell_quoted(valgrind_file) + " ";
    }
    command += shell_quoted(ngspice_program()) + " -b " + shell_quoted(netlist) + " >" +
               shell_quoted(output_file) + " 2>&1";

    BatchResult result;
    result.status = run_command_line_in(folder.path() / run_folder, command);
    result.output = file_text(output_file);
    if (under_valgrind) result.valgrind = file_text(valgrind_file);
    return result;
}

}  // namespace

BatchResult run_ngspice(const TempDir& folder, const std::string& netlist, bool under_valgrind,
                        InitFile init)
{
    const std::string home =
        init == InitFile::kHome ? (folder.path() / "home").string() : folder.path().string();
    if (init != InitFile::kNone) {
        folder.write(init == InitFile::kHome ? "home/.spiceinit" : ".spiceinit",
                     "codemodel " + code_model() + "\n");
    }
    return run_batch(folder, ".", netlist, under_valgrind, home);
}

BatchResult run_ngspice_in(const TempDir& folder, const std::string& run_folder,
                           const std::string& netlist)
{
    folder.write(run_folder + "/.spiceinit", "codemodel " + code_model() + "\n");
    return run_batch(folder, run_folder, netlist, false, folder.path().string());
}

std::vector<std::string> records_of_ours(const std::string& valgrind_log)
{
    // Records are separated by lines that hold nothing but valgrind's "==pid==" prefix.
    std::vector<std::string> records;
    std::istringstream lines(valgrind_log);
    std::string record;
    // A record must both name one of our binaries or sources and carry the wording of an error or
    // a leak; a mere path containing "harmonode" is not enough.
    const auto flush = [&] {
        const bool ours = record.find("harmonode") != std::string::npos ||
                          record.find("CodeModelSource") != std::string::npos ||
                          record.find("DeviceGuard") != std::string::npos ||
                          record.find("cfunc.c") != std::string::npos ||
                          record.find("ModelInstance") != std::string::npos;
        const bool is_report = record.find("lost in loss record") != std::string::npos ||
                               record.find("Invalid ") != std::string::npos ||
                               record.find("uninitialised") != std::string::npos ||
                               record.find("Mismatched") != std::string::npos;
        if (ours && is_report) records.push_back(record);
        record.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (is_separator(line)) {
            flush();
        } else {
            record += line + "\n";
        }
    }
    // The last record need not be followed by a separator, so it is closed here.
    flush();
    return records;
}

VectorTable read_data(const std::string& path)
{
    VectorTable table;
    std::istringstream lines(file_text(path));
    std::string line;
    if (std::getline(lines, line)) {
        std::istringstream names(line);
        for (std::string name; names >> name;) table.names.push_back(name);
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double value; fields >> value;) row.push_back(value);
        // Only rows with one number per name are kept: under three names, "0 1.5" is dropped.
        if (row.size() == table.names.size()) table.rows.push_back(std::move(row));
    }
    return table;
}

std::string write_data_control(const std::string& file, const std::vector<std::string>& vectors,
                               int significant_digits)
{
    std::string control = ".control\nset wr_singlescale\nset wr_vecnames\n";
    // wrdata writes %.*e with numdgt digits after the point.
    if (significant_digits > 0)
        control += "set numdgt=" + std::to_string(significant_digits - 1) + "\n";
    control += "run\nwrdata " + file;
    for (const std::string& vector : vectors) control += " " + vector;
    return control + "\n.endc\n";
}
