// Reading a netlist's Harmonode bindings: what is accepted, and the problem reported for
// every malformed binding or external source, before anything is simulated.
#include "host/HarmonodeModel.h"
#include "hosts/spice/Bindings.h"
#include "hosts/spice/NetlistScan.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using embedding::SourceKind;
using spice::BindingCheck;
using spice::check_bindings;
using spice::HarmonodeBinding;
using spice::scan_netlist;

namespace {

// The folder that relative CH paths are taken from. The expected paths are joined and tidied by
// hand: wave.mdx becomes /data/circuits/wave.mdx and ../tables/x.mdk becomes /data/tables/x.mdk,
// while a path that starts with a slash stays as written. Changing it means changing those
// expected paths too.
const char kFolder[] = "/data/circuits";

// A problem at a line of the netlist itself.
struct LineProblem {
    int line;
    std::string text;
};

// A netlist and the complete answer expected for it. Problems are compared in order and with their
// full text. A case that expects problems says nothing about which bindings were still accepted; a
// case with both lists empty demands that there are none.
struct BindingCase {
    const char* name;
    // The first line is the title even when it looks like a source, so each text needs one before
    // its first real card.
    const char* netlist;
    std::vector<LineProblem> problems;
    std::vector<HarmonodeBinding> bindings;  // checked when no problem is expected
};

// Builds an expected binding. Nodes are given in lower case (In becomes in), but the type keeps
// the spelling of the binding line (i_src) and the name that of the source line (I7, though the
// binding says i7). The file is left unset because it is the same for all cases and the test
// checks it directly.
HarmonodeBinding bound(const char* name, SourceKind kind, const char* ch, const char* type,
                       const char* positive, const char* negative, int line)
{
    HarmonodeBinding binding;
    binding.name = name;
    binding.kind = kind;
    binding.ch = ch;
    binding.type = type;
    binding.positive_node = positive;
    binding.negative_node = negative;
    binding.line = line;
    return binding;
}

// The message after the source's name, hence the leading blank. It is compared letter for letter,
// so a new wording in the program must be repeated here.
const char kSourceFormCrash[] =
    " must be written 'NAME n+ n- external', exactly four tokens (ngspice 39 crashes on forms "
    "such as 'V1 a b dc 0 external')";

const BindingCase kCases[] = {
    {"VoltageSourceWithRelativeFile",
     "title\n*harmonode V1 CH=wave.mdx TYPE=V_Src\nV1 In 0 external\nR1 in 0 1k\n.tran 1u "
     "1m\n.end\n",
     {},
     {bound("V1", SourceKind::kVoltage, "/data/circuits/wave.mdx", kKindVoltage, "in", "0", 3)}},
    {"CurrentSourceKeysAndNamesInAnyCase",
     "title\n*HARMONODE i7 ch=../tables/x.mdk type=i_src\nI7 a B EXTERNAL\n",
     {},
     {bound("I7", SourceKind::kCurrent, "/data/tables/x.mdk", "i_src", "a", "b", 3)}},
    {"QuotedFileWithBlanksAndAbsolutePath",
     "title\n*harmonode V2 TYPE=V_SRC CH=\"/my data/a b.mdx\"\nV2 p n external ; a comment\n",
     {},
     {bound("V2", SourceKind::kVoltage, "/my data/a b.mdx", "V_SRC", "p", "n", 3)}},
    {"ContinuationLineCompletesTheSource",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src\nV1 in 0\n* between\n+ external\n",
     {},
     {bound("V1", SourceKind::kVoltage, "/data/circuits/w.mdx", kKindVoltage, "in", "0", 3)}},
    {"TitleControlBlockAndEndAreNotCards",
     "V9 a b external\n.control\nV8 a b external\n.endc\n.end\nV7 a b external\n",
     {},
     {}},
    {"BindingWithoutSource",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src\nR1 a 0 1\n",
     {{2, "V1 is bound, but the netlist has no source V1 at its top level"}},
     {}},
    {"DuplicateBinding",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src\n*harmonode v1 CH=x.mdx TYPE=V_Src\nV1 a 0 "
     "external\n",
     {{3, "v1 is bound twice (first on line 2)"}},
     {}},
    {"MissingType",
     "title\n*harmonode V1 CH=w.mdx\nV1 a 0 external\n",
     {{2, "the binding of V1 has no TYPE"},
      {3, "the external source V1 has no *harmonode binding"}},
     {}},
    {"MissingFile",
     "title\n*harmonode V1 TYPE=V_Src\nV1 a 0 external\n",
     {{2, "the binding of V1 has no CH"}, {3, "the external source V1 has no *harmonode binding"}},
     {}},
    {"TypeOfTheOtherKind",
     "title\n*harmonode V1 CH=w.mdx TYPE=I_Src\nV1 a 0 external\n*harmonode I1 CH=w.mdx "
     "TYPE=V_Src\n"
     "I1 a 0 external\n",
     {{2, "V1 is a voltage source, but its binding says TYPE=I_Src"},
      {4, "I1 is a current source, but its binding says TYPE=V_Src"}},
     {}},
    {"TypeNeitherKind",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src2\nV1 a 0 external\n",
     {{2, "TYPE=V_Src2 in the binding of V1 is neither V_Src nor I_Src"}},
     {}},
    {"ExternalSourceWithoutBinding",
     "title\nV1 a 0 external\n",
     {{2, "the external source V1 has no *harmonode binding"}},
     {}},
    {"ExternalSourceInsideSubcircuit",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src\n.subckt cell p n\nV1 p n external\n.ends\n",
     {{4,
       "the external source V1 is inside .subckt cell; harmonode-spice drives top-level "
       "sources only: inside subcircuits use the ngspice code model harmonode.cm "
       "(docs/ngspice.md)"}},
     {}},
    {"DcValueBeforeExternal",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src\nV1 a b dc 0 external\n",
     {{3, std::string("the external source V1") + kSourceFormCrash}},
     {}},
    {"BoundSourceNotExternal",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src\nV1 a 0 SIN(0 1 50)\n",
     {{3, "the source V1 is bound (line 2) but is not written 'NAME n+ n- external'"}},
     {}},
    {"UnknownKey",
     "title\n*harmonode V1 CH=w.mdx TYPE=V_Src GAIN=2\nV1 a 0 external\n",
     {{2, "unknown key 'GAIN' in the binding of V1 (the keys are CH and TYPE)"},
      {3, "the external source V1 has no *harmonode binding"}},
     {}},
    {"KeyGivenTwice",
     "title\n*harmonode V1 CH=w.mdx ch=x.mdx TYPE=V_Src\nV1 a 0 external\n",
     {{2, "ch is given twice in the binding of V1"},
      {3, "the external source V1 has no *harmonode binding"}},
     {}},
    {"KeyWithoutValue",
     "title\n*harmonode V1 CH w.mdx TYPE=V_Src\nV1 a 0 external\n",
     {{2, "expected KEY=VALUE in the binding of V1, found 'CH'"},
      {3, "the external source V1 has no *harmonode binding"}},
     {}},
    {"UnclosedQuote",
     "title\n*harmonode V1 CH=\"w.mdx TYPE=V_Src\nV1 a 0 external\n",
     {{2, "a double quote is not closed in the binding of V1"},
      {3, "the external source V1 has no *harmonode binding"}},
     {}},
    {"NoSourceName",
     "title\n*harmonode CH=w.mdx TYPE=V_Src\n",
     {{2,
       "a *harmonode line must name its source first: '*harmonode NAME CH=<path> "
       "TYPE=<V_Src|I_Src>'"}},
     {}},
};

HX_PRINTS_AS_NAME(BindingCase)

class NetlistBindingTest : public testing::TestWithParam<BindingCase> {};

// The netlist is scanned from memory; circuit.cir is only the name that problems and bindings must
// carry.
TEST_P(NetlistBindingTest, ReportsProblemsOrBindings)
{
    const BindingCase& c = GetParam();
    const BindingCheck check = check_bindings(scan_netlist(c.netlist, "circuit.cir"), kFolder);
    // The counts must agree before the loop, which indexes the reported problems by the expected
    // number and would read past the end of a shorter list.
    ASSERT_EQ(check.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
        EXPECT_EQ(check.problems[i].file, "circuit.cir") << i;
        EXPECT_EQ(check.problems[i].line, c.problems[i].line) << i;
        EXPECT_EQ(check.problems[i].text, c.problems[i].text) << i;
    }
    if (!c.problems.empty()) return;  // the program refuses the netlist
    // Guards the indexing below in the same way, and is the whole check for a netlist that should
    // yield no bindings.
    ASSERT_EQ(check.bindings.size(), c.bindings.size());
    for (std::size_t i = 0; i < c.bindings.size(); ++i) {
        // Compared field by field, so that a failure names the field that differs.
        const HarmonodeBinding& got = check.bindings[i];
        const HarmonodeBinding& want = c.bindings[i];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.ch, want.ch);
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.positive_node, want.positive_node);
        EXPECT_EQ(got.negative_node, want.negative_node);
        EXPECT_EQ(got.line, want.line);
        EXPECT_EQ(got.file, "circuit.cir");
    }
}

// The last argument generates the test names, which GoogleTest wants unique and made of letters,
// digits and underscores; case names have to keep to that.
INSTANTIATE_TEST_SUITE_P(Netlists, NetlistBindingTest, testing::ValuesIn(kCases), CaseName());

// The flag depends on a .control line alone, not on what the block does.
TEST(NetlistScanTest, SeesTheControlBlock)
{
    EXPECT_TRUE(scan_netlist("t\nR1 a 0 1\n.control\nrun\n.endc\n.end\n").has_control);
    EXPECT_FALSE(scan_netlist("t\nR1 a 0 1\n.tran 1u 1m\n.end\n").has_control);
    // Cards after .end are ignored, but a control block there still counts.
    EXPECT_TRUE(scan_netlist("t\n.end\n.control\n.endc\n").has_control);
}

}  // namespace
