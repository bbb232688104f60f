// harmonode-spice refusing what it can not run: bad bindings (also in included files),
// missing or broken files, a library that can not be loaded or misbehaves, and ngspice's
// own errors. Each gives its messages and exit status and writes no CSV; the cases refused
// before the run also show (with --verbose) that ngspice never started, the failures
// during the run are shown with --quiet, so that only the program's report is on stderr.
#include "host/HarmonodeModel.h"
#include "tests/spice/SpiceProgram.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The library passed with --lib. The cases with kMisbehaving differ in the CH name of their
// netlist, such as fail-step.mdx, and put no such file in the folder.
enum class Library { kHarmonode, kMisbehaving };
// kPrefix compares only the start of stderr, for messages that go on with text the case does not
// fix.
enum class Match { kExact, kPrefix };

// One run of the program and what it must leave behind. The tables fill the fields by position, so
// a new field or another order touches every case.
struct ErrorCase {
    const char* name;
    // When empty, no netlist is passed either: MissingNetlist names its own among the arguments,
    // NoNetlist passes none at all.
    std::string netlist;                       // written as circuit.cir unless empty
    std::map<std::string, std::string> files;  // more files in the folder
    std::vector<std::string> arguments;        // before the netlist; {dir} is the folder
    // Has no effect when the arguments bring their own --lib, as in LibraryMissing.
    Library library;
    // In these tables 2 stands for a refused command line, netlist, library or output path, and 1
    // for a failure in an instance's initialisation, in the run or while writing the CSV.
    int status;
    std::string err;  // {dir} is the folder
    Match match;
};

// A table the library accepts, for cases that must fail for another reason. BrokenMdxFile uses the
// same text with DIM:=2, so the channel count alone makes the difference.
const char kDcMdx[] = "TYP:=A\nDIM:=3\nLEN:=1\nEND:=\n0;1;0;\n";

std::string rc_netlist(const std::string& ch, const std::string& type = kKindVoltage)
{
    const char kind = type[0] == 'I' ? 'I' : 'V';
    return std::string("rc\n*harmonode ") + kind + "1 CH=" + ch + " TYPE=" + type + "\n" + kind +
           "1 in 0 external\nR1 in 0 1k\nC1 in 0 1u\n.tran 10u 1m\n.end\n";
}

const ErrorCase kCases[] = {
    {"BadBindings",
     "bad\n*harmonode V1 CH=w.mdx\nV1 in 0 external\nV2 in 0 dc 0 external\nR1 in 0 1k\n.op\n",
     {{"w.mdx", kDcMdx}},
     {},
     Library::kHarmonode,
     2,
     "harmonode-spice: circuit.cir:2: the binding of V1 has no TYPE\n"
     "harmonode-spice: circuit.cir:3: the external source V1 has no *harmonode binding\n"
     "harmonode-spice: circuit.cir:4: the external source V2 must be written 'NAME n+ n- "
     "external', exactly four tokens (ngspice 39 crashes on forms such as 'V1 a b dc 0 "
     "external')\n",
     Match::kExact},
    {"ExternalSourceFromAnIncludedFile",
     "inc\n*harmonode V1 CH=w.mdx TYPE=V_Src\nV1 in 0 external\nR1 in 0 1k\n.include part.cir\n"
     ".tran 10u 1m\n.end\n",
     {{"w.mdx", kDcMdx}, {"part.cir", "V9 in2 0 external\nR9 in2 0 1k\n"}},
     {},
     Library::kHarmonode,
     2,
     "harmonode-spice: part.cir:1: the external source V9 has no *harmonode binding\n",
     Match::kExact},
    {"IncludedFileMissing",
     "inc\nR1 in 0 1k\n.lib models/none.lib typical\n.tran 10u 1m\n.end\n",
     {},
     {},
     Library::kHarmonode,
     2,
     "harmonode-spice: circuit.cir:3: models/none.lib: can not be read: No such file or "
     "directory\n",
     Match::kExact},
    {"SourceInSubcircuit",
     "sub\n*harmonode V1 CH=w.mdx TYPE=V_Src\n.subckt cell p n\nV1 p n external\n.ends\n"
     "X1 a 0 cell\nR1 a 0 1k\n.op\n.end\n",
     {{"w.mdx", kDcMdx}},
     {},
     Library::kHarmonode,
     2,
     "harmonode-spice: circuit.cir:4: the external source V1 is inside .subckt cell; "
     "harmonode-spice drives top-level sources only: inside subcircuits use the ngspice code "
     "model harmonode.cm (docs/ngspice.md)\n",
     Match::kExact},
    {"QuietAndVerbose",
     rc_netlist("w.mdx"),
     {{"w.mdx", kDcMdx}},
     {"--quiet"},
     Library::kHarmonode,
     2,
     "harmonode-spice: --quiet and --verbose exclude each other (see harmonode-spice --help)\n",
     Match::kExact},
    {"MissingNetlist",
     "",
     {},
     {"absent.cir"},
     Library::kHarmonode,
     2,
     "harmonode-spice: absent.cir: can not be read: No such file or directory\n",
     Match::kExact},
    {"NoNetlist",
     "",
     {},
     {},
     Library::kHarmonode,
     2,
     "harmonode-spice: no netlist (see harmonode-spice --help)\n",
     Match::kExact},
    {"UnknownOption",
     rc_netlist("w.mdx"),
     {{"w.mdx", kDcMdx}},
     {"--fast"},
     Library::kHarmonode,
     2,
     "harmonode-spice: unknown option --fast (see harmonode-spice --help)\n",
     Match::kExact},
    {"MissingMdxFile",
     rc_netlist("missing.mdx"),
     {},
     {},
     Library::kHarmonode,
     1,
     "Fourier: The file {dir}/missing.mdx can not be opend.\n"
     "harmonode-spice: V1: the initialisation callback Initialize_Harmonode returned 0\n",
     Match::kExact},
    {"BrokenMdxFile",
     rc_netlist("two.mdx", kKindCurrent),
     {{"two.mdx", "TYP:=A\nDIM:=2\nLEN:=1\nEND:=\n0;1;0;\n"}},
     {},
     Library::kHarmonode,
     1,
     "harmonode-spice: warning: {dir}/two.mdx:2: DIM:= gives 2: fewer than 3 channels: the "
     "library refuses the file (\"Fourier: The file {dir}/two.mdx contains too less "
     "channels.\")\n"
     "Fourier: The file {dir}/two.mdx contains too less channels.\n"
     "harmonode-spice: I1: the initialisation callback Initialize_Harmonode returned 0\n",
     Match::kExact},
    {"LibraryMissing",
     rc_netlist("w.mdx"),
     {{"w.mdx", kDcMdx}},
     {"--lib", "{dir}/none.so"},
     Library::kHarmonode,
     2,
     "harmonode-spice: the library can not be loaded: {dir}/none.so",
     Match::kPrefix},
    {"NotAnIdealSource",
     rc_netlist("wrong-matrix.mdx"),
     {},
     {},
     Library::kMisbehaving,
     1,
     "harmonode-spice: V1: the instance declared the positions (0,0) (1,1) (2,2) and the values "
     "(0,0)=0.001 (1,1)=0.001 (2,2)=1; an ideal voltage source between N1 and N2 has (0,2)=1 "
     "(1,2)=-1 (2,0)=1 (2,1)=-1\n",
     Match::kExact},
};

// Failures during the run: ngspice has started, so its output is silenced with --quiet.
const ErrorCase kRunCases[] = {
    {"ErrorOutOfTheTimeStep",
     rc_netlist("throw-in-step.mdx"),
     {},
     {},
     Library::kMisbehaving,
     1,
     "harmonode-spice: V1: the time-step callback passed out an error: the table broke at t = 0\n",
     Match::kExact},
    {"TimeStepFails",
     rc_netlist("fail-step.mdx"),
     {},
     {},
     Library::kMisbehaving,
     1,
     "harmonode-spice: V1: the time-step callback returned 0 at t = 0\n",
     Match::kExact},
    {"ErrorOutOfTheAcceptance",
     rc_netlist("throw-at-accept.mdx", kKindCurrent),
     {},
     {},
     Library::kMisbehaving,
     1,
     "harmonode-spice: I1: the acceptance callback passed out an error: no memory at "
     "acceptance\n",
     Match::kExact},
    {"RightSideInAPinRow",
     rc_netlist("pin-current.mdx"),
     {},
     {},
     Library::kMisbehaving,
     1,
     "harmonode-spice: V1: the time step did not write the right side of an ideal source (0, 0 "
     "and -e(t) in rows 0, 1 and 2)\n",
     Match::kExact},
    {"OutputFileCanNotBeWritten",
     rc_netlist("w.mdx"),
     {{"w.mdx", kDcMdx}},
     {"-o", "{dir}/no/such/out.csv"},
     Library::kHarmonode,
     2,
     "harmonode-spice: {dir}/no/such/out.csv: can not be written: No such file or directory\n",
     Match::kExact},
    {"OutputFileIsFull",
     rc_netlist("w.mdx"),
     {{"w.mdx", kDcMdx}},
     {"-o", "/dev/full"},
     Library::kHarmonode,
     1,
     "harmonode-spice: /dev/full: can not be written: No space left on device\n",
     Match::kExact},
    {"NgspiceError",
     "broken\nR1 in 0 1k\nD1 in 0 nomodel\n.tran 10u 1m\n.end\n",
     {},
     {},
     Library::kHarmonode,
     1,
     "harmonode-spice: ngspice: Error on line 3",
     Match::kPrefix},
};

// Puts the real folder in place of each {dir}, since its path is known only once the run has made
// it. The search starts again from the front after every replacement, so the folder's own path
// must not contain {dir}, or the loop would not end.
std::string with_folder(std::string text, const std::string& folder)
{
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
        // 5 is the length of {dir}.
        text.replace(at, 5, folder);
    }
    return text;
}

// existing: what out.csv holds before the run (none: there is no out.csv). A failed run
// leaves it as it was and leaves no other file.
void run_case(const ErrorCase& c, const char* ngspice_output,
              const std::optional<std::string>& existing = std::nullopt)
{
    // Each run has its own folder, so the two listings of its files differ only by what this run
    // did.
    TempDir folder;
    const std::string dir = folder.path().string();
    if (!c.netlist.empty()) folder.write("circuit.cir", c.netlist);
    for (const auto& [name, text] : c.files) folder.write(name, text);
    if (existing) folder.write("out.csv", *existing);
    // Taken after the inputs and any existing out.csv are written, so that these do not count as
    // left behind.
    const std::set<std::string> before = names_in(folder.path());

    // Each option once: a case's own --lib or -o stands in for the usual one.
    const auto case_gives = [&c](const char* option) {
        // Matches a whole argument, so a case has to give the option and its value as two entries,
        // as in "-o", "/dev/full".
        return std::find(c.arguments.begin(), c.arguments.end(), option) != c.arguments.end();
    };
    // The output option goes first, then the usual options, the case's own arguments and last the
    // netlist.
    std::vector<std::string> arguments = {ngspice_output};
    if (!case_gives("--lib")) {
        arguments.push_back("--lib");
        arguments.push_back(c.library == Library::kHarmonode ? harmonode_library()
                                                             : misbehaving_library());
    }
    // Naming out.csv makes its absence afterwards mean something: the program was asked to write
    // it. OutputFileIsFull names /dev/full instead, the Linux device on which every write fails
    // for lack of space; out.csv must then simply stay untouched.
    if (!case_gives("-o")) {
        arguments.push_back("-o");
        arguments.push_back("out.csv");
    }
    // Both the arguments and the expected text go through with_folder with the same folder, so the
    // paths in the messages match.
    for (const std::string& argument : c.arguments) arguments.push_back(with_folder(argument, dir));
    if (!c.netlist.empty()) arguments.push_back("circuit.cir");

    // The netlist is passed by its bare name, which is why the messages begin with circuit.cir and
    // not with a full path.
    const SpiceResult result = run_spice(arguments, folder);
    const std::string err = with_folder(c.err, dir);
    // These checks do not stop the test, so a wrong status still shows the message and the files
    // that came with it.
    EXPECT_EQ(result.status, c.status);
    if (c.match == Match::kExact) {
        EXPECT_EQ(result.err, err);
    } else {
        // substr stops at the end of a shorter stderr, so too little output fails the comparison
        // and does not throw. The full stderr is printed because the comparison shows only its
        // start.
        EXPECT_EQ(result.err.substr(0, err.size()), err) << result.err;
    }
    // Standard output stays empty for every case, also when ngspice had already started.
    EXPECT_EQ(result.out, "");
    // With no file expected, the text compared is empty, which an empty out.csv would match as
    // well. The next check tells the two apart.
    EXPECT_EQ(file_text((folder.path() / "out.csv").string()), existing.value_or(""));
    EXPECT_EQ(std::filesystem::exists(folder.path() / "out.csv"), existing.has_value());
    std::set<std::string> after = names_in(folder.path());
    // What remains are the names that appeared during the run.
    for (const std::string& name : before) after.erase(name);
    for (const std::string& name : after) {
        // Searching backwards from position 0 can match only at the start of the name: .hx1 is
        // reported, a.hx is not. Other new names are let through.
        EXPECT_EQ(name.rfind(".hx", 0), std::string::npos) << "left behind: " << name;
    }
}

HX_PRINTS_AS_NAME(ErrorCase)

class SpiceRefusalTest : public testing::TestWithParam<ErrorCase> {};

// With --verbose, any output of ngspice would land in stderr and spoil the exact comparison.
TEST_P(SpiceRefusalTest, ReportsAndRunsNothing)
{
    run_case(GetParam(), "--verbose");
}

// A new refusal needs only an entry in kCases, provided it happens before ngspice starts; later
// failures belong in kRunCases.
INSTANTIATE_TEST_SUITE_P(Refusals, SpiceRefusalTest, testing::ValuesIn(kCases), CaseName());

// A class of its own, because GoogleTest runs every test of a fixture with every value of its
// table: the run failures go through two tests, the refusals through one.
class SpiceRunFailureTest : public testing::TestWithParam<ErrorCase> {};

// No out.csv exists beforehand, so a partly written one left by the failed run would be found.
TEST_P(SpiceRunFailureTest, ReportsAndWritesNoCsv)
{
    run_case(GetParam(), "--quiet");
}

// The same failures with an out.csv already there. Its text is no CSV, so emptying, replacing or
// appending to it would show.
TEST_P(SpiceRunFailureTest, LeavesAnExistingCsvAsItWas)
{
    run_case(GetParam(), "--quiet", "kept from the run before\n");
}

// Each entry of kRunCases runs the program twice, once for each test above, and so has to fail
// alike with and without an existing out.csv.
INSTANTIATE_TEST_SUITE_P(RunFailures, SpiceRunFailureTest, testing::ValuesIn(kRunCases),
                         CaseName());

}  // namespace
