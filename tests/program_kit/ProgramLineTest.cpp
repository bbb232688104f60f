// The lines a program prints of its own stay one line each, whatever a file name holds.
#include "hosts/program_kit/ProgramMain.h"

#include <gtest/gtest.h>

#include <string>

using program_kit::one_line;

namespace {

TEST(ProgramLine, ShowsControlCharactersEscapedAndKeepsEverythingElse)
{
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"wave.mdx: no rows", "wave.mdx: no rows"},
        {"a\nb.mdx", "a\\nb.mdx"},
        {"c:\\data\\wave.mdx\r", "c:\\data\\wave.mdx\\r"},
        {"tab\there", "tab\\there"},
        {std::string("\x1b[31mred\x7f\0", 10), "\\x1b[31mred\\x7f\\x00"},
        {"Welle-\xc3\xa4.mdx", "Welle-\xc3\xa4.mdx"},  // UTF-8 letters stay as they are
    };
    for (const auto& c : cases) EXPECT_EQ(one_line(c.text), c.line) << c.text;
}

}  // namespace
