#include "hosts/sim/Options.h"

#include "hosts/common/HostError.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// A number as strtod reads it in the C locale ("inf" included); the whole text must be it.
double number_value(const std::string& option, const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (text.empty() || end != begin + text.size() || std::isnan(value) ||
        (errno == ERANGE && std::isinf(value))) {
        throw usage_error(option + " needs a number, not \"" + text + "\"");
    }
    return value;
}

std::int32_t integer_value(const std::string& option, const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (text.empty() || end != begin + text.size() || errno == ERANGE ||
        value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw usage_error(option + " needs a 32-bit integer, not \"" + text + "\"");
    }
    return static_cast<std::int32_t>(value);
}

using TextSetter = std::function<void(SimOptions&, const std::string&)>;
using FlagSetter = std::function<void(SimOptions&)>;

const std::map<std::string, TextSetter>& options_with_value()
{
    static const std::map<std::string, TextSetter> table = {
        {"--ch", [](SimOptions& o, const std::string& v) { o.ch = v; }},
        {"--type", [](SimOptions& o, const std::string& v) { o.type = v; }},
        {"--lib", [](SimOptions& o, const std::string& v) { o.library = v; }},
        {"--host-dir", [](SimOptions& o, const std::string& v) { o.host_dir = v; }},
        {"--def-name", [](SimOptions& o, const std::string& v) { o.def_name = v; }},
        {"--analysis",
         [](SimOptions& o, const std::string& v) { o.analysis = integer_value("--analysis", v); }},
        {"-o", [](SimOptions& o, const std::string& v) { o.csv_file = v; }},
        {"--save", [](SimOptions& o, const std::string& v) { o.save_file = v; }},
        {"--restore", [](SimOptions& o, const std::string& v) { o.restore_file = v; }},
        {"--trace", [](SimOptions& o, const std::string& v) { o.trace_file = v; }},
        {"--plot", [](SimOptions& o, const std::string& v) { o.plot_file = v; }},
        {"--r", [](SimOptions& o, const std::string& v) { o.resistance = number_value("--r", v); }},
        {"--c",
         [](SimOptions& o, const std::string& v) { o.capacitance = number_value("--c", v); }},
        {"--tstart",
         [](SimOptions& o, const std::string& v) { o.tstart = number_value("--tstart", v); }},
        {"--tstop",
         [](SimOptions& o, const std::string& v) { o.tstop = number_value("--tstop", v); }},
        {"--dt", [](SimOptions& o, const std::string& v) { o.dt = number_value("--dt", v); }},
    };
    return table;
}

const std::map<std::string, FlagSetter>& flags()
{
    static const std::map<std::string, FlagSetter> table = {
        {"--help", [](SimOptions& o) { o.help = true; }},
        {"--version", [](SimOptions& o) { o.version = true; }},
        {"--no-host-dir", [](SimOptions& o) { o.no_host_dir = true; }},
        {"--refuse-memory", [](SimOptions& o) { o.refuse_memory = true; }},
        {"--dump", [](SimOptions& o) { o.dump = true; }},
        {"--no-check", [](SimOptions& o) { o.no_check = true; }},
    };
    return table;
}

void check_together(const SimOptions& options)
{
    if (options.no_host_dir && options.host_dir) {
        throw usage_error("--host-dir and --no-host-dir exclude each other");
    }
    if (options.dump && (options.csv_file || options.save_file || options.plot_file)) {
        throw usage_error("--dump makes no run: -o, --save and --plot can not be used with it");
    }
    if (!(options.resistance >= 0.0)) throw usage_error("--r must be 0 or more (inf: no resistor)");
    if (!(options.capacitance >= 0.0) || std::isinf(options.capacitance)) {
        throw usage_error("--c must be a finite number, 0 or more");
    }
}

}  // namespace

SimOptions parse_options(const std::vector<std::string>& arguments)
{
    SimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // --name=value as well as --name value.
        const auto equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        if (const auto flag = flags().find(name); flag != flags().end()) {
            if (value) throw usage_error(name + " takes no value");
            flag->second(options);
            continue;
        }
        const auto option = options_with_value().find(name);
        if (option == options_with_value().end()) {
            throw usage_error(name.rfind("-", 0) == 0 ? "unknown option " + name
                                                      : "unexpected argument \"" + name + "\"");
        }
        if (!value) {
            if (i + 1 == arguments.size()) throw usage_error(name + " needs a value");
            value = arguments[++i];
        }
        option->second(options, *value);
    }
    if (options.help || options.version) return options;
    check_together(options);
    options.grid = make_time_grid(options.tstart, options.tstop, options.dt);
    return options;
}
