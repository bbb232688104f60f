// The code model's reading of its text parameters: a file name's \ooo escapes (ngspice
// splits parameters at blanks, so a blank is written \040) and the words of "check".
#include "hosts/codemodel/ParameterText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using codemodel::decoded_file_name;
using codemodel::file_check_of;
using codemodel::FileCheck;

namespace {

TEST(ParameterTextTest, FileNamesHaveTheirOctalEscapesDecoded)
{
    struct Case {
        std::string written;
        std::string name;
    };
    const Case cases[] = {
        {"/home/me/my\\040tables/x.mdx", "/home/me/my tables/x.mdx"},
        {"a\\040\\040b", "a  b"},
        {"back\\134slash", "back\\slash"},
        {"m\\303\\244rz.mdx", "m\xc3\xa4rz.mdx"},
        {"m\xc3\xa4rz.mdx", "m\xc3\xa4rz.mdx"},  // UTF-8 passes as it is
        // Not escapes: they stay as written.
        {"a\\000b", "a\\000b"},    // a zero byte would end the name
        {"a\\400b", "a\\400b"},    // beyond a byte
        {"a\\08b", "a\\08b"},      // not three octal digits
        {"tail\\04", "tail\\04"},  // too short at the end
        {"tail\\", "tail\\"},
        {"c:\\data\\x.mdx", "c:\\data\\x.mdx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded_file_name(c.written), c.name) << c.written;
    }
}

TEST(ParameterTextTest, CheckIsErrorWarnOrOffInAnyCase)
{
    struct Case {
        std::optional<std::string> text;
        std::optional<FileCheck> check;
    };
    const Case cases[] = {
        {std::nullopt, FileCheck::kError},
        {"error", FileCheck::kError},
        {"ERROR", FileCheck::kError},
        {"warn", FileCheck::kWarn},
        {"Warn", FileCheck::kWarn},
        {"off", FileCheck::kOff},
        {"warning", std::nullopt},
        {"", std::nullopt},
        {"no", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_check_of(c.text), c.check) << c.text.value_or("(none)");
    }
}

}  // namespace
