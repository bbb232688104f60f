#include "hosts/sim/SimProgram.h"

#include "hosts/embedding/ModelInstance.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/embedding/TableRecord.h"
#include "hosts/mdxfiles/HostFileCheck.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/OutputFile.h"
#include "hosts/program_kit/OutputSet.h"
#include "hosts/program_kit/ProgramMain.h"
#include "hosts/sim/CsvTable.h"
#include "hosts/sim/Options.h"
#include "hosts/sim/RunPicture.h"
#include "hosts/sim/TableDump.h"
#include "hosts/sim/Transient.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

using embedding::decode_table_record;
using embedding::InstanceOptions;
using embedding::library_beside_program;
using embedding::ModelInstance;
using embedding::ModelLibrary;
using mdxfiles::hint_after_message;
using mdxfiles::HostInstanceFile;
using mdxfiles::warnings_before_load;
using program_kit::answer_help_or_version;
using program_kit::CommandLine;
using program_kit::InputFile;
using program_kit::kExitDone;
using program_kit::kGibibyte;
using program_kit::one_line;
using program_kit::OutputFile;
using program_kit::OutputSet;
using program_kit::round_trip_text;
using program_kit::run_failure;
using program_kit::run_reporting_errors;
using program_kit::same_ignoring_case;
using program_kit::usage_error;
using recording::Trace;

namespace sim {

namespace {

std::string current_directory()
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    if (error) throw usage_error("the current directory is unknown; give --host-dir");
    return path.string();
}

// What the instance is handed, as the checker and the hints see it.
HostInstanceFile checked_file(const SimOptions& options, const InstanceOptions& instance)
{
    return HostInstanceFile{instance.ch, instance.type, instance.host_directory, options.dt};
}

bool is_current_source(const std::optional<std::string>& type)
{
    return type && same_ignoring_case(*type, "i_src");
}

InstanceOptions instance_options(const SimOptions& options, Trace& trace)
{
    InstanceOptions instance;
    instance.ch = options.ch;
    instance.type = options.type;
    if (!options.no_host_dir) {
        instance.host_directory = options.host_dir ? *options.host_dir : current_directory();
    }
    // The library's messages go to stderr as they are, one line each (a control character
    // in a file name shown escaped), each followed by a hint where one helps.
    instance.on_message = [file = checked_file(options, instance),
                           hints = !options.no_check](const std::string& message) {
        std::fputs(one_line(message).c_str(), stderr);
        std::fputc('\n', stderr);
        if (hints) {
            if (const auto hint = hint_after_message("harmonode-sim", message, file)) {
                std::fprintf(stderr, "%s\n", one_line(*hint).c_str());
            }
        }
        std::fflush(stderr);
    };
    instance.trace = trace.on() ? &trace : nullptr;
    instance.def_name = options.def_name;
    instance.analysis = static_cast<eAnlsType>(options.analysis);
    instance.gives_memory = !options.refuse_memory;
    return instance;
}

void print_summary(const SimOptions& options, const CsvTable& table)
{
    std::printf("%llu rows written to %s\n", static_cast<unsigned long long>(table.row_count()),
                options.csv_file->c_str());
    std::printf("time %s to %s\n", round_trip_text(table.first_time()).c_str(),
                round_trip_text(table.last_time()).c_str());
    // The series' range under the name of what the source imposes: both columns hold it.
    std::printf("%s %s to %s\n", is_current_source(options.type) ? "IS" : "EMF",
                round_trip_text(table.emf_min()).c_str(), round_trip_text(table.emf_max()).c_str());
}

// The files a run writes: opened before the library is loaded, so that a name that can
// not be written is a usage error before anything runs, and put in place together at the
// end of a run that succeeded. A run that fails leaves none of them but the trace, the
// record of what happened: that is put in place whole, up to where the run ended.
struct RunOutputs {
    OutputSet set;  // all of them in place, or none and the files there before as they were
    OutputFile* trace = nullptr;
    OutputFile* csv = nullptr;
    OutputFile* save = nullptr;
    OutputFile* picture = nullptr;

    explicit RunOutputs(const SimOptions& options)
    {
        if (options.trace_file) trace = &set.add(*options.trace_file);
        if (options.csv_file) csv = &set.add(*options.csv_file);
        if (options.save_file) save = &set.add(*options.save_file);
        if (options.plot_file) picture = &set.add(*options.plot_file);
    }
    void commit() { set.commit(); }
    // After a failed run; the run's own error is the one to report.
    void commit_trace_only() noexcept
    {
        try {
            if (trace) trace->commit();
        } catch (...) {
        }
    }
};

// Everything after the initialisation; the instance closes itself on every other path.
void run_initialised(const SimOptions& options, const std::vector<std::uint8_t>& restore_record,
                     ModelInstance& instance, RunOutputs& outputs)
{
    if (options.restore_file) instance.restore(restore_record, *options.restore_file);
    if (options.dump) {
        write_dump(instance.save(), [](std::string_view piece) {
            if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
                throw run_failure("stdout can not be written");
        });
        instance.close();
        outputs.commit();
        return;
    }
    CsvTable table(outputs.csv ? outputs.csv->stream() : stdout);
    std::vector<CsvRow> picture_rows;
    if (options.plot_file) table.keep_rows_in(&picture_rows);
    run_transient(instance, Load{options.resistance, options.capacitance}, options.grid, table);
    if (!outputs.csv && !table.finish()) throw run_failure("stdout can not be written");
    if (outputs.save) {
        const std::vector<std::uint8_t> record = instance.save();
        outputs.save->write(
            std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    }
    instance.close();
    if (outputs.picture) {
        draw_run_picture(*outputs.picture, picture_rows, options.ch.value_or("harmonode-sim"),
                         !is_current_source(options.type));
    }
    outputs.commit();
    if (options.csv_file) print_summary(options, table);
}

int run(const std::vector<std::string>& arguments)
{
    const CommandLine line = sim_command_line(arguments);
    if (const std::optional<int> answered = answer_help_or_version(line, help_text())) {
        return *answered;
    }
    const SimOptions options = sim_options(line);
    if (options.plot_file) check_run_picture_name(*options.plot_file);
    // The files the host is given, before the library is loaded. A record of a table of
    // tens of millions of rows fits the bound.
    std::vector<std::uint8_t> restore_record;
    if (options.restore_file) {
        const InputFile file(*options.restore_file, {"an archive record", kGibibyte});
        restore_record.assign(file.bytes().begin(), file.bytes().end());
    }
    RunOutputs outputs(options);

    // Every host operation goes to the trace file as it happens; nothing is kept.
    Trace trace;
    trace.set_on(outputs.trace != nullptr);
    trace.set_kept(false);
    trace.mirror_to(outputs.trace ? outputs.trace->stream() : nullptr);
    try {
        const ModelLibrary library(options.library ? *options.library : library_beside_program(),
                                   trace.on() ? &trace : nullptr);
        const InstanceOptions given = instance_options(options, trace);
        if (!options.no_check) {
            for (const std::string& warning :
                 warnings_before_load("harmonode-sim", checked_file(options, given))) {
                std::fprintf(stderr, "%s\n", one_line(warning).c_str());
            }
            std::fflush(stderr);
        }
        ModelInstance instance(library, given);
        run_initialised(options, restore_record, instance, outputs);
    } catch (...) {
        outputs.commit_trace_only();
        throw;
    }
    return kExitDone;
}

}  // namespace

int run_program(const std::vector<std::string>& arguments)
{
    return run_reporting_errors("harmonode-sim", [&] { return run(arguments); });
}

}  // namespace sim
