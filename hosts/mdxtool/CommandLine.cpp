/*
 * Sorts a subcommand's arguments once, in the constructor, into option values, flags and files,
 * and answers typed questions about them later. Values are kept as text and parsed when asked for,
 * so a malformed number is reported by the getter and not by the constructor. An option that was
 * not given yields an empty optional, while one given with a bad value throws.
 */
#include "hosts/mdxtool/CommandLine.h"

#include "hosts/mdxtool/ToolError.h"

#include <charconv>
#include <cmath>

CommandLine::CommandLine(const std::string& command, const CommandArguments& arguments,
                         const std::set<std::string>& value_options,
                         const std::set<std::string>& flags)
    : command_(command)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as files.
        if (argument.size() < 2 || argument[0] != '-') {
            files_.push_back(argument);
            continue;
        }
        std::string name = argument;
        std::optional<std::string> attached;
        const std::size_t equals = argument.find('=');
        // The "=" form is split for long options: "--f0=50" gives the name "--f0" and the value
        // "50", while "-o=x" stays whole and is looked up under that name.
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        if (value_options.count(name) != 0) {
            if (!attached) {
                if (i + 1 >= arguments.size()) {
                    throw tool_usage_error(command_ + ": " + name + " needs a value");
                }
                // The next argument is taken whatever it looks like, so "--f0 -50" gives "-50";
                // the extra step of i keeps it from being read again as an option.
                attached = arguments[++i];
            }
            // A repeated option keeps its last value.
            values_[name] = *attached;
        } else if (flags.count(name) != 0 && !attached) {
            // A flag written with "=value" falls through to the unknown option error.
            flags_.insert(name);
        } else {
            throw tool_usage_error(command_ + ": unknown option " + argument +
                                   " (see harmonode-mdx " + command_ + " --help)");
        }
    }
}

std::optional<std::string> CommandLine::text(const std::string& name) const
{
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::optional<double> CommandLine::number(const std::string& name) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    double value = 0.0;
    const char* end = given->data() + given->size();
    const auto [stop, error] = std::from_chars(given->data(), end, value);
    // from_chars stops at the first character it cannot use, so "50Hz" is caught by stop != end.
    // It also parses "inf" and "nan", which isfinite turns away.
    if (given->empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        throw tool_usage_error(command_ + ": " + name + " " + *given + ": not a number");
    }
    return value;
}

std::optional<double> CommandLine::positive_number(const std::string& name) const
{
    const std::optional<double> value = number(name);
    if (value && !(*value > 0.0)) {
        // text(name) holds a value here, because number returned one.
        throw tool_usage_error(command_ + ": " + name + " " + *text(name) + ": must be above 0");
    }
    return value;
}

std::optional<std::size_t> CommandLine::count(const std::string& name) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    unsigned long long value = 0;
    const char* end = given->data() + given->size();
    const auto [stop, error] = std::from_chars(given->data(), end, value);
    // Parsing into an unsigned type refuses a minus sign, and a number too large for it sets
    // error. The upper limit keeps the cast to size_t lossless where that type has 32 bits.
    if (given->empty() || error != std::errc() || stop != end || value < 1 || value > 100000000) {
        throw tool_usage_error(command_ + ": " + name + " " + *given +
                               ": must be a whole number from 1 to 100000000");
    }
    return static_cast<std::size_t>(value);
}

std::string CommandLine::input_file() const
{
    if (files_.size() != 1) {
        throw tool_usage_error(command_ + ": " +
                               (files_.empty()
                                    ? std::string("no input file")
                                    : "one input file, not " + std::to_string(files_.size())) +
                               " (see harmonode-mdx " + command_ + " --help)");
    }
    return files_.front();
}

std::string CommandLine::output_file() const
{
    const std::optional<std::string> output = text("-o");
    // An empty name, as from -o "", is refused like a missing one.
    if (!output || output->empty()) {
        throw tool_usage_error(command_ + ": -o OUT is needed (see harmonode-mdx " + command_ +
                               " --help)");
    }
    return *output;
}

MdxFormat CommandLine::format() const
{
    const std::optional<std::string> given = text("--format");
    if (!given) return MdxFormat::text;
    const std::optional<MdxFormat> format = parse_mdx_format(*given);
    if (!format) {
        throw tool_usage_error(command_ + ": --format " + *given + ": must be one of " +
                               mdx_format_names());
    }
    return *format;
}
