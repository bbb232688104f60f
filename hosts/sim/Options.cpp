#include "hosts/sim/Options.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/SpiceNumber.h"

#include <cmath>
#include <optional>
#include <string>

using program_kit::CommandLine;
using program_kit::HostError;
using program_kit::kSpiceScaleFactors;
using program_kit::OptionDeclaration;
using program_kit::OptionForm;
using program_kit::spice_number;

namespace sim {

namespace {

// The names here must match the strings that sim_options() looks up, and the form says whether an
// option takes a value.
const std::vector<OptionDeclaration>& sim_declarations()
{
    static const std::vector<OptionDeclaration> declarations = {
        {"--ch", OptionForm::kWithValue},       {"--type", OptionForm::kWithValue},
        {"--lib", OptionForm::kWithValue},      {"--host-dir", OptionForm::kWithValue},
        {"--no-host-dir", OptionForm::kFlag},   {"--def-name", OptionForm::kWithValue},
        {"--analysis", OptionForm::kWithValue}, {"--refuse-memory", OptionForm::kFlag},
        {"-o", OptionForm::kWithValue},         {"--dump", OptionForm::kFlag},
        {"--save", OptionForm::kWithValue},     {"--restore", OptionForm::kWithValue},
        {"--trace", OptionForm::kWithValue},    {"--plot", OptionForm::kWithValue},
        {"--no-check", OptionForm::kFlag},      {"--r", OptionForm::kWithValue},
        {"--c", OptionForm::kWithValue},        {"--tstart", OptionForm::kWithValue},
        {"--tstop", OptionForm::kWithValue},    {"--dt", OptionForm::kWithValue},
    };
    return declarations;
}

// A value of the circuit or the time grid, plain or with SPICE's scale factors ("40m",
// "100u", "1k", "2meg"), nan refused.
std::optional<double> circuit_value(const CommandLine& line, const std::string& name)
{
    const std::optional<std::string> given = line.text(name);
    if (!given) return std::nullopt;
    const std::optional<double> value = spice_number(*given);
    if (!value || std::isnan(*value)) {
        throw line.usage(name + " needs a number, plain or with one of SPICE's scale factors " +
                         kSpiceScaleFactors + ", not \"" + *given + "\"");
    }
    return value;
}

void check_together(const CommandLine& line, const SimOptions& options)
{
    line.refuse_together("--host-dir", "--no-host-dir");
    // --restore and --trace stay allowed, since a dump can follow a restore and still calls the
    // library.
    if (options.dump && (options.csv_file || options.save_file || options.plot_file)) {
        throw line.usage("--dump makes no run: -o, --save and --plot can not be used with it");
    }
    // Written as a negated comparison so that NaN is refused too: NaN >= 0 is false, as is -5 >=
    // 0, while infinity passes and means no resistor.
    if (!(options.resistance >= 0.0)) throw line.usage("--r must be 0 or more (inf: no resistor)");
    // Infinity passes the first test, so it needs its own; it would make the capacitor's
    // conductance C/dt infinite.
    if (!(options.capacitance >= 0.0) || std::isinf(options.capacitance)) {
        throw line.usage("--c must be a finite number, 0 or more");
    }
}

}  // namespace

CommandLine sim_command_line(const std::vector<std::string>& arguments)
{
    return CommandLine({"harmonode-sim"}, sim_declarations(), arguments);
}

SimOptions sim_options(const CommandLine& line)
{
    if (!line.arguments().empty()) {
        throw line.usage("unexpected argument \"" + line.arguments().front() + "\"");
    }
    SimOptions options;
    options.ch = line.text("--ch");
    options.type = line.text("--type");
    options.library = line.text("--lib");
    options.host_dir = line.text("--host-dir");
    options.no_host_dir = line.flag("--no-host-dir");
    options.def_name = line.text("--def-name");
    options.analysis = line.integer("--analysis").value_or(0);
    options.refuse_memory = line.flag("--refuse-memory");
    options.csv_file = line.text("-o");
    options.dump = line.flag("--dump");
    options.save_file = line.text("--save");
    options.restore_file = line.text("--restore");
    options.trace_file = line.text("--trace");
    options.plot_file = line.text("--plot");
    options.no_check = line.flag("--no-check");
    options.resistance = circuit_value(line, "--r").value_or(options.resistance);
    options.capacitance = circuit_value(line, "--c").value_or(options.capacitance);
    options.tstart = circuit_value(line, "--tstart").value_or(options.tstart);
    options.tstop = circuit_value(line, "--tstop").value_or(options.tstop);
    options.dt = circuit_value(line, "--dt").value_or(options.dt);
    check_together(line, options);
    try {
        options.grid = make_time_grid(options.tstart, options.tstop, options.dt);
    } catch (const HostError& error) {
        throw line.usage(error.what());
    }
    return options;
}

SimOptions parse_options(const std::vector<std::string>& arguments)
{
    return sim_options(sim_command_line(arguments));
}

}  // namespace sim
