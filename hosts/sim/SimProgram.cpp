#include "hosts/sim/SimProgram.h"

#include "hosts/common/BriefNumber.h"
#include "hosts/sim/CsvTable.h"
#include "hosts/sim/HostFiles.h"
#include "hosts/sim/LoadedModel.h"
#include "hosts/sim/Options.h"
#include "hosts/sim/SimError.h"
#include "hosts/sim/TableRecord.h"
#include "hosts/sim/Transient.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

std::string current_directory()
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    if (error) throw usage_error("the current directory is unknown; give --host-dir");
    return path.string();
}

void set_instance_answers(const SimOptions& options, const std::optional<std::string>& declared,
                          RecordingInstance& instance)
{
    instance.def_name = options.def_name ? options.def_name : declared;
    instance.analysis_type = static_cast<eAnlsType>(options.analysis);
    if (options.ch) instance.parameters["CH"] = *options.ch;
    if (options.type) instance.parameters["TYPE"] = *options.type;
    instance.gives_memory = !options.refuse_memory;
    if (options.no_host_dir) {
        instance.host_path.reset();
    } else {
        instance.host_path = options.host_dir ? *options.host_dir : current_directory();
    }
}

void print_summary(const SimOptions& options, const CsvTable& table)
{
    std::printf("%llu rows written to %s\n", static_cast<unsigned long long>(table.row_count()),
                options.csv_file->c_str());
    std::printf("time %s to %s\n", brief_number(table.first_time()).c_str(),
                brief_number(table.last_time()).c_str());
    std::printf("EMF %s to %s\n", brief_number(table.emf_min()).c_str(),
                brief_number(table.emf_max()).c_str());
}

// Everything after the initialisation began; the instance is closed on every path.
void run_initialised(const SimOptions& options, const std::vector<std::uint8_t>& restore_record,
                     LoadedModel& model, std::FILE* csv_file)
{
    model.initialize();
    if (options.restore_file) model.restore(restore_record, *options.restore_file);
    if (options.dump) {
        const std::string text = dump_text(decode_table_record(model.store()));
        std::fputs(text.c_str(), stdout);
        model.close(true);
        return;
    }
    CsvTable table(csv_file != nullptr ? csv_file : stdout);
    run_transient(model, Load{options.resistance, options.capacitance}, options.grid, table);
    if (!table.finish()) {
        throw usage_error((options.csv_file ? *options.csv_file : std::string("stdout")) +
                          " can not be written");
    }
    if (options.save_file) write_whole_file(*options.save_file, model.store());
    model.close(true);
    if (options.csv_file) print_summary(options, table);
}

int run(const std::vector<std::string>& arguments)
{
    SimOptions options;
    try {
        options = parse_options(arguments);
    } catch (const SimError& error) {
        throw usage_error(std::string(error.what()) + " (see harmonode-sim --help)");
    }
    if (options.help) {
        std::fputs(help_text(), stdout);
        return kExitDone;
    }
    if (options.version) {
        std::printf("harmonode-sim %s\n", HARMONODE_VERSION);
        return kExitDone;
    }
    // The files the host is given, before the library is loaded.
    const std::vector<std::uint8_t> restore_record =
        options.restore_file ? read_whole_file(*options.restore_file) : std::vector<std::uint8_t>();
    const OutputFile trace_file(options.trace_file);
    const OutputFile csv_file(options.csv_file);

    LoadedModel model(options.library ? *options.library : library_beside_program());
    model.trace_to(trace_file.get());
    const std::optional<std::string> declared = model.declare_model();
    set_instance_answers(options, declared, model.instance());
    model.register_instance();
    model.prepare();
    try {
        run_initialised(options, restore_record, model, csv_file.get());
    } catch (...) {
        model.close(false);
        throw;
    }
    return kExitDone;
}

}  // namespace

int run_program(const std::vector<std::string>& arguments)
{
    try {
        return run(arguments);
    } catch (const SimError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "harmonode-sim: %s\n", error.what());
        return error.status();
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "harmonode-sim: %s\n", error.what());
        return kExitRunFailed;
    }
}
