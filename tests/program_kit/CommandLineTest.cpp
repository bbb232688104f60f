// The one command line of every program: the option forms, the usage errors, the values.
#include "hosts/program_kit/CommandLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using program_kit::CommandLine;
using program_kit::CommandName;
using program_kit::HostError;
using program_kit::kExitUsage;
using program_kit::OptionDeclaration;
using program_kit::OptionForm;

namespace {

using Arguments = std::vector<std::string>;

const std::vector<OptionDeclaration> kDeclarations = {
    {"-o", OptionForm::kWithValue},
    {"--f0", OptionForm::kWithValue},
    {"--column", OptionForm::kWithValue, true},
    {"--strict", OptionForm::kFlag},
    {"--quiet", OptionForm::kFlag, false, "-q"},
};

CommandLine read(const Arguments& arguments)
{
    return CommandLine({"harmonode-mdx", "fit"}, kDeclarations, arguments);
}

struct Reading {
    const char* name;
    Arguments arguments;
    std::optional<std::string> f0;
    std::vector<std::string> columns;
    bool strict;
    Arguments positional;
};

void PrintTo(const Reading& reading, std::ostream* os)
{
    *os << reading.name;
}

class CommandLineReading : public testing::TestWithParam<Reading> {};

TEST_P(CommandLineReading, TakesEveryForm)
{
    const Reading& c = GetParam();
    const CommandLine line = read(c.arguments);
    EXPECT_EQ(line.text("--f0"), c.f0);
    EXPECT_EQ(line.values("--column"), c.columns);
    EXPECT_EQ(line.flag("--strict"), c.strict);
    EXPECT_EQ(line.arguments(), c.positional);
    EXPECT_FALSE(line.help_wanted() || line.version_wanted());
}

const Reading kReadings[] = {
    {"ValueAfterName", {"--f0", "50"}, "50", {}, false, {}},
    {"ValueAfterEquals", {"--f0=50"}, "50", {}, false, {}},
    {"EmptyValueAfterEquals", {"--f0="}, "", {}, false, {}},
    {"EqualsInsideTheValue", {"--f0=a=b"}, "a=b", {}, false, {}},
    {"ValueThatLooksLikeAnOption", {"--f0", "--strict"}, "--strict", {}, false, {}},
    {"NegativeValue", {"--f0", "-3"}, "-3", {}, false, {}},
    {"RepeatableKeepsOrder", {"--column", "B", "--column=A"}, std::nullopt, {"B", "A"}, false, {}},
    {"FlagAndArguments", {"in.csv", "--strict", "-"}, std::nullopt, {}, true, {"in.csv", "-"}},
    {"DoubleDashEndsOptions",
     {"--", "--strict", "-o"},
     std::nullopt,
     {},
     false,
     {"--strict", "-o"}},
};

INSTANTIATE_TEST_SUITE_P(Forms, CommandLineReading, testing::ValuesIn(kReadings),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(CommandLine, ShortNamesAndAliases)
{
    const CommandLine line = read({"-o", "out.mdx", "-q"});
    EXPECT_EQ(line.text("-o"), "out.mdx");
    EXPECT_TRUE(line.flag("--quiet"));
    EXPECT_FALSE(line.flag("--strict"));
}

TEST(CommandLine, HelpAndVersionAreEveryProgramsOptions)
{
    EXPECT_TRUE(read({"-h"}).help_wanted());
    EXPECT_TRUE(read({"in.csv", "--help"}).help_wanted());
    EXPECT_TRUE(read({"--version"}).version_wanted());
    EXPECT_TRUE(read({}).empty());
    EXPECT_FALSE(read({"in.csv"}).empty());
}

struct Refusal {
    const char* name;
    Arguments arguments;
    const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class CommandLineRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusal, IsAUsageErrorOfOneLine)
{
    try {
        read(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(error.what(),
                  std::string("fit: ") + GetParam().message + " (see harmonode-mdx fit --help)");
    }
}

const Refusal kRefusals[] = {
    {"UnknownOption", {"--f1", "50"}, "unknown option --f1"},
    {"UnknownOptionWithValue", {"--f1=50"}, "unknown option --f1"},
    {"UnknownShortOption", {"-x"}, "unknown option -x"},
    {"ShortNameWithEquals", {"-o=out.mdx"}, "unknown option -o=out.mdx"},
    {"MissingValue", {"in.csv", "--f0"}, "--f0 needs a value"},
    {"ValueGivenToAFlag", {"--strict=yes"}, "--strict takes no value"},
    {"ValueGivenToHelp", {"--help=all"}, "--help takes no value"},
    {"RepeatedOption", {"--f0", "50", "--f0=60"}, "--f0 is given twice; give it once"},
    {"RepeatedFlag", {"--strict", "--strict"}, "--strict is given twice; give it once"},
    {"RepeatedUnderItsAlias", {"--quiet", "-q"}, "--quiet is given twice; give it once"},
};

INSTANTIATE_TEST_SUITE_P(Errors, CommandLineRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Each number reader on a value it takes and on values it refuses, with its message.
TEST(CommandLine, ReadsNumbersOrSaysWhatIsWanted)
{
    const auto value_of = [](const std::string& text) { return read({"--f0=" + text}); };
    EXPECT_EQ(value_of("1e-3").number("--f0"), 1e-3);
    EXPECT_EQ(value_of("-inf").number("--f0"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(value_of("-2.5").finite_number("--f0"), -2.5);
    EXPECT_EQ(value_of("50").positive_number("--f0"), 50.0);
    EXPECT_EQ(value_of("-2147483648").integer("--f0"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(value_of("7").count("--f0", 7), 7u);
    EXPECT_FALSE(read({}).number("--f0"));
    EXPECT_FALSE(read({}).count("--f0", 7));

    struct Case {
        std::string text;
        std::function<void(const CommandLine&)> reader;
        const char* wanted;
    };
    const auto number = [](const CommandLine& line) { line.number("--f0"); };
    const auto finite = [](const CommandLine& line) { line.finite_number("--f0"); };
    const auto positive = [](const CommandLine& line) { line.positive_number("--f0"); };
    const auto integer = [](const CommandLine& line) { line.integer("--f0"); };
    const auto count = [](const CommandLine& line) { line.count("--f0", 7); };
    const Case cases[] = {
        {"", number, "a number"},
        {"fifty", number, "a number"},
        {"50 ", number, "a number"},
        {"nan", number, "a number"},
        {"1e999", number, "a number"},
        {"inf", finite, "a finite number"},
        {"0", positive, "a number above 0"},
        {"-1", positive, "a number above 0"},
        {"1.5", integer, "a 32-bit integer"},
        {"2147483648", integer, "a 32-bit integer"},
        {"0", count, "a whole number from 1 to 7"},
        {"8", count, "a whole number from 1 to 7"},
        {"-1", count, "a whole number from 1 to 7"},
    };
    for (const Case& c : cases) {
        try {
            c.reader(value_of(c.text));
            ADD_FAILURE() << "took \"" << c.text << "\"";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitUsage);
            EXPECT_EQ(error.what(), "fit: --f0 needs " + std::string(c.wanted) + ", not \"" +
                                        c.text + "\" (see harmonode-mdx fit --help)");
        }
    }
}

TEST(CommandLine, RefusesOptionsThatExcludeEachOther)
{
    EXPECT_NO_THROW(read({"--strict"}).refuse_together("--strict", "--f0"));
    EXPECT_NO_THROW(read({"--f0", "50"}).refuse_together("--strict", "--f0"));
    try {
        read({"--f0=50", "--strict"}).refuse_together("--strict", "--f0");
        FAIL() << "accepted";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_STREQ(error.what(),
                     "fit: --strict and --f0 exclude each other (see harmonode-mdx fit --help)");
    }
}

TEST(CommandLine, NamesWhatIsMissing)
{
    const CommandName sim{"harmonode-sim"};
    const CommandLine none(sim, kDeclarations, {"--strict"});
    const CommandLine two(sim, kDeclarations, {"a", "b", "-o", ""});
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { none.one_argument("netlist"); }, "no netlist"},
        {[&] { two.one_argument("netlist"); }, "one netlist, not 2"},
        {[&] { none.needed_text("-o", "OUT"); }, "-o OUT is needed"},
        {[&] { two.needed_text("-o", "OUT"); }, "-o OUT is needed"},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            ADD_FAILURE() << message;
        } catch (const HostError& error) {
            EXPECT_EQ(error.what(), std::string(message) + " (see harmonode-sim --help)");
        }
    }
    EXPECT_EQ(CommandLine(sim, kDeclarations, {"in.csv"}).one_argument("netlist"), "in.csv");
}

}  // namespace
