// Bindings and sources in the files a netlist pulls in with .include and .lib, read from
// real files as ngspice reads them: a relative file name is taken from the folder of the
// file that names it and a relative CH from the netlist's folder, a .lib line reads one
// section; a missing file, a missing section and a
// loop of includes are problems at the line that names them.
#include "hosts/spice/Bindings.h"
#include "hosts/spice/NetlistScan.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using spice::BindingCheck;
using spice::check_bindings;
using spice::HarmonodeBinding;
using spice::scan_netlist;

namespace {

// A problem or a binding, with {dir} for the test's folder.
struct Expected {
    std::string file;
    int line;
    std::string text;  // a problem's text, or a binding's "NAME CH"
};

// One netlist with the files around it and what the check must report, in the order it reports it.
// The keys of files are paths relative to the test's folder and may name subfolders.
struct IncludeCase {
    const char* name;
    std::string netlist;                       // written as circuit.cir
    std::map<std::string, std::string> files;  // the files it pulls in
    std::vector<Expected> problems;
    std::vector<Expected> bindings;  // checked when no problem is expected
};

const char kBound[] = "*harmonode V1 CH=w.mdx TYPE=V_Src\nV1 in 0 external\n";

const IncludeCase kCases[] = {
    {"BindingInIncludedFileTakesTheNetlistsFolder",
     "t\n.include sub/part.cir\nR1 in 0 1k\n.end\n",
     {{"sub/part.cir", kBound}},
     {},
     {{"{dir}/sub/part.cir", 2, "V1 {dir}/w.mdx"}}},
    {"NestedIncludeFromTheIncludingFilesFolder",
     "t\n.inc \"sub/outer.cir\"\n",
     {{"sub/outer.cir", "R1 a 0 1\n.include deeper/inner.cir\n"},
      {"sub/deeper/inner.cir", "*harmonode I2 CH=sub/t.mdx TYPE=I_Src\nI2 a 0 external\n"}},
     {},
     {{"{dir}/sub/deeper/inner.cir", 2, "I2 {dir}/sub/t.mdx"}}},
    {"BindingInNetlistSourceInIncludedFile",
     "t\n*harmonode V1 CH=w.mdx TYPE=V_Src\n.include part.cir\n",
     {{"part.cir", "V1 in 0 external\n"}},
     {},
     {{"{dir}/part.cir", 1, "V1 {dir}/w.mdx"}}},
    {"LibReadsOnlyItsSection",
     "t\n.lib 'models/set.lib' FAST\n",
     {{"models/set.lib",
       "* two sections\n.lib slow\n*harmonode V9 CH=slow.mdx TYPE=V_Src\nV9 in 0 external\n"
       ".endl\n.lib fast\n*harmonode V1 CH=fast.mdx TYPE=V_Src\nV1 in 0 external\n.endl\n"}},
     {},
     {{"{dir}/models/set.lib", 8, "V1 {dir}/fast.mdx"}}},
    {"EndInIncludedFileEndsNothing",
     "t\n.include part.cir\n*harmonode V2 CH=w.mdx TYPE=V_Src\nV2 b 0 external\n.end\n",
     {{"part.cir", kBound + std::string(".end\nR1 in 0 1\n")}},
     {},
     {{"{dir}/part.cir", 2, "V1 {dir}/w.mdx"}, {"{dir}/circuit.cir", 4, "V2 {dir}/w.mdx"}}},
    {"MissingIncludedFile",
     "t\nR1 a 0 1\n.include absent.cir\n",
     {},
     {{"{dir}/circuit.cir", 3, "{dir}/absent.cir: can not be read: No such file or directory"}},
     {}},
    {"IncludedFolder",
     "t\n.include sub\n",
     {{"sub/x", ""}},
     {{"{dir}/circuit.cir", 2, "{dir}/sub: is a directory, not a file"}},
     {}},
    {"IncludedDevice",
     "t\n.include /dev/zero\n",
     {},
     {{"{dir}/circuit.cir", 2,
       "/dev/zero: is not a regular file (a FIFO, a device or a socket); a netlist is read from a "
       "file"}},
     {}},
    {"IncludeLoop",
     "t\n.include a.cir\n",
     {{"a.cir", "R1 a 0 1\n.include b.cir\n"}, {"b.cir", "* back\n.include a.cir\n"}},
     {{"{dir}/b.cir", 2,
       "{dir}/a.cir is pulled in again while it is being read: the files include each other "
       "in a loop"}},
     {}},
    {"NetlistIncludesItself",
     "t\n.include ./circuit.cir\n",
     {},
     {{"{dir}/circuit.cir", 2,
       "{dir}/circuit.cir is pulled in again while it is being read: the files include each "
       "other in a loop"}},
     {}},
    {"MissingSection",
     "t\n.lib set.lib typical\n",
     {{"set.lib", ".lib fast\nR1 a 0 1\n.endl\n"}},
     {{"{dir}/circuit.cir", 2, "{dir}/set.lib has no section '.lib typical'"}},
     {}},
    {"IncludeWithoutFile",
     "t\n.include\n.lib only.lib\n.include \"open.cir\n",
     {},
     {{"{dir}/circuit.cir", 2, "a .include line must name one file: '.include FILE'"},
      {"{dir}/circuit.cir", 4, "a .include line must name one file: '.include FILE'"}},
     {}},
    {"ExternalSourceInIncludedSubcircuit",
     "t\n*harmonode V1 CH=w.mdx TYPE=V_Src\n.include cell.cir\nX1 a 0 cell\nR9 x 0 1\n"
     ".include absent.cir\n",
     {{"cell.cir", "* a cell\n.subckt cell p n\nV1 p n external\n.ends\n"}},
     {{"{dir}/circuit.cir", 6, "{dir}/absent.cir: can not be read: No such file or directory"},
      {"{dir}/cell.cir", 3,
       "the external source V1 is inside .subckt cell; harmonode-spice drives top-level "
       "sources only: inside subcircuits use the ngspice code model harmonode.cm "
       "(docs/ngspice.md)"}},
     {}},
    {"DuplicateBindingAcrossFiles",
     "t\n*harmonode V1 CH=w.mdx TYPE=V_Src\n.include part.cir\n",
     {{"part.cir", kBound}},
     {{"{dir}/part.cir", 1, "V1 is bound twice (first on {dir}/circuit.cir:2)"}},
     {}},
};

std::string with_folder(std::string text, const std::string& folder)
{
    // Replaces every marker; the 5 is the length of "{dir}". Each search starts again at the
    // front, so the folder's own path must not contain the marker, or the loop would not end.
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
        text.replace(at, 5, folder);
    }
    return text;
}

HX_PRINTS_AS_NAME(IncludeCase)

class IncludedFilesTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludedFilesTest, ReadsWhatNgspiceReads)
{
    const IncludeCase& c = GetParam();
    // A fresh folder for each case, so that a file written for one case can not satisfy an include
    // that another expects to be missing.
    TempDir folder;
    const std::string dir = folder.path().string();
    // The full path goes to the scan along with the text: relative includes start from its folder,
    // and "./circuit.cir" can be recognised as the netlist itself.
    const std::string netlist = folder.write("circuit.cir", c.netlist);
    // The included files must be on disk before the check below, which reads them from there.
    for (const auto& [name, text] : c.files) folder.write(name, text);

    // The folder passed here is the netlist's, the base for a relative CH even when the binding
    // stands in sub/part.cir.
    const BindingCheck check = check_bindings(scan_netlist(c.netlist, netlist), folder.path());
    // Stops the test on a different count, because the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(check.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
        EXPECT_EQ(check.problems[i].file, with_folder(c.problems[i].file, dir)) << i;
        EXPECT_EQ(check.problems[i].line, c.problems[i].line) << i;
        EXPECT_EQ(check.problems[i].text, with_folder(c.problems[i].text, dir)) << i;
    }
    // A case that expects problems leaves its bindings empty, so whatever bindings the check still
    // returns are not compared.
    if (!c.problems.empty()) return;
    ASSERT_EQ(check.bindings.size(), c.bindings.size());
    for (std::size_t i = 0; i < c.bindings.size(); ++i) {
        const HarmonodeBinding& got = check.bindings[i];
        EXPECT_EQ(got.file, with_folder(c.bindings[i].file, dir)) << i;
        EXPECT_EQ(got.line, c.bindings[i].line) << i;
        // Joined with a blank to match the expected form, such as "V1 {dir}/w.mdx" once the folder
        // is filled in.
        EXPECT_EQ(got.name + " " + got.ch, with_folder(c.bindings[i].text, dir)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Netlists, IncludedFilesTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
