// The command line: every option's value, the defaults, and the usage errors.
#include "host/HarmonodeModel.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/sim/Options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using program_kit::HostError;
using program_kit::kExitUsage;
using sim::help_text;
using sim::parse_options;
using sim::sim_command_line;
using sim::SimOptions;

namespace {

using Arguments = std::vector<std::string>;

// An optional parameter that was not given tests false, which is not the same as one given empty:
// --ch "" yields a present, empty string. The host passes on that difference, so a default of ""
// for ch or type would lose it.
TEST(Options, DefaultsLeaveParametersAbsent)
{
    const SimOptions o = parse_options({});
    EXPECT_FALSE(o.ch);
    EXPECT_FALSE(o.type);
    EXPECT_FALSE(o.library);
    EXPECT_FALSE(o.host_dir);
    EXPECT_FALSE(o.no_host_dir);
    EXPECT_FALSE(o.def_name);
    EXPECT_EQ(o.analysis, 0);
    EXPECT_FALSE(o.refuse_memory);
    EXPECT_FALSE(o.csv_file || o.save_file || o.restore_file || o.trace_file || o.dump);
    // The doubles are compared exactly, which works because each default is a plain literal and no
    // arithmetic lies between.
    EXPECT_EQ(o.resistance, 1000.0);
    EXPECT_EQ(o.capacitance, 0.0);
    EXPECT_EQ(o.grid.tstart, 0.0);
    EXPECT_EQ(o.grid.dt, 1e-5);
    // last_index counts from 0: a run to 0.02 in steps of 1e-5 has 2000 steps and so 2001 time
    // points.
    EXPECT_EQ(o.grid.last_index, 2000u);
}

// One accepted command line and a predicate on its result. The predicate lets a single table check
// fields of different types, or several fields at once.
struct ValueCase {
    Arguments arguments;
    std::function<bool(const SimOptions&)> holds;
};

TEST(Options, ReadsEveryOption)
{
    const ValueCase cases[] = {
        {{"--ch", "a b.mdx"}, [](const SimOptions& o) { return o.ch == "a b.mdx"; }},
        {{"--ch", ""}, [](const SimOptions& o) { return o.ch == ""; }},
        {{"--ch="}, [](const SimOptions& o) { return o.ch == ""; }},
        {{std::string("--type=") + kKindVoltage},
         [](const SimOptions& o) { return o.type == kKindVoltage; }},
        {{"--type", " i_src "}, [](const SimOptions& o) { return o.type == " i_src "; }},
        {{"--ch", "--type"}, [](const SimOptions& o) { return o.ch == "--type" && !o.type; }},
        {{"--lib", "x.so"}, [](const SimOptions& o) { return o.library == "x.so"; }},
        {{"--host-dir", "/d"}, [](const SimOptions& o) { return o.host_dir == "/d"; }},
        {{"--no-host-dir"}, [](const SimOptions& o) { return o.no_host_dir; }},
        {{"--def-name", "harmonode"},
         [](const SimOptions& o) { return o.def_name == "harmonode"; }},
        {{"--analysis", "-3"}, [](const SimOptions& o) { return o.analysis == -3; }},
        {{"--refuse-memory"}, [](const SimOptions& o) { return o.refuse_memory; }},
        {{"-o", "out.csv"}, [](const SimOptions& o) { return o.csv_file == "out.csv"; }},
        {{"--dump"}, [](const SimOptions& o) { return o.dump; }},
        {{"--save", "s"}, [](const SimOptions& o) { return o.save_file == "s"; }},
        {{"--restore", "s"}, [](const SimOptions& o) { return o.restore_file == "s"; }},
        {{"--dump", "--restore", "s"},
         [](const SimOptions& o) { return o.dump && o.restore_file; }},
        {{"--trace", "t"}, [](const SimOptions& o) { return o.trace_file == "t"; }},
        {{"--r", "inf"}, [](const SimOptions& o) { return std::isinf(o.resistance); }},
        {{"--r", "0"}, [](const SimOptions& o) { return o.resistance == 0.0; }},
        {{"--c", "1e-6"}, [](const SimOptions& o) { return o.capacitance == 1e-6; }},
        {{"--tstart", "1", "--tstop", "2", "--dt", "0.25"},
         [](const SimOptions& o) { return o.grid.tstart == 1.0 && o.grid.last_index == 4; }},
        // SPICE's scale factors, in any case as ngspice reads them: M is milli too.
        {{"--tstop", "40m", "--dt", "100u"},
         [](const SimOptions& o) { return o.tstop == 0.04 && o.dt == 1e-4; }},
        {{"--tstop", "40M"}, [](const SimOptions& o) { return o.tstop == 0.04; }},
        {{"--r", "1k", "--c", "470n"},
         [](const SimOptions& o) { return o.resistance == 1e3 && o.capacitance == 470e-9; }},
        {{"--r", "2MEG"}, [](const SimOptions& o) { return o.resistance == 2e6; }},
        {{"--r", "1.5e3k"}, [](const SimOptions& o) { return o.resistance == 1.5e6; }},
        {{"--c", "10p"}, [](const SimOptions& o) { return o.capacitance == 10e-12; }},
        {{"--tstop", "2f", "--dt", "1a"},
         [](const SimOptions& o) { return o.tstop == 2e-15 && o.dt == 1e-18; }},
        {{"--r", "1t"}, [](const SimOptions& o) { return o.resistance == 1e12; }},
        {{"--r", "3g"}, [](const SimOptions& o) { return o.resistance == 3e9; }},
        {{"--r", "10mil"}, [](const SimOptions& o) { return o.resistance == 254e-6; }},
        {{"--r=inf", "--c=1e-6"},
         [](const SimOptions& o) { return std::isinf(o.resistance) && o.capacitance == 1e-6; }},
    };
    for (const ValueCase& c : cases) {
        SimOptions o;
        ASSERT_NO_THROW(o = parse_options(c.arguments)) << testing::PrintToString(c.arguments);
        EXPECT_TRUE(c.holds(o)) << testing::PrintToString(c.arguments);
    }
}

TEST(Options, RefusesWhatItCannotUse)
{
    const std::pair<Arguments, std::string> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--r", "1", "--r", "2"}, "--r is given twice; give it once"},
        {{"--dump", "--dump"}, "--dump is given twice; give it once"},
        {{"--", "--ch"}, "unexpected argument \"--ch\""},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--ch"}, "--ch needs a value"},
        {{"--dump=1"}, "--dump takes no value"},
        {{"--r", ""},
         "--r needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, not "
         "\"\""},
        {{"--r", "nan"},
         "--r needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, not "
         "\"nan\""},
        {{"--tstop", "40ms"},
         "--tstop needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, "
         "not \"40ms\""},
        {{"--tstop", "40x"},
         "--tstop needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, "
         "not \"40x\""},
        {{"--r", "infk"},
         "--r needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, not "
         "\"infk\""},
        {{"--r", "k"},
         "--r needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, not "
         "\"k\""},
        {{"--r", "-1"}, "--r must be 0 or more (inf: no resistor)"},
        {{"--c", "-1e-6"}, "--c must be a finite number, 0 or more"},
        {{"--c", "inf"}, "--c must be a finite number, 0 or more"},
        {{"--dt", "1e999"},
         "--dt needs a number, plain or with one of SPICE's scale factors f p n u m k meg g t, not "
         "\"1e999\""},
        {{"--dt", "0"}, "--dt must be greater than 0"},
        {{"--tstop", "-1"}, "--tstop must not be less than --tstart"},
        {{"--analysis", "1.5"}, "--analysis needs a 32-bit integer, not \"1.5\""},
        {{"--analysis", "4294967296"}, "--analysis needs a 32-bit integer, not \"4294967296\""},
        {{"--host-dir", "d", "--no-host-dir"}, "--host-dir and --no-host-dir exclude each other"},
        {{"--dump", "-o", "x"},
         "--dump makes no run: -o, --save and --plot can not be used with it"},
        {{"--dump", "--save", "x"},
         "--dump makes no run: -o, --save and --plot can not be used with it"},
        {{"--dump", "--plot", "x.png"},
         "--dump makes no run: -o, --save and --plot can not be used with it"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            parse_options(arguments);
            ADD_FAILURE() << "accepted " << testing::PrintToString(arguments);
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitUsage);
            EXPECT_EQ(error.what(), message + " (see harmonode-sim --help)");
        }
    }
}

// Help and the version are answered before anything is checked.
TEST(Options, HelpAndVersionComeBeforeTheChecks)
{
    // These arguments are paired with ones that parse_options refuses in the table above: a --dt
    // of 0, and --dump together with -o. If the checks ran first, the exception would fail the
    // test.
    EXPECT_TRUE(sim_command_line({"--help", "--dt", "0"}).help_wanted());
    EXPECT_TRUE(sim_command_line({"-h", "--dump", "-o", "x"}).help_wanted());
    EXPECT_TRUE(sim_command_line({"--version", "--dt", "0"}).version_wanted());
}

TEST(Options, HelpNamesEveryOption)
{
    const std::string help = help_text();
    // A plain, case-sensitive search in the help text. The last entries are no options: they hold
    // the help to naming the integration method, the exit statuses and the --name=VALUE spelling.
    for (const char* option : {"--ch",           "--type",      "--lib",       "--host-dir",
                               "--no-host-dir",  "--def-name",  "--analysis",  "--refuse-memory",
                               "-o FILE",        "--dump",      "--save",      "--restore",
                               "--trace",        "--r",         "--c",         "--tstart",
                               "--tstop",        "--dt",        "-h, --help",  "--version",
                               "backward Euler", "Exit status", "--name=VALUE"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
