// A set of output files put in place as one: when a target can not be replaced at the
// end, the targets replaced before it get their old files back and new ones go.
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/OutputSet.h"

#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using program_kit::HostError;
using program_kit::OutputSet;

namespace fs = std::filesystem;

namespace {

// b is no folder when it is added but one when the set is put in place: its rename fails
// after a's and c's new files are in place (a replacing an old file, c a new one).
TEST(OutputSet, ATargetThatCanNotBeReplacedPutsTheOthersBack)
{
    const TempDir folder;
    const std::string a = folder.write("a.mdx", "old a\n");
    const std::string b = (folder.path() / "b.mdx").string();
    const std::string c = (folder.path() / "c.mdx").string();
    OutputSet set;
    set.add(a).write("new a\n");
    set.add(c).write("new c\n");
    set.add(b).write("new b\n");
    fs::create_directory(b);
    EXPECT_THROW(set.commit(), HostError);
    EXPECT_EQ(file_text(a), "old a\n");
    EXPECT_FALSE(fs::exists(c));
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"a.mdx", "b.mdx"}));
}

TEST(OutputSet, TwoNamesOfOneFileAreRefused)
{
    const TempDir folder;
    OutputSet set;
    set.add((folder.path() / "x.mdx").string());
    EXPECT_THROW(set.add((folder.path() / "sub" / ".." / "x.mdx").string()), HostError);
#ifdef _WIN32
    EXPECT_THROW(set.add((folder.path() / "X.MDX").string()), HostError);
#endif
}

}  // namespace
