// harmonode-spice: an ngspice netlist whose external sources are Harmonode instances.
// Its exit statuses are every host's (hosts/program_kit/HostError.h); a netlist whose bindings
// are wrong counts as a usage error, an ngspice error as a failed run.
#include "hosts/embedding/DynamicLibrary.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/mdxfiles/HostFileCheck.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/OutputFile.h"
#include "hosts/program_kit/ProgramMain.h"
#include "hosts/spice/Bindings.h"
#include "hosts/spice/HarmonodeSource.h"
#include "hosts/spice/NetlistScan.h"
#include "hosts/spice/NgspiceSession.h"
#include "hosts/spice/SpiceOptions.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

using embedding::library_beside_program;
using embedding::ModelLibrary;
using mdxfiles::HostInstanceFile;
using mdxfiles::warnings_before_load;
using program_kit::answer_help_or_version;
using program_kit::CommandLine;
using program_kit::data_file_text;
using program_kit::InputFile;
using program_kit::kExitDone;
using program_kit::kExitUsage;
using program_kit::one_line;
using program_kit::OutputFile;
using program_kit::run_failure;
using program_kit::run_reporting_errors;
using program_kit::usage_error;
using spice::BindingCheck;
using spice::check_bindings;
using spice::HarmonodeBinding;
using spice::HarmonodeSource;
using spice::kNetlistBound;
using spice::NetlistProblem;
using spice::NetlistScan;
using spice::NgspiceSession;
using spice::PlotTable;
using spice::scan_netlist;
using spice::spice_command_line;
using spice::spice_help_text;
using spice::spice_options;
using spice::SpiceOptions;

namespace fs = std::filesystem;

namespace {

std::string read_netlist(const std::string& path)
{
    return std::string(InputFile(path, kNetlistBound).bytes());
}

// The CSV of the last plot, put in place whole; a run that fails leaves no file.
void write_output(const SpiceOptions& options, const PlotTable& plot, OutputFile& out)
{
    if (plot.names().empty()) {
        throw run_failure("no analysis produced a plot; " + *options.csv_file + " is not written");
    }
    plot.write_csv(out.stream());  // a failed write sticks to the stream: commit() reports it
    out.commit();
    if (options.csv_on_stdout()) return;
    std::printf("plot %s: %zu rows, %zu vectors", one_line(plot.plot_name()).c_str(),
                plot.row_count(), plot.names().size());
    if (plot.row_count() > 0) {
        std::printf(", %s from %s to %s", one_line(plot.names().front()).c_str(),
                    data_file_text(plot.value(0, 0)).c_str(),
                    data_file_text(plot.value(plot.row_count() - 1, 0)).c_str());
    }
    std::printf("\n");
}

int run(const SpiceOptions& options)
{
    const std::string text = read_netlist(options.netlist);
    const fs::path netlist_path = fs::absolute(options.netlist).lexically_normal();
    const NetlistScan scan = scan_netlist(text, options.netlist);
    const BindingCheck check = check_bindings(scan, netlist_path.parent_path());
    for (const NetlistProblem& problem : check.problems) {
        std::fprintf(stderr, "harmonode-spice: %s:%d: %s\n", one_line(problem.file).c_str(),
                     problem.line, one_line(problem.text).c_str());
    }
    if (!check.problems.empty()) return kExitUsage;
    if (!NgspiceSession::can_source(netlist_path.string())) {
        throw usage_error("ngspice can not source a file whose name holds a single quote: " +
                          netlist_path.string());
    }

    // The checker's findings on every instance's file, before anything runs.
    if (!options.no_check) {
        for (const HarmonodeBinding& binding : check.bindings) {
            const HostInstanceFile file{binding.ch, binding.type,
                                        netlist_path.parent_path().string(), std::nullopt};
            for (const std::string& line : warnings_before_load("harmonode-spice", file)) {
                std::fprintf(stderr, "%s\n", one_line(line).c_str());
            }
        }
    }

    std::unique_ptr<ModelLibrary> library;
    std::vector<std::unique_ptr<HarmonodeSource>> sources;
    std::vector<HarmonodeSource*> bound;
    if (!check.bindings.empty()) {
        library =
            std::make_unique<ModelLibrary>(options.library.value_or(library_beside_program()));
        if (!library->model_name()) throw run_failure("the library declared no model");
        for (const HarmonodeBinding& binding : check.bindings) {
            sources.push_back(std::make_unique<HarmonodeSource>(
                binding, *library, netlist_path.parent_path().string(), !options.no_check));
            bound.push_back(sources.back().get());
        }
    }

    // Opened before ngspice runs: a name that can not be written stops the program first.
    std::optional<OutputFile> csv;
    if (options.csv_file) csv.emplace(*options.csv_file);
    NgspiceSession session(bound, options);
    session.run(netlist_path.string(), scan);
    for (auto& source : sources) source->close();
    if (csv) write_output(options, session.plot(), *csv);
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv)
{
    return run_reporting_errors("harmonode-spice", [&] {
        const CommandLine line =
            spice_command_line(std::vector<std::string>(argv + 1, argv + argc));
        if (const std::optional<int> answered = answer_help_or_version(line, spice_help_text())) {
            return *answered;
        }
        return run(spice_options(line));
    });
}
