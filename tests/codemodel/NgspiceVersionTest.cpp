// Where harmonode.cm reads the version of the ngspice that loads it: the short text beside
// ngspice's bug-report notice in its initialised data, as the program and libngspice of
// ngspice 39 and 44 lay it out (the notice, its NUL, the version) and the other order,
// with padding; blocks that hold no such text, or end inside it, give none.
#include "hosts/codemodel/NgspiceVersionCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kNotice =
    std::string("Please file your bug-reports at http://ngspice.sourceforge.net/bugrep.html") +
    '\0';

struct BlockCase {
    const char* name;
    std::string block;
    const char* version;  // nullptr: none found
};

const BlockCase kBlockCases[] = {
    {"Ngspice39", std::string("Sun Feb  5\0\0\0\0", 14) + kNotice + std::string("39\0\0\0", 5),
     "39"},
    {"Ngspice44", kNotice + std::string("44.2\0", 5), "44.2"},
    {"VersionBefore",
     std::string("\0"
                 "44.2\0\0\0\0",
                 9) +
         kNotice,
     "44.2"},
    {"NoNotice", std::string("39\0Please file\0", 15), nullptr},
    {"NotAVersion", kNotice + std::string("ngspice\0", 8), nullptr},
    {"EndsInTheVersion", kNotice + "44.2", nullptr},
    {"EndsInTheNotice", kNotice.substr(0, 20), nullptr},
    {"SecondNoticeHasIt", kNotice + std::string("x\0", 2) + kNotice + std::string("43\0", 3), "43"},
};

class NgspiceVersionTest : public testing::TestWithParam<BlockCase> {};

TEST_P(NgspiceVersionTest, IsTheTextBesideTheNotice)
{
    const BlockCase& c = GetParam();
    char version[32] = "unchanged";
    const int found =
        harmonode_ngspice_version_in(c.block.data(), c.block.size(), version, sizeof version);
    if (c.version == nullptr) {
        EXPECT_EQ(found, 0) << version;
    } else {
        ASSERT_EQ(found, 1);
        EXPECT_STREQ(version, c.version);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, NgspiceVersionTest, testing::ValuesIn(kBlockCases),
                         [](const testing::TestParamInfo<BlockCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(NgspiceMajorTest, ComparesTheLeadingNumber)
{
    EXPECT_TRUE(harmonode_same_ngspice_major("39.3", "39"));
    EXPECT_TRUE(harmonode_same_ngspice_major("44.2", "44"));
    EXPECT_FALSE(harmonode_same_ngspice_major("39.3", "44.2"));
    EXPECT_FALSE(harmonode_same_ngspice_major("4.2", "44.2"));
}

}  // namespace
