// Name resolution under both rule sets, on every platform: lower case (Windows only), the
// host directory for names without drive or directory, the .mdk/.mda pair, and names
// that do not fit their buffers.
#include "mdx/MDXFileName.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// Plays the host's side of a name resolution. An empty directory means that the host has no
// answer, and asked counts the calls, so a test can tell "not asked" from "asked in vain".
struct HostAnswer {
    std::optional<std::string> directory;
    int asked = 0;
};

// Copies at most size - 1 bytes and ends them with a zero, so a longer directory arrives cut, not
// refused. The size must be at least 1, as size - 1 would otherwise wrap to a huge count. Returns
// 1 for an answer and 0 for none.
std::int32_t answer_host(void* context, char* buffer, std::int32_t size)
{
    auto* host = static_cast<HostAnswer*>(context);
    ++host->asked;
    // The buffer stays untouched here, but the call has already been counted:
    // NoHostDirectoryStaysRelative expects one question although no directory comes back.
    if (!host->directory) return 0;
    const std::size_t copied =
        std::min(host->directory->size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, host->directory->data(), copied);
    buffer[copied] = '\0';
    return 1;
}

// One name and what must be left of it. A case with resolved false still states the expected
// buffer, since a refused name may have been changed before the refusal.
struct NameCase {
    const char* name;
    ePathRules rules;
    std::string given;
    std::optional<std::string> host;
    bool resolved;
    std::string expected;  // the buffer afterwards
    // Compared only when resolved is true; the refused cases carry false as a filler.
    bool pair;
    bool host_asked;
};
HX_PRINTS_AS_NAME(NameCase)

class MDXFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MDXFileNameTest, ResolvesInPlace)
{
    const NameCase& c = GetParam();
    // The name must leave at least one byte of the buffer free. The longest one here, 256 letters
    // and ".e", takes 258.
    ASSERT_LT(c.given.size(), kMaxPath);
    char buffer[kMaxPath] = {};
    // No terminator is copied; the zero behind the name comes from the initialised buffer.
    std::memcpy(buffer, c.given.data(), c.given.size());
    HostAnswer host{c.host};
    // Starts as the opposite of the expected answer, so a resolution that succeeds without setting
    // the flag fails the test.
    bool pair = !c.pair;
    EXPECT_EQ(ResolveMDXFileName(buffer, c.rules, &answer_host, &host, &pair), c.resolved);
    // Checked after a refusal too: under the Windows rules "Wave.mdx" is left as "wave.mdx" even
    // when the host's directory does not fit.
    EXPECT_EQ(std::string(buffer), c.expected);
    if (c.resolved) {
        EXPECT_EQ(pair, c.pair);
    }
    EXPECT_EQ(host.asked, c.host_asked ? 1 : 0);
}

constexpr ePathRules W = PATH_RULES_WINDOWS;
constexpr ePathRules P = PATH_RULES_POSIX;
// An empty optional, not an empty string: answer_host then returns 0 instead of handing over a
// directory of no characters.
const std::optional<std::string> kNoHost;

// Under these rules a name needs both drive and directory to stand. Otherwise the host's directory
// replaces whatever directory was given, and "\data\wave.mdx" becomes "D:\Host\wave.mdx". The
// host's part keeps its case. The extension must match exactly, and a dot in a directory
// ("c:\d.mdk\set") gives none. ResolvedNameOver259 adds up to 253 + 1 + 8 = 262 characters.
INSTANTIATE_TEST_SUITE_P(
    Windows, MDXFileNameTest,
    ::testing::Values(NameCase{"FullNameIsLowerCased", W, "C:\\Data\\Wave.MDX", "D:\\Host", true,
                               "c:\\data\\wave.mdx", false, false},
                      NameCase{"BareNameGetsHostDirectory", W, "Wave.mdx", "D:\\Host", true,
                               "D:\\Host\\wave.mdx", false, true},
                      NameCase{"HostDirectoryEndingInSeparatorGetsAnother", W, "wave.mdx",
                               "D:\\Host\\", true, "D:\\Host\\\\wave.mdx", false, true},
                      NameCase{"DriveWithoutDirectory", W, "c:set.mdx", "D:\\Host", true,
                               "D:\\Host\\set.mdx", false, true},
                      NameCase{"RootWithoutDrive", W, "\\data\\wave.mdx", "D:\\Host", true,
                               "D:\\Host\\wave.mdx", false, true},
                      NameCase{"NetworkPath", W, "\\\\srv\\share\\wave.mdx", "D:\\Host", true,
                               "D:\\Host\\wave.mdx", false, true},
                      NameCase{"RelativeHostDirectory", W, "wave.mdx", "host", true,
                               "host\\wave.mdx", false, true},
                      NameCase{"NoHostDirectoryStaysRelative", W, "Data\\Wave.mdx", kNoHost, true,
                               "data\\wave.mdx", false, true},
                      NameCase{"ForwardSlashes", W, "c:/Data/wave.mdx", kNoHost, true,
                               "c:/data/wave.mdx", false, false},
                      NameCase{"HeaderFileOfPair", W, "C:\\D\\SET.MDK", kNoHost, true,
                               "c:\\d\\set.mdk", true, false},
                      NameCase{"DataFileOfPairNamesHeader", W, "C:\\D\\Set.Mda", kNoHost, true,
                               "c:\\d\\set.mdk", true, false},
                      NameCase{"LongerExtensionIsSingle", W, "c:\\d\\set.mdkx", kNoHost, true,
                               "c:\\d\\set.mdkx", false, false},
                      NameCase{"ShorterExtensionIsSingle", W, "c:\\d\\set.md", kNoHost, true,
                               "c:\\d\\set.md", false, false},
                      NameCase{"NoExtensionIsSingle", W, "c:\\d.mdk\\set", kNoHost, true,
                               "c:\\d.mdk\\set", false, false},
                      NameCase{"HostDirectoryWithoutRoomForSeparator", W, "Wave.mdx",
                               std::string(259, 'h'), false, "wave.mdx", false, true},
                      NameCase{"NamePartOver255", W, std::string(256, 'N') + ".e", kNoHost, false,
                               std::string(256, 'n') + ".e", false, false},
                      NameCase{"ResolvedNameOver259", W, "Wave.mdx",
                               std::string("D:\\").append(250, 'h'), false, "wave.mdx", false,
                               true}),
    CaseName());

// Here any directory, even one split off by a backslash, lets the name stand, and "c:" is just
// part of the file name. Naming the header file changes only the last letter and keeps its case,
// so ".MdA" becomes ".MdK". ResolvedNameOver259 is the tightest case: 251 + 1 + 8 = 260
// characters, one too many.
INSTANTIATE_TEST_SUITE_P(
    Posix, MDXFileNameTest,
    ::testing::Values(NameCase{"AbsoluteNameKeepsItsCase", P, "/home/Ann/Wave.MDX", "/srv", true,
                               "/home/Ann/Wave.MDX", false, false},
                      NameCase{"BareNameGetsHostDirectory", P, "Wave.mdx", "/srv/Host", true,
                               "/srv/Host/Wave.mdx", false, true},
                      NameCase{"HostDirectoryEndingInSeparatorGetsAnother", P, "wave.mdx", "/srv/",
                               true, "/srv//wave.mdx", false, true},
                      NameCase{"RelativeNameWithDirectoryStands", P, "data/wave.mdx", "/srv", true,
                               "data/wave.mdx", false, false},
                      NameCase{"BackslashSplitsToo", P, "data\\wave.mdx", "/srv", true,
                               "data\\wave.mdx", false, false},
                      NameCase{"NoDriveLetters", P, "c:set.mdx", "/srv", true, "/srv/c:set.mdx",
                               false, true},
                      NameCase{"NoHostDirectoryStaysRelative", P, "wave.mdx", kNoHost, true,
                               "wave.mdx", false, true},
                      NameCase{"HeaderFileOfPairInAnyCase", P, "/d/Set.MDK", kNoHost, true,
                               "/d/Set.MDK", true, false},
                      NameCase{"DataFileOfPairNamesHeader", P, "/d/Set.MDA", kNoHost, true,
                               "/d/Set.MDK", true, false},
                      NameCase{"DataFileOfPairKeepsCase", P, "/d/set.MdA", kNoHost, true,
                               "/d/set.MdK", true, false},
                      NameCase{"LongerExtensionIsSingle", P, "/d/set.MDKX", kNoHost, true,
                               "/d/set.MDKX", false, false},
                      NameCase{"HostDirectoryWithoutRoomForSeparator", P, "Wave.mdx",
                               std::string(259, 'h'), false, "Wave.mdx", false, true},
                      NameCase{"ResolvedNameOver259", P, "Wave.mdx",
                               std::string("/").append(250, 'h'), false, "Wave.mdx", false, true}),
    CaseName());

TEST(MDXFileName, UnterminatedNameIsRefused)
{
    char buffer[kMaxPath];
    // Fills the whole buffer, so no zero byte ends the name.
    std::memset(buffer, 'A', sizeof buffer);
    HostAnswer host;
    bool pair = false;
    // Both rule sets work on the same buffer in turn. A lower-casing done before the length is
    // tested would turn the first 'A' into 'a'.
    for (ePathRules rules : {W, P}) {
        EXPECT_FALSE(ResolveMDXFileName(buffer, rules, &answer_host, &host, &pair));
        EXPECT_EQ(buffer[0], 'A') << "left as it was";
    }
}

// The way back from the header name that ResolveMDXFileName leaves for a pair: only the last
// letter changes, k to a and K to A. The names are arrays because they are rewritten in place.
TEST(MDXFileName, DataFileNameOfAPair)
{
    char lower[] = "c:\\d\\set.mdk";
    ToMDXDataFileName(lower);
    EXPECT_STREQ(lower, "c:\\d\\set.mda");
    char upper[] = "/d/Set.MDK";
    ToMDXDataFileName(upper);
    EXPECT_STREQ(upper, "/d/Set.MDA");
}

}  // namespace
