#include "hosts/program_kit/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

namespace program_kit {

#ifndef HARMONODE_VERSION
#define HARMONODE_VERSION "unknown"
#endif

namespace {

bool is_option(const std::string& argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

// The whole of text as a number of type T, or nothing.
template <typename T>
std::optional<T> whole_number(const std::string& text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::string CommandName::full() const
{
    return command.empty() ? program : program + " " + command;
}

CommandLine::CommandLine(CommandName name, const std::vector<OptionDeclaration>& options,
                         const std::vector<std::string>& arguments)
    : name_(std::move(name)), options_(options), given_nothing_(arguments.empty())
{
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_ended || !is_option(argument)) {
            arguments_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        std::string given_name = argument;
        std::optional<std::string> value;
        const std::size_t equals = argument.find('=');
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            given_name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (given_name == "--help" || given_name == "-h" || given_name == "--version") {
            if (value) throw usage(given_name + " takes no value");
            (given_name == "--version" ? version_ : help_) = true;
            continue;
        }
        const OptionDeclaration& option = declared(given_name);
        if (option.form == OptionForm::kFlag) {
            if (value) throw usage(given_name + " takes no value");
        } else if (!value) {
            if (i + 1 == arguments.size()) throw usage(given_name + " needs a value");
            value = arguments[++i];
        }
        const auto [entry, first] = values_.try_emplace(option.name);
        if (!first && !option.repeatable) {
            throw usage(option.name + " is given twice; give it once");
        }
        if (value) entry->second.push_back(*value);
    }
}

const OptionDeclaration& CommandLine::declared(const std::string& name) const
{
    for (const OptionDeclaration& option : options_) {
        if (option.name == name || (!option.alias.empty() && option.alias == name)) return option;
    }
    throw usage("unknown option " + name);
}

bool CommandLine::flag(const std::string& name) const
{
    return values_.count(name) != 0;
}

void CommandLine::refuse_together(const std::string& first, const std::string& second) const
{
    if (flag(first) && flag(second)) throw usage(first + " and " + second + " exclude each other");
}

std::optional<std::string> CommandLine::text(const std::string& name) const
{
    const auto found = values_.find(name);
    if (found == values_.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
}

std::vector<std::string> CommandLine::values(const std::string& name) const
{
    const auto found = values_.find(name);
    return found == values_.end() ? std::vector<std::string>() : found->second;
}

std::string CommandLine::needed_text(const std::string& name, const std::string& placeholder) const
{
    const std::optional<std::string> given = text(name);
    if (!given || given->empty()) throw usage(name + " " + placeholder + " is needed");
    return *given;
}

HostError CommandLine::value_error(const std::string& name, const std::string& wanted) const
{
    return usage(name + " needs " + wanted + ", not \"" + *text(name) + "\"");
}

std::optional<double> CommandLine::number(const std::string& name) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    const std::optional<double> value = whole_number<double>(*given);
    if (!value || std::isnan(*value)) throw value_error(name, "a number");
    return value;
}

std::optional<double> CommandLine::finite_number(const std::string& name) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    const std::optional<double> value = whole_number<double>(*given);
    if (!value || !std::isfinite(*value)) throw value_error(name, "a finite number");
    return value;
}

std::optional<double> CommandLine::positive_number(const std::string& name) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    const std::optional<double> value = whole_number<double>(*given);
    if (!value || !std::isfinite(*value) || !(*value > 0.0)) {
        throw value_error(name, "a number above 0");
    }
    return value;
}

std::optional<std::int32_t> CommandLine::integer(const std::string& name) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    const std::optional<std::int32_t> value = whole_number<std::int32_t>(*given);
    if (!value) throw value_error(name, "a 32-bit integer");
    return value;
}

std::optional<std::size_t> CommandLine::count(const std::string& name, std::size_t most) const
{
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    const std::optional<unsigned long long> value = whole_number<unsigned long long>(*given);
    if (!value || *value < 1 || *value > most) {
        throw value_error(name, "a whole number from 1 to " + std::to_string(most));
    }
    return static_cast<std::size_t>(*value);
}

std::string CommandLine::one_argument(const std::string& what) const
{
    if (arguments_.size() == 1) return arguments_.front();
    throw usage(arguments_.empty() ? "no " + what
                                   : "one " + what + ", not " + std::to_string(arguments_.size()));
}

HostError CommandLine::usage(const std::string& what) const
{
    const std::string command = name_.command.empty() ? std::string() : name_.command + ": ";
    return usage_error(command + what + " (see " + name_.full() + " --help)");
}

std::optional<int> answer_help_or_version(const CommandLine& line, const char* help_text,
                                          bool nothing_is_enough)
{
    if (line.help_wanted()) {
        std::fputs(help_text, stdout);
        return kExitDone;
    }
    if (line.version_wanted()) {
        std::printf("%s %s\n", line.name().program.c_str(), HARMONODE_VERSION);
        return kExitDone;
    }
    if (line.empty() && !nothing_is_enough) {
        std::fputs(help_text, stderr);
        return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace program_kit
