// The command line of every program around the model library: one reading of options and
// arguments, so that every program takes the same forms.
//
//   --name value, --name=value   an option with a value (a short name such as -o takes
//                                only the first form); the value is taken as it is, even
//                                when it begins with '-'
//   --flag                       an option without a value
//   -h, --help, --version        asked for by every program (help_wanted, version_wanted)
//   --                           ends the options: every later argument is an argument
//   anything else                an argument (a file, a netlist); "-" alone is one too
//
// An unknown option, an option given twice (unless declared repeatable), an option without
// its value and a value given to a flag are usage errors (HostError, exit status 2), one
// line "what is wrong (see PROGRAM --help)". Values are read as text; the number readers
// below refuse what is not the number asked for with the same kind of line.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_COMMANDLINE_H
#define HARMONODE_HOSTS_PROGRAM_KIT_COMMANDLINE_H

#include "hosts/program_kit/HostError.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace program_kit {

enum class OptionForm {
    kFlag,       // --name
    kWithValue,  // --name VALUE or --name=VALUE
};

struct OptionDeclaration {
    std::string name;  // "--f0", or a short name such as "-o"
    OptionForm form = OptionForm::kFlag;
    bool repeatable = false;  // every value is kept, in order (values)
    std::string alias = {};   // another name for it, such as "-q" (empty: none)
};

// Who reads the command line: the program, and for harmonode-mdx the command, which begins
// every message ("fit: ...") and is part of the pointer to help.
struct CommandName {
    std::string program;       // "harmonode-sim"
    std::string command = {};  // "fit"; empty for a program without commands

    // "harmonode-mdx fit" or "harmonode-sim".
    std::string full() const;
};

class CommandLine {
public:
    // Reads arguments (those after the program's name, or after the command's). Throws the
    // usage errors above.
    CommandLine(CommandName name, const std::vector<OptionDeclaration>& options,
                const std::vector<std::string>& arguments);

    const CommandName& name() const { return name_; }
    // No argument at all was given.
    bool empty() const { return given_nothing_; }
    bool help_wanted() const { return help_; }
    bool version_wanted() const { return version_; }

    // The option is given (a flag, or an option with its value).
    bool flag(const std::string& name) const;
    // A usage error "FIRST and SECOND exclude each other" when both are given.
    void refuse_together(const std::string& first, const std::string& second) const;
    // The value of an option, or its last value for a repeatable one.
    std::optional<std::string> text(const std::string& name) const;
    // Every value of an option, in the order given.
    std::vector<std::string> values(const std::string& name) const;
    // The value of an option that must be given: "NAME PLACEHOLDER is needed" otherwise,
    // also when it is empty.
    std::string needed_text(const std::string& name, const std::string& placeholder) const;

    // Numbers in the C locale's form, the whole value (from_chars).
    // Any number but nan, inf included: "NAME needs a number, not "TEXT"".
    std::optional<double> number(const std::string& name) const;
    // A finite number: "NAME needs a finite number, not "TEXT"".
    std::optional<double> finite_number(const std::string& name) const;
    // A finite number above 0: "NAME needs a number above 0, not "TEXT"".
    std::optional<double> positive_number(const std::string& name) const;
    // A whole number in std::int32_t: "NAME needs a 32-bit integer, not "TEXT"".
    std::optional<std::int32_t> integer(const std::string& name) const;
    // A whole number from 1 to most: "NAME needs a whole number from 1 to MOST, not "TEXT"".
    std::optional<std::size_t> count(const std::string& name, std::size_t most) const;

    // The arguments that are not options, in order.
    const std::vector<std::string>& arguments() const { return arguments_; }
    // The one argument there must be: "no WHAT" or "one WHAT, not N" otherwise.
    std::string one_argument(const std::string& what) const;

    // A usage error: "COMMAND: what (see PROGRAM COMMAND --help)".
    HostError usage(const std::string& what) const;

private:
    const OptionDeclaration& declared(const std::string& name) const;
    HostError value_error(const std::string& name, const std::string& wanted) const;

    CommandName name_;
    std::vector<OptionDeclaration> options_;
    std::map<std::string, std::vector<std::string>> values_;  // by declared name; flags: {}
    std::vector<std::string> arguments_;
    bool given_nothing_ = false;
    bool help_ = false;
    bool version_ = false;
};

// The answer to -h, --help and --version, and to a program run without the arguments it
// needs: help_text to stdout (status 0), "PROGRAM VERSION" to stdout (status 0), or with
// nothing given and nothing_is_enough false, help_text to stderr (status 2). Nothing to
// answer: no status.
std::optional<int> answer_help_or_version(const CommandLine& line, const char* help_text,
                                          bool nothing_is_enough = false);

}  // namespace program_kit

#endif
