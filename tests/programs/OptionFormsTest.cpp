// Every program takes the same option forms: --name value and --name=value, -h and --help,
// --version; an unknown option, a repeated one, a missing value and a value given to a flag
// are usage errors of one line; run without arguments, a program prints its usage on stderr.
#include "tests/programs/BuiltPrograms.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Crosses a table of programs with a table of option forms and checks the exit status and the
// printed text of each pair. form_cases() builds the pairs from programs() and kForms, leaving out
// those a program has no data for, and the instantiation at the end turns each into a named test.
// The test body makes a fresh folder with the input files, then switches on the form; run() puts
// the command word before the arguments and the folder in place of "@". A program that is not
// built keeps its cases, and they end at the start of the test body.
struct ProgramCase {
    const char* name;
    std::string program;  // empty: not built here
    Arguments command;    // harmonode-mdx's command, or nothing
    Arguments run;        // a run that works, every value after its option; "@" the test's folder
    std::string value_option;  // an option that takes a value
};

const char kWaveMdx[] = "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n0;0.5;0;\n50;10;0;\n";

// The files the runs read, in folder.
void write_inputs(const TempDir& folder)
{
    folder.write("wave.mdx", kWaveMdx);
    std::string samples = "time,v\n";
    // 1000 samples 0.1 ms apart cover 0.1 s, which is five whole periods of the 50 Hz sine. The
    // six decimals of std::to_string hold these times exactly.
    for (int n = 0; n < 1000; ++n) {
        const double t = n * 1e-4;
        samples += std::to_string(t) + "," +
                   std::to_string(2.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t)) + "\n";
    }
    folder.write("wave.csv", samples);
    folder.write("table.csv", "h,mag,phase\n1,100,0\n3,5,0\n");
    folder.write("rc.cir",
                 "rc\n*harmonode V1 CH=wave.mdx TYPE=V_Src\nV1 in 0 external\nR1 in 0 1k\n"
                 ".tran 100u 1m\n.end\n");
}

const std::vector<ProgramCase>& programs()
{
    static const std::vector<ProgramCase> cases = {
        {"Sim",
         sim_program(),
         {},
         {"--ch", "@/wave.mdx", "--type", "V_Src", "--tstop", "0.001", "--r", "10", "-o",
          "@/run.csv"},
         "--tstop"},
        {"Spice",
         spice_program(),
         {},
         {"--quiet", "--lib", model_library(), "-o", "@/spice.csv", "@/rc.cir"},
         "--lib"},
        {"Check", HARMONODE_MDX_PROGRAM, {"check"}, {"--dt", "1e-4", "@/wave.mdx"}, "--dt"},
        {"Convert",
         HARMONODE_MDX_PROGRAM,
         {"convert"},
         {"@/wave.mdx", "--format", "binary8", "-o", "@/wave.bin"},
         "--format"},
        {"Plot", HARMONODE_MDX_PROGRAM, {"plot"}, {}, "--size"},
        {"Export",
         HARMONODE_MDX_PROGRAM,
         {"export"},
         {"@/wave.mdx", "--type", "V_Src", "--to", "b-source", "-o", "@/wave.lib"},
         "--type"},
        {"Fit",
         fit_program(),
         {"fit"},
         {"@/wave.csv", "--harmonics", "3", "-o", "@/fit.mdx"},
         "--f0"},
        {"FromTable",
         HARMONODE_MDX_PROGRAM,
         {"from-table"},
         {"@/table.csv", "--f0", "50", "-o", "@/table.mdx"},
         "--fundamental"},
        {"Mdx", HARMONODE_MDX_PROGRAM, {}, {}, ""},
    };
    return cases;
}

enum class Form {
    kBothValueForms,
    kRepeatedOption,
    kMissingValue,
    kUnknownOption,
    kValueGivenToHelp,
    kShortHelp,
    kLongHelp,
    kVersion,
    kNoArguments,
};

// Both the list form_cases() walks and the source of the test names, so a form added to the enum
// gets no case until it has an entry here.
const std::pair<Form, const char*> kForms[] = {
    {Form::kBothValueForms, "BothValueForms"},
    {Form::kRepeatedOption, "RepeatedOption"},
    {Form::kMissingValue, "MissingValue"},
    {Form::kUnknownOption, "UnknownOption"},
    {Form::kValueGivenToHelp, "ValueGivenToHelp"},
    {Form::kShortHelp, "ShortHelp"},
    {Form::kLongHelp, "LongHelp"},
    {Form::kVersion, "Version"},
    {Form::kNoArguments, "NoArguments"},
};

struct FormCase {
    ProgramCase program;
    Form form;
};

// GoogleTest finds this by argument-dependent lookup and prints "Fit/MissingValue" for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.program.name << "/" << name_of(c.form, kForms);
}

std::vector<FormCase> form_cases()
{
    std::vector<FormCase> cases;
    for (const ProgramCase& program : programs()) {
        for (const auto& [form, name] : kForms) {
            if (form == Form::kBothValueForms && program.run.empty()) continue;
            // Both forms put value_option on the command line; with an empty one they would pass
            // an empty argument instead of an option.
            if ((form == Form::kRepeatedOption || form == Form::kMissingValue) &&
                program.value_option.empty()) {
                continue;
            }
            cases.push_back({program, form});
        }
    }
    return cases;
}

// "harmonode-mdx fit", "harmonode-sim": how the program names itself in usage and errors.
std::string full_name(const ProgramCase& program)
{
    // With no slash in the path rfind gives npos, and npos + 1 wraps to 0, so the whole string is
    // the name.
    std::string name = program.program.substr(program.program.rfind('/') + 1);
    for (const std::string& word : program.command) name += " " + word;
    return name;
}

// The usage error line: "PROGRAM: [COMMAND: ]what (see PROGRAM [COMMAND] --help)".
std::string usage_line(const ProgramCase& program, const std::string& what)
{
    const std::string name = program.program.substr(program.program.rfind('/') + 1);
    const std::string command = program.command.empty() ? "" : program.command.front() + ": ";
    // For /b/harmonode-mdx with the command fit this gives "harmonode-mdx: fit: --f0 needs a value
    // (see harmonode-mdx fit --help)"; without a command the middle part drops out.
    return name + ": " + command + what + " (see " + full_name(program) + " --help)\n";
}

// "@/NAME" (alone or after "--name=") is NAME in folder.
std::string in_folder(std::string argument, const TempDir& folder)
{
    const auto at = argument.find("@/");
    // Only the "@" is replaced and the slash stays: in /tmp/t, "@/run.csv" becomes
    // "/tmp/t/run.csv".
    if (at != std::string::npos) argument.replace(at, 1, folder.path().string());
    return argument;
}

// --name value pairs joined as --name=value; short names such as -o stay as they are.
Arguments joined(const Arguments& arguments)
{
    Arguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option followed by another option counts as a flag, so "--quiet --lib X" becomes
        // "--quiet --lib=X". A flag directly before a plain word would swallow it, and a value
        // starting with "-" would stay apart; the runs in programs() must avoid both.
        if (argument.rfind("--", 0) == 0 && i + 1 < arguments.size() &&
            arguments[i + 1].rfind("-", 0) != 0) {
            // The increment also skips the value, so it is not added a second time.
            result.push_back(argument + "=" + arguments[++i]);
        } else {
            result.push_back(argument);
        }
    }
    return result;
}

ProgramResult run(const ProgramCase& program, const Arguments& arguments, const TempDir& folder)
{
    Arguments command = {program.program};
    command.insert(command.end(), program.command.begin(), program.command.end());
    for (const std::string& argument : arguments) command.push_back(in_folder(argument, folder));
    return run_program_of_test(command, folder.path().string());
}

class OptionForms : public testing::TestWithParam<FormCase> {};

TEST_P(OptionForms, AsEveryProgramTakesThem)
{
    const ProgramCase& program = GetParam().program;
    // Has to come before the first run(), which would otherwise be handed an empty program name.
    if (program.program.empty()) HX_SKIP_OR_FAIL(std::string(program.name) + " is not built");
    const TempDir folder;
    write_inputs(folder);
    const std::string usage_head = "Usage: " + full_name(program);
    const std::string& option = program.value_option;

    switch (GetParam().form) {
        case Form::kBothValueForms: {
            const ProgramResult spaced = run(program, program.run, folder);
            const ProgramResult equals = run(program, joined(program.run), folder);
            // If joining changed nothing, the two runs would be the same command and their
            // agreement would show nothing about the = form.
            ASSERT_NE(joined(program.run), program.run);
            EXPECT_EQ(spaced.status, 0) << spaced.err;
            EXPECT_EQ(equals.status, 0) << equals.err;
            EXPECT_EQ(equals.out, spaced.out);
            // Keeps the comparison of the two outputs from passing on two empty strings.
            EXPECT_NE(spaced.out, "");
            break;
        }
        case Form::kRepeatedOption: {
            // Mixes the two spellings, so they must be recognised as the same option. The value 1
            // goes to every option, even --format, and the error expected is still the one about
            // the repetition.
            const ProgramResult r = run(program, {option, "1", option + "=1"}, folder);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, usage_line(program, option + " is given twice; give it once"));
            break;
        }
        case Form::kMissingValue: {
            const ProgramResult r = run(program, {option}, folder);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, usage_line(program, option + " needs a value"));
            break;
        }
        case Form::kUnknownOption: {
            const ProgramResult r = run(program, {"--no-such-option=1"}, folder);
            EXPECT_EQ(r.status, 2);
            // The name is quoted without its "=1", so the program has to split the argument before
            // it reports it.
            EXPECT_EQ(r.err, usage_line(program, "unknown option --no-such-option"));
            break;
        }
        case Form::kValueGivenToHelp: {
            const ProgramResult r = run(program, {"--help=yes"}, folder);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, usage_line(program, "--help takes no value"));
            break;
        }
        case Form::kShortHelp:
        case Form::kLongHelp: {
            const char* help = GetParam().form == Form::kShortHelp ? "-h" : "--help";
            const ProgramResult r = run(program, {help}, folder);
            EXPECT_EQ(r.status, 0);
            // rfind with position 0 can only match at the start, which makes this a starts-with
            // test.
            EXPECT_EQ(r.out.rfind(usage_head, 0), 0u) << r.out;
            EXPECT_NE(r.out.find("Exit status"), std::string::npos);
            EXPECT_EQ(r.err, "");
            break;
        }
        case Form::kVersion: {
            const ProgramResult r = run(program, {"--version"}, folder);
            EXPECT_EQ(r.status, 0);
            // The command word is left out here: harmonode-mdx fit --version names harmonode-mdx
            // alone, unlike the usage text, which names both.
            EXPECT_EQ(r.out, program.program.substr(program.program.rfind('/') + 1) + " " +
                                 HARMONODE_VERSION + "\n");
            EXPECT_EQ(r.err, "");
            break;
        }
        case Form::kNoArguments: {
            // The command word is still passed, so for Fit this runs "harmonode-mdx fit" and
            // expects the usage of fit; only Mdx runs the bare program.
            const ProgramResult r = run(program, {}, folder);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind(usage_head, 0), 0u) << r.err;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, OptionForms, testing::ValuesIn(form_cases()),
                         [](const testing::TestParamInfo<FormCase>& test_case) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the names in programs() and kForms
                             // must keep to that. One result is FromTable_ShortHelp.
                             return std::string(test_case.param.program.name) + "_" +
                                    name_of(test_case.param.form, kForms);
                         });

}  // namespace
