// The arguments of a subcommand: options with a value ("--f0 50" or "--f0=50"), flags,
// and the files between them. Anything else is a usage error naming the command.
#ifndef HARMONODE_HOSTS_MDXTOOL_COMMANDLINE_H
#define HARMONODE_HOSTS_MDXTOOL_COMMANDLINE_H

#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/MdxWriter.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CommandLine {
public:
    // -o is taken as an option with a value wherever it appears in value_options.
    CommandLine(const std::string& command, const CommandArguments& arguments,
                const std::set<std::string>& value_options, const std::set<std::string>& flags);

    bool flag(const std::string& name) const { return flags_.count(name) != 0; }
    std::optional<std::string> text(const std::string& name) const;
    std::optional<double> number(const std::string& name) const;           // finite
    std::optional<double> positive_number(const std::string& name) const;  // finite, > 0
    std::optional<std::size_t> count(const std::string& name) const;       // whole, >= 1
    const std::vector<std::string>& files() const { return files_; }

    // The one input file and -o, or a usage error.
    std::string input_file() const;
    std::string output_file() const;
    // The MDX layout of --format (text when not given).
    MdxFormat format() const;

private:
    std::string command_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> files_;
};

#endif
