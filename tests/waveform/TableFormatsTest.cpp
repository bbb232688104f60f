// Tables as European instruments and data loggers export them: decimal commas in files
// separated by semicolons or tabs, text columns beside the numbers; what is assumed when a
// number does not fit, and why a text has no line of numbers.
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/waveform/NumberTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mdxtool::read_refusing;
using program_kit::HostError;
using program_kit::kExitUsage;
using waveform::NumberTable;
using waveform::read_number_table;

namespace {

struct Readable {
    const char* name;
    std::string text;
    bool decimal_comma;  // --decimal-comma
    std::vector<std::vector<double>> columns;
    std::vector<std::size_t> fields;  // the fields the columns come from
    std::vector<std::string> names;
    bool read_with_decimal_commas;
};

class ReadableTable : public testing::TestWithParam<Readable> {};

TEST_P(ReadableTable, GivesTheNumbers)
{
    const Readable& c = GetParam();
    const NumberTable table = read_number_table(c.text, "t.csv", c.decimal_comma);
    EXPECT_EQ(table.columns, c.columns);
    EXPECT_EQ(table.fields, c.fields);
    EXPECT_EQ(table.names, c.names);
    EXPECT_EQ(table.decimal_comma, c.read_with_decimal_commas);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ReadableTable,
    testing::Values(
        Readable{"ScopeSemicolons",
                 "Zeit;Spannung\r\n0,0001;10,2\r\n0,0002;-3,5\r\n0,0003;1e-3\r\n",
                 false,
                 {{0.0001, 0.0002, 0.0003}, {10.2, -3.5, 1e-3}},
                 {0, 1},
                 {"Zeit", "Spannung"},
                 true},
        Readable{"ScopeTabs",
                 "Zeit;Spannung\n0,0001\t10,2\n0,0002\t 7,25 \n",
                 false,
                 {{0.0001, 0.0002}, {10.2, 7.25}},
                 {0, 1},
                 {"Zeit", "Spannung"},
                 true},
        // Values that look like thousands are decimal commas in a semicolon table.
        Readable{"ThousandsLooking",
                 "Zeit;Spannung\n0,001;1,500\n0,002;2,250\n",
                 false,
                 {{0.001, 0.002}, {1.5, 2.25}},
                 {0, 1},
                 {"Zeit", "Spannung"},
                 true},
        // The first line has no mark; a later line's comma decides.
        Readable{"MarkFoundLater",
                 "Zeit;U\n0;10\n0,0001;10,2\n",
                 false,
                 {{0, 0.0001}, {10, 10.2}},
                 {0, 1},
                 {"Zeit", "U"},
                 true},
        Readable{"PointsInASemicolonTable",
                 "t;v\n0;1\n0.5;1.5\n",
                 false,
                 {{0, 0.5}, {1, 1.5}},
                 {0, 1},
                 {"t", "v"},
                 false},
        // A comma-separated line keeps the comma as separator: two numbers.
        Readable{"CommaSeparatedKeepsTheComma",
                 "t,v\n1,500\n2,600\n",
                 false,
                 {{1, 2}, {500, 600}},
                 {0, 1},
                 {"t", "v"},
                 false},
        Readable{"DecimalCommaAsked", "U\n1,500\n2,5\n", true, {{1.5, 2.5}}, {0}, {"U"}, true},
        Readable{"ChannelLabelSkipped",
                 "time,channel,v\n0,CH1,1.5\n1,CH1,2.5\n2,CH2,3.5\n",
                 false,
                 {{0, 1, 2}, {1.5, 2.5, 3.5}},
                 {0, 2},
                 {"time", "channel", "v"},
                 false},
        // A timestamp string first, decimal commas; the label column may hold a number.
        Readable{"TimestampAndDecimalCommas",
                 "Datum;Zeit;U;Kanal\n25.12.2026 12:00:00,000;0;1,5;L1\n"
                 "25.12.2026 12:00:00,001;0,001;2,5;2\n25.12.2026 12:00:00,002;0,002;3;L1\n",
                 false,
                 {{0, 0.001, 0.002}, {1.5, 2.5, 3}},
                 {1, 2},
                 {"Datum", "Zeit", "U", "Kanal"},
                 true},
        // A header line with two numbers is not followed by lines like it.
        Readable{"HeaderLineWithNumbers",
                 "x-axis,1,2\nsecond,Volt,Volt\n0,1,2\n1,2,3\n",
                 false,
                 {{0, 1}, {1, 2}, {2, 3}},
                 {0, 1, 2},
                 {"second", "Volt", "Volt"},
                 false}),
    [](const testing::TestParamInfo<Readable>& case_info) {
        return std::string(case_info.param.name);
    });

struct Refused {
    const char* name;
    std::string text;
    bool decimal_comma;
    const char* message;  // the whole message
};

class RefusedTable : public testing::TestWithParam<Refused> {};

TEST_P(RefusedTable, SaysWhereWhatAndWhatWasAssumed)
{
    const Refused& c = GetParam();
    try {
        read_refusing([&] { return read_number_table(c.text, "t.csv", c.decimal_comma); });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedTable,
    testing::Values(
        Refused{"PointAfterCommas", "Zeit;U\n0,5;1\n0,75;2\n0.6;2\n", false,
                "t.csv:4: field 1 is not a number: '0.6' (the decimal mark is a comma, as in "
                "'0,5' on line 2)"},
        Refused{"CommaAfterPoints", "t u\n0 1\n0.5 1\n1,5 2\n", false,
                "t.csv:4: field 1 is not a number: '1,5' (the decimal mark is a point, as in "
                "'0.5' on line 3)"},
        Refused{"PointWithDecimalCommaAsked", "0,5;1\n0.6;2\n", true,
                "t.csv:2: field 1 is not a number: '0.6' (--decimal-comma: the decimal mark is a "
                "comma)"},
        Refused{"SemicolonsAfterCommas", "t,v\n1,500\n1,5;2,5\n", false,
                "t.csv:3: field 2 is not a number: '5;2' (the separator is a comma, as on line 2, "
                "the decimal mark a point)"},
        Refused{"TextInANumberColumn", "time,channel,v\n0,CH1,1\n1,CH1,2\n2,CH1,3\n3,CH1,4 V\n",
                false, "t.csv:5: field 3 is not a number: '4 V'"},
        Refused{"NaNBesideText", "t,channel,v\n0,CH1,1\n1,CH1,nan\n2,CH1,3\n", false,
                "t.csv:3: field 3 is not a finite number: 'nan'"},
        Refused{"OnlyText", "Zeit;Spannung\nCH1;abc\n", false,
                "t.csv:2: no line of numbers: the last line's field 1 is not a number: 'CH1', "
                "and it has 0 of the 2 numbers a line beside text columns needs (read as fields "
                "separated by semicolons, decimal points)"},
        Refused{"OneNumberBesideText", "label;v\nCH1;1,5\nCH1;2,5\n", false,
                "t.csv:3: no line of numbers: the last line's field 1 is not a number: 'CH1', "
                "and it has 1 of the 2 numbers a line beside text columns needs (read as fields "
                "separated by semicolons, decimal commas)"},
        Refused{"DecimalCommaAskedInTheMessage", "a b\nx 1,5\n", true,
                "t.csv:2: no line of numbers: the last line's field 1 is not a number: 'x', and "
                "it has 1 of the 2 numbers a line beside text columns needs (read as fields "
                "separated by blanks and tabs, decimal commas as --decimal-comma says)"}),
    [](const testing::TestParamInfo<Refused>& case_info) {
        return std::string(case_info.param.name);
    });

// A logger's file large enough to be read in pieces by several threads: decimal commas and
// a text column in every piece, the rows in order, and a fault's line far into it.
TEST(NumberTable, DecimalCommasAndTextReadInPieces)
{
    std::string text = "Kanal;Zeit;U\n";
    for (int i = 0; i < 200000; ++i)
        text += "L1;" + std::to_string(i) + ",5;-" + std::to_string(i % 1000) + ",25\n";
    const NumberTable table = read_number_table(text, "big.csv");
    ASSERT_EQ(table.row_count(), 200000u);
    EXPECT_EQ(table.fields, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(table.columns[0][199999], 199999.5);
    EXPECT_EQ(table.columns[1][123456], -456.25);
    EXPECT_EQ(table.row_line(199999), 200001u);
    const std::size_t at = text.find("\nL1;150000,5;");
    try {
        read_refusing([&] {
            return read_number_table(
                text.substr(0, at + 1) + "L1;150000.5;0\n" + text.substr(at + 1), "big.csv");
        });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "big.csv:150002: field 2 is not a number: '150000.5' (the decimal mark is a "
                  "comma, as in '0,5' on line 2)");
    }
}

}  // namespace
