// What a harmonic table's first column holds is said, never guessed: by its header, or by
// --orders or --frequencies; a table that says neither, or whose header says the other than
// the option, is refused with the choices.
#include "hosts/mdxfiles/HarmonicTable.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using mdxfiles::FirstColumn;
using mdxfiles::read_harmonic_table;
using mdxfiles::SeriesRow;
using mdxfiles::TableRequest;
using mdxfiles::TableResult;
using mdxtool::read_refusing;
using program_kit::HostError;
using program_kit::kExitUsage;

namespace {

struct FirstColumnCase {
    const char* name;
    std::string table;
    FirstColumn said;
    std::optional<double> f0;
    // The rows read (frequency and amplitude: orders show as multiples of f0), or empty with
    // the beginning of the refusal's message.
    std::vector<SeriesRow> rows;
    const char* message;
};

// The case by its name in test names and messages.
void PrintTo(const FirstColumnCase& c, std::ostream* out)
{
    *out << c.name;
}

const char kChoices[] =
    "--orders (harmonic orders, with --f0) or --frequencies (in Hz) says which (or a header "
    "h, n, k, #, order... or harm... for orders; f, freq... or ...Hz for frequencies)";

const FirstColumnCase kCases[] = {
    // Read as orders until now: 50 Hz and 150 Hz became rows at 2500 and 7500 Hz.
    {"NoHeaderNoOption",
     "50 100 0\n150 5 0\n",
     FirstColumn::named_by_header,
     50.0,
     {},
     "t.csv:1: no header says what the first column holds: "},
    {"NoHeaderAfterBlankLines",
     "\n\n1,100,0\n",
     FirstColumn::named_by_header,
     50.0,
     {},
     "t.csv:3: no header says what the first column holds: "},
    {"HeaderOfAnotherWord",
     "x,m,p\n50,100,0\n",
     FirstColumn::named_by_header,
     {},
     {},
     "t.csv:1: the first column's header \"x\" says neither orders nor frequencies: "},
    {"HeaderOfFrequenciesAgainstOrders",
     "Hz,m,p\n50,100,0\n",
     FirstColumn::orders,
     50.0,
     {},
     "t.csv:1: the first column's header \"Hz\" says frequencies, --orders says orders"},
    {"HeaderOfOrdersAgainstFrequencies",
     "comment line\norder;m;p\n1;100;0\n",
     FirstColumn::frequencies,
     50.0,
     {},
     "t.csv:2: the first column's header \"order\" says orders, --frequencies says frequencies"},
    {"FrequenciesOption",
     "50 100 0\n150 5 0\n",
     FirstColumn::frequencies,
     50.0,
     {{50, 100, 0}, {150, 5, 0}},
     nullptr},
    {"OrdersOption",
     "1 100 0\n3 5 0\n",
     FirstColumn::orders,
     60.0,
     {{60, 100, 0}, {180, 5, 0}},
     nullptr},
    {"OptionForAHeaderOfAnotherWord",
     "x,m,p\n1,100,0\n",
     FirstColumn::orders,
     50.0,
     {{50, 100, 0}},
     nullptr},
    {"HeaderOfFrequencies",
     "Frequency / Hz,m,p\n50,100,0\n150,5,0\n",
     FirstColumn::named_by_header,
     50.0,
     {{50, 100, 0}, {150, 5, 0}},
     nullptr},
    {"HeaderOfOrdersAndTheOptionAgree",
     "h,m,p\n1,100,0\n3,5,0\n",
     FirstColumn::orders,
     50.0,
     {{50, 100, 0}, {150, 5, 0}},
     nullptr},
};

class FirstColumnRule : public testing::TestWithParam<FirstColumnCase> {};

TEST_P(FirstColumnRule, IsSaidNotGuessed)
{
    const FirstColumnCase& c = GetParam();
    TableRequest request;
    request.first_column = c.said;
    request.f0 = c.f0;
    if (c.message != nullptr) {
        try {
            read_refusing([&] { return read_harmonic_table(c.table, "t.csv", request); });
            FAIL() << "no error";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitUsage);
            const std::string what = error.what();
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
            // The refusals that ask for the choices name both options and the header words.
            if (what.find("says which") != std::string::npos) {
                EXPECT_EQ(what.substr(what.size() - std::string(kChoices).size()), kChoices);
            }
        }
        return;
    }
    const TableResult result = read_harmonic_table(c.table, "t.csv", request);
    ASSERT_EQ(result.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(result.rows[i].frequency, c.rows[i].frequency) << "row " << i;
        EXPECT_EQ(result.rows[i].amplitude, c.rows[i].amplitude) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, FirstColumnRule, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FirstColumnCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace
