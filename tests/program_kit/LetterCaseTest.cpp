// Letter case in the C locale: only A-Z and a-z have a case, in every locale the process
// may have set. A Turkish locale, where the locale's tolower makes 'I' a dotless i, is the
// one that shows a locale-dependent fold.
#include "hosts/program_kit/LetterCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using program_kit::lower_case;
using program_kit::same_ignoring_case;

namespace {

struct Folded {
    std::string text;
    std::string lower;
};

const Folded kFolded[] = {
    {"", ""},
    {"V_SRC", "v_src"},
    {"Mains.MDX", "mains.mdx"},
    {"AZaz@[`{", "azaz@[`{"},                  // the neighbours of the letters keep their bytes
    {"INFO", "info"},                          // 'I' is 'i', not a dotless i
    {"\xC4\xB0stanbul", "\xC4\xB0stanbul"},    // UTF-8 capital I with dot: bytes >= 0x80 stay
    {"\xC0\xDD\xFE\xFF", "\xC0\xDD\xFE\xFF"},  // Latin-1 capitals and 0xFF stay as they are
    {std::string("A\0B", 3), std::string("a\0b", 3)},
};

void expect_c_locale_case()
{
    for (const Folded& c : kFolded) {
        EXPECT_EQ(lower_case(c.text), c.lower) << c.text;
        EXPECT_TRUE(same_ignoring_case(c.text, c.lower)) << c.text;
        EXPECT_TRUE(same_ignoring_case(c.lower, c.text)) << c.text;
    }
    EXPECT_FALSE(same_ignoring_case("info", "\xC4\xB1nfo"));  // dotless i is no 'I'
    EXPECT_FALSE(same_ignoring_case("\xE0", "\xC0"));         // nor is Latin-1 a grave an A
    EXPECT_FALSE(same_ignoring_case("a", "ab"));
    EXPECT_FALSE(same_ignoring_case("@", "`"));  // one bit apart, not letters
}

TEST(LetterCase, FoldsOnlyAsciiLetters)
{
    expect_c_locale_case();
}

TEST(LetterCase, TheSameInATurkishLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"tr_TR.ISO-8859-9", "tr_TR.UTF-8", "tr_TR", "tr_TR.utf8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        SCOPED_TRACE(name);
        expect_c_locale_case();
    }
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
