// The hints a host adds after a library message, and the warnings it prints before the
// load, on what the host hands the instance.
#include "hosts/mdxfiles/HostFileCheck.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using mdxfiles::hint_after_message;
using mdxfiles::HostInstanceFile;
using mdxfiles::warnings_before_load;

namespace {

const char kInvalidCall[] = "Fourier: Invalid UDC call. Required: MDX-file-path[, V_Src|I_Src].";

struct HintCase {
    const char* name;
    std::optional<std::string> ch;
    std::optional<std::string> type;
    std::optional<std::string> host_directory;
    std::string message;
    std::optional<std::string> hint;  // none: no hint
};

void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kLongName(300, 'a');
// Fits CH, but not once a host directory of 101 characters is put in front.
const std::string kLongOnceResolved = std::string(200, 'b') + ".mdx";

const HintCase kHintCases[] = {
    {"no_ch", std::nullopt, "V_Src", std::nullopt, kInvalidCall,
     "prog: hint: CH is missing: give the MDX file's name"},
    {"empty_ch", "", "I_Src", std::nullopt, kInvalidCall,
     "prog: hint: CH is empty: give the MDX file's name"},
    {"long_ch", kLongName, "v_src", std::nullopt, kInvalidCall,
     "prog: hint: the name in CH is too long (300 characters; the library takes at most 259)"},
    {"no_type", "wave.mdx", std::nullopt, std::nullopt, kInvalidCall,
     "prog: hint: TYPE is missing: give V_Src or I_Src"},
    {"wrong_type", "wave.mdx", "VSrc", std::nullopt, kInvalidCall,
     "prog: hint: TYPE 'VSrc' is neither V_Src nor I_Src (in any case)"},
    {"both_wrong", std::nullopt, "", std::nullopt, kInvalidCall,
     "prog: hint: CH is missing: give the MDX file's name; TYPE '' is neither V_Src nor I_Src "
     "(in any case)"},
    {"long_once_resolved", kLongOnceResolved, "V_Src", "/" + std::string(100, 'd'),
     "Fourier: The file " + kLongOnceResolved + " can not be opend.",
     "prog: hint: the file name is too long once the host directory is put in front of it (the "
     "library takes at most 259 characters, with directory, name and extension each up to "
     "255)"},
    {"long_once_resolved_but_another_message", kLongOnceResolved, "V_Src",
     "/" + std::string(100, 'd'), "Fourier: The file " + kLongOnceResolved + " contains no data.",
     std::nullopt},
    {"missing_file_of_short_name", "wave.mdx", "V_Src", "/data",
     "Fourier: The file /data/wave.mdx can not be opend.", std::nullopt},
    {"other_message", "wave.mdx", "V_Src", std::nullopt,
     "Fourier: The file wave.mdx contains no data.", std::nullopt},
};

class HintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintTest, OneLineWhereItHelps)
{
    const HintCase& c = GetParam();
    EXPECT_EQ(hint_after_message("prog", c.message,
                                 HostInstanceFile{c.ch, c.type, c.host_directory, std::nullopt}),
              c.hint);
}

INSTANTIATE_TEST_SUITE_P(Messages, HintTest, ::testing::ValuesIn(kHintCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(WarningsBeforeLoad, FindingsOfTheFileInTheHostDirectory)
{
    TempDir directory;
    directory.write("wave.mdx", "LEN:=2\nEND:=\n50;1;0;\n600;1;0;\n");
    const HostInstanceFile file{"wave.mdx", "V_Src", directory.path().string(), 1e-3};
    const std::vector<std::string> lines = warnings_before_load("prog", file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("prog: warning: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("wave.mdx:4: frequency 600 is above the Nyquist"), std::string::npos)
        << lines[0];
}

TEST(WarningsBeforeLoad, NoneWhereTheLibrarySpeaksItself)
{
    TempDir directory;
    for (const HostInstanceFile& file :
         {HostInstanceFile{std::nullopt, "V_Src", std::nullopt, std::nullopt},
          HostInstanceFile{kLongName, "V_Src", std::nullopt, std::nullopt},
          HostInstanceFile{"missing.mdx", "V_Src", directory.path().string(), std::nullopt}}) {
        EXPECT_TRUE(warnings_before_load("prog", file).empty());
    }
}

}  // namespace
