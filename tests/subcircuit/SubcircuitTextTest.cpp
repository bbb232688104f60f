// The subcircuit writer read back as a SPICE reads it: each SIN source as
// VO + VA*sin(2*pi*FREQ*t + PHASE*pi/180), each DC source as its value, the B source's terms
// as A*sin(2*pi*f*time+phi), every number with strtod. The sum agrees with the library's
// e(t) at every time, every number reads back as the double it stands for, and the names
// and comments are ones every SPICE reads.
#include "hosts/mdxfiles/SeriesSummary.h"
#include "hosts/subcircuit/SpiceNames.h"
#include "hosts/subcircuit/SpiceSeries.h"
#include "hosts/subcircuit/SubcircuitError.h"
#include "hosts/subcircuit/SubcircuitText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using subcircuit::SourceKind;
using subcircuit::SubcircuitForm;

constexpr double kPi = std::numbers::pi;

struct TableCase {
    const char* name;
    std::vector<SeriesRow> rows;
};

void PrintTo(const TableCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<SeriesRow> harmonics(int count)
{
    std::vector<SeriesRow> rows;
    for (int k = 1; k <= count; ++k) rows.push_back({50.0 * k, 30.0 / std::pow(k, 1.5), 0.1 * k});
    return rows;
}

const TableCase kTables[] = {
    {"OneSine", {{50.0, 325.0, 0.0}}},
    {"DcRowWithAPhase", {{0.0, 0.5, 0.3}, {50.0, 2.0, 1.0}}},
    {"ZeroFrequencyRowInTheMiddle", {{50.0, 2.0, 0.3}, {0.0, 0.7, 1.1}, {150.0, 1.0, -2.0}}},
    {"NegativeAmplitudesAndFrequencies",
     {{0.0, -0.5, 0.0}, {-50.0, 2.0, 0.3}, {150.0, -0.4, -0.5}, {-250.0, -1.5, -2.0}}},
    {"MinusZeroFrequencyIsDc", {{-0.0, 1.5, 0.0}, {50.0, 1.0, 0.0}}},
    {"DcOnly", {{0.0, 2.0, kPi / 2}}},
    {"NumbersOfEveryScale", {{1e-3, 1e-300, 1e-9}, {49.9799649702, 3.4e38, 6.0}, {1e6, 0.1, -3.1}}},
    {"TwoHundredHarmonics", harmonics(200)},
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number at text[at...], read as strtod reads it; at moves past it.
double number_at(const std::string& text, std::size_t& at)
{
    const char* start = text.c_str() + at;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    EXPECT_NE(end, start) << "no number at: " << start;
    at += static_cast<std::size_t>(end - start);
    return value;
}

// One source as a SPICE reads it: a constant, or A*sin(2*pi*f*t + phase) (phase radians).
struct ReadSource {
    bool constant = false;
    double value = 0.0;
    double amplitude = 0.0;
    double frequency = 0.0;
    double phase = 0.0;
    double degrees = 0.0;  // SIN's PHASE as written
};

double value_at(const std::vector<ReadSource>& sources, double time)
{
    long double sum = 0.0L;
    for (const ReadSource& s : sources) {
        sum +=
            s.constant ? s.value : s.amplitude * std::sin(2.0 * kPi * s.frequency * time + s.phase);
    }
    return static_cast<double>(sum);
}

// The sources of a SIN chain: "Vx a b DC c" and "Vx a b SIN(0 A f 0 0 PHASE)".
std::vector<ReadSource> read_sin_chain(const std::string& text)
{
    std::vector<ReadSource> sources;
    for (const std::string& line : lines_of(text)) {
        if (line.empty() || (line[0] != 'V' && line[0] != 'I')) continue;
        ReadSource source;
        std::size_t at = line.find(" DC ");
        if (at != std::string::npos) {
            at += 4;
            source.constant = true;
            source.value = number_at(line, at);
        } else {
            at = line.find(" SIN(0 ");
            EXPECT_NE(at, std::string::npos) << line;
            if (at == std::string::npos) continue;
            at += 7;
            source.amplitude = number_at(line, at);
            source.frequency = number_at(line, at);
            EXPECT_EQ(line.compare(at, 5, " 0 0 "), 0) << "no delay, no damping: " << line;
            at += 5;
            source.degrees = number_at(line, at);
            source.phase = source.degrees * kPi / 180.0;
            EXPECT_EQ(line.substr(at), ")") << line;
        }
        sources.push_back(source);
    }
    return sources;
}

// The terms of "B1 p n V=c" with "+ A*sin(2*pi*f*time+phi)" lines.
std::vector<ReadSource> read_b_source(const std::string& text)
{
    std::string expression;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("B1 p n ", 0) == 0)
            expression = line.substr(9);
        else if (!expression.empty() && line.rfind("+ ", 0) == 0)
            expression += line.substr(2);
        else if (!expression.empty())
            break;
    }
    std::vector<ReadSource> sources;
    std::size_t at = 0;
    while (at < expression.size()) {
        const double sign = expression[at] == '-' ? -1.0 : 1.0;
        if (expression[at] == '-' || expression[at] == '+') ++at;
        ReadSource source;
        const double number = sign * number_at(expression, at);
        if (expression.compare(at, 10, "*sin(2*pi*") != 0) {
            source.constant = true;
            source.value = number;
        } else {
            source.amplitude = number;
            at += 10;
            source.frequency = number_at(expression, at);
            EXPECT_EQ(expression.compare(at, 5, "*time"), 0) << expression.substr(at);
            at += 5;
            if (expression[at] != ')') source.phase = number_at(expression, at);
            EXPECT_EQ(expression[at], ')') << expression.substr(at);
            ++at;
        }
        sources.push_back(source);
    }
    return sources;
}

std::string text_of(const std::vector<SeriesRow>& rows, SubcircuitForm form, SourceKind kind)
{
    subcircuit::SubcircuitRequest request;
    request.name = "wave";
    request.kind = kind;
    request.form = form;
    request.comments = {"a table"};
    return subcircuit::subcircuit_text(rows, request);
}

double scale_of(const std::vector<SeriesRow>& rows)
{
    double sum = 0.0;
    for (const SeriesRow& row : rows) sum += std::fabs(row.amplitude);
    return 2.0 * sum;  // the first row's amplitude may count twice
}

class SubcircuitTextTest : public testing::TestWithParam<TableCase> {};

TEST_P(SubcircuitTextTest, EveryFormReadsBackAsTheLibrarysSeries)
{
    const std::vector<SeriesRow>& rows = GetParam().rows;
    const double tolerance = 1e-13 * scale_of(rows);
    for (const SourceKind kind : {SourceKind::voltage, SourceKind::current}) {
        const std::string chain = text_of(rows, SubcircuitForm::sin_chain, kind);
        const std::string b = text_of(rows, SubcircuitForm::b_source, kind);
        const std::vector<ReadSource> chain_sources = read_sin_chain(chain);
        const std::vector<ReadSource> b_sources = read_b_source(b);
        ASSERT_FALSE(chain_sources.empty()) << chain;
        ASSERT_FALSE(b_sources.empty()) << b;
        for (const double time : {0.0, 1e-4, 3.7e-3, 0.0199, 1.0}) {
            const double expected = evaluate_series(rows, time);
            EXPECT_NEAR(value_at(chain_sources, time), expected, tolerance) << time << "\n"
                                                                            << chain;
            EXPECT_NEAR(value_at(b_sources, time), expected, tolerance) << time << "\n" << b;
        }
    }
}

TEST_P(SubcircuitTextTest, EveryNumberReadsBackAsTheRowsOwnDouble)
{
    const std::vector<SeriesRow>& rows = GetParam().rows;
    const subcircuit::SpiceSeries series = subcircuit::spice_series(rows);
    const std::vector<ReadSource> chain =
        read_sin_chain(text_of(rows, SubcircuitForm::sin_chain, SourceKind::voltage));
    const std::vector<ReadSource> b =
        read_b_source(text_of(rows, SubcircuitForm::b_source, SourceKind::voltage));
    const std::size_t constants = series.constant || series.sines.empty() ? 1 : 0;
    ASSERT_EQ(chain.size(), constants + series.sines.size());
    ASSERT_EQ(b.size(), chain.size());
    if (constants == 1) {
        EXPECT_EQ(chain[0].value, series.constant.value_or(0.0));
        EXPECT_EQ(b[0].value, series.constant.value_or(0.0));
    }
    for (std::size_t i = 0; i < series.sines.size(); ++i) {
        const subcircuit::SpiceSine& sine = series.sines[i];
        const SeriesRow& row = rows[sine.row];
        const ReadSource& in_chain = chain[constants + i];
        const ReadSource& in_b = b[constants + i];
        EXPECT_EQ(std::fabs(in_chain.amplitude), std::fabs(row.amplitude)) << sine.row;
        EXPECT_EQ(in_chain.frequency, std::fabs(row.frequency)) << sine.row;
        EXPECT_EQ(in_chain.degrees, subcircuit::degrees_of(sine.phase)) << sine.row;
        EXPECT_NEAR(in_chain.phase, sine.phase, 1e-15 * std::fabs(sine.phase)) << sine.row;
        EXPECT_EQ(in_b.amplitude, sine.amplitude) << sine.row;
        EXPECT_EQ(in_b.frequency, sine.frequency) << sine.row;
        EXPECT_EQ(in_b.phase, sine.phase) << sine.row;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SubcircuitTextTest, testing::ValuesIn(kTables),
                         [](const testing::TestParamInfo<TableCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(SubcircuitText, AVoltageIsAChainFromPToNAndACurrentSourcesSideBySide)
{
    const std::vector<SeriesRow> rows = {{0.0, 1.0, 0.0}, {50.0, 2.0, 0.0}, {150.0, 3.0, 0.0}};
    const std::string voltage = text_of(rows, SubcircuitForm::sin_chain, SourceKind::voltage);
    EXPECT_NE(voltage.find("\n.subckt wave p n\nVDC p k1 DC 1\nV1 k1 k2 SIN(0 2 50 0 0 0)\n"
                           "V2 k2 n SIN(0 3 150 0 0 0)\n.ends wave\n"),
              std::string::npos)
        << voltage;
    const std::string current = text_of(rows, SubcircuitForm::sin_chain, SourceKind::current);
    EXPECT_NE(current.find("\nIDC p n DC 1\nI1 p n SIN(0 2 50 0 0 0)\nI2 p n SIN(0 3 150 0 0 0)\n"),
              std::string::npos)
        << current;
    const std::string b = text_of(rows, SubcircuitForm::b_source, SourceKind::current);
    EXPECT_NE(b.find("\nB1 p n I=1\n+ +2*sin(2*pi*50*time)\n+ +3*sin(2*pi*150*time)\n.ends"),
              std::string::npos)
        << b;
}

struct RefusalCase {
    const char* name;
    std::vector<SeriesRow> rows;
    std::string subcircuit_name;
    const char* says;
};

TEST(SubcircuitText, RefusesWhatNoSpiceSourceHolds)
{
    const RefusalCase cases[] = {
        {"NoRows", {}, "wave", "the table has no rows"},
        {"Infinity",
         {{50.0, 1.0, 0.0}, {150.0, INFINITY, 0.0}},
         "wave",
         "row 1: the amplitude inf is not a finite number"},
        {"NaN", {{NAN, 1.0, 0.0}}, "wave", "row 0: the frequency nan is not a finite number"},
        {"NameWithABlank", {{50.0, 1.0, 0.0}}, "my wave", "the name \"my wave\" is no SPICE name"},
        {"NameOfADigit", {{50.0, 1.0, 0.0}}, "3phase", "is no SPICE name"},
    };
    for (const RefusalCase& c : cases) {
        subcircuit::SubcircuitRequest request;
        request.name = c.subcircuit_name;
        try {
            subcircuit::subcircuit_text(c.rows, request);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const subcircuit::SubcircuitError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST(SpiceNames, FileNamesBecomeNamesEverySpiceReads)
{
    const std::pair<const char*, const char*> cases[] = {
        {"examples/mains.mdx", "mains"},
        {"C:\\data\\Mains 50Hz (v2).MDX", "Mains_50Hz__v2_"},
        {"set.mdk", "set"},
        {"3phase.mdx", "mdx_3phase"},
        {"wave", "wave"},
        {"run.1/wave.tar.mdx", "wave_tar"},
        {"Spannung-\xc3\xa4.mdx", "Spannung___"},
        {".mdx", "mdx__mdx"},
        {"dir/", "harmonode"},
    };
    for (const auto& [file, name] : cases) {
        EXPECT_EQ(subcircuit::spice_name_for_file(file), name) << file;
        EXPECT_TRUE(subcircuit::is_spice_name(subcircuit::spice_name_for_file(file))) << file;
    }
}

TEST(SpiceNames, ACommentNeverEndsEarly)
{
    subcircuit::SubcircuitRequest request;
    request.name = "wave";
    request.comments = {"from a\nfile\rnamed oddly"};
    const std::string text = subcircuit::subcircuit_text({{50.0, 1.0, 0.0}}, request);
    for (const std::string& line : lines_of(text)) {
        EXPECT_TRUE(line.empty() || line[0] == '*' || line[0] == '.' || line[0] == 'V') << line;
    }
    EXPECT_NE(text.find("* from a?file?named oddly\n"), std::string::npos) << text;
}

}  // namespace
