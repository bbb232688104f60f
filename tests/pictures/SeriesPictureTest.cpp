// The commands plot hands to gnuplot: each scale puts every bar inside the drawn axis at
// the height its amplitude asks for, the default scale follows the amplitudes' span, only
// the larger bars are labelled (with their harmonic order), the phase panel holds each
// row's phase, and titles and axes use the short number form.
#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/pictures/SeriesPicture.h"
#include "tests/support/PictureFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using mdxfiles::SeriesRow;
using pictures::default_spectrum_scale;
using pictures::parse_picture_size;
using pictures::parse_spectrum_scale;
using pictures::PictureSize;
using pictures::series_picture_commands;
using pictures::SeriesPictureRequest;
using pictures::SpectrumScale;

namespace {

using Points = std::vector<std::pair<double, double>>;

// The range of the first "set yrange [low:high]" after marker.
std::pair<double, double> yrange_after(const std::string& commands, const std::string& marker)
{
    static const std::regex range(R"(set yrange \[([^:\]]+):([^\]]+)\])");
    std::smatch match;
    const std::string rest = commands.substr(commands.find(marker));
    if (!std::regex_search(rest, match, range)) return {NAN, NAN};
    return {std::stod(match[1]), std::stod(match[2])};
}

std::vector<std::string> labels(const std::string& commands)
{
    static const std::regex label(R"(set label '([^']*)')");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(commands.begin(), commands.end(), label);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

// A 50 Hz series of harmonics 1, 2, ... falling by decibels_down in all, with DC.
std::vector<SeriesRow> falling_series(int harmonics, double decibels_down)
{
    std::vector<SeriesRow> rows{{0.0, 0.5, 0.0}};
    for (int h = 1; h <= harmonics; ++h) {
        const double share = harmonics == 1 ? 0.0 : (h - 1.0) / (harmonics - 1.0);
        rows.push_back({50.0 * h, std::pow(10.0, -decibels_down * share / 20.0), 0.1 * h});
    }
    return rows;
}

std::vector<SeriesRow> square_wave(int odd_harmonics)
{
    std::vector<SeriesRow> rows;
    for (int k = 0; k < odd_harmonics; ++k) {
        const int h = 2 * k + 1;
        rows.push_back({50.0 * h, 4.0 / (std::numbers::pi * h), 0.0});
    }
    return rows;
}

struct ScaleCase {
    const char* name;
    std::vector<SeriesRow> rows;
    std::optional<SpectrumScale> scale;
    SpectrumScale drawn;  // what the picture shows
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpectrumScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SpectrumScaleTest, EveryBarInsideTheAxisAtItsHeight)
{
    const ScaleCase& c = GetParam();
    SeriesPictureRequest request;
    request.title = "t.mdx";
    request.scale = c.scale;
    const std::string commands = series_picture_commands(c.rows, request);
    const bool log_axis = commands.find("\nset logscale y") != std::string::npos;
    const bool decibel_axis = commands.find("'amplitude (dB)'") != std::string::npos;
    EXPECT_EQ(log_axis, c.drawn == SpectrumScale::log);
    EXPECT_EQ(decibel_axis, c.drawn == SpectrumScale::db);

    const Points bars = gnuplot_data_block(commands, "spectrum");
    ASSERT_EQ(bars.size(), c.rows.size()) << commands;  // DC and each harmonic, none zero
    const auto [low, high] = yrange_after(commands, "$spectrum");
    double largest = 0.0;
    double smallest = INFINITY;
    for (const SeriesRow& row : c.rows) {
        largest = std::max(largest, row.amplitude);
        smallest = std::min(smallest, row.amplitude);
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double amplitude = c.rows[i].amplitude;
        const double expected =
            c.drawn == SpectrumScale::db ? 20.0 * std::log10(amplitude / largest) : amplitude;
        EXPECT_NEAR(bars[i].second, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << i;
        // Inside the axis, with room above for the label.
        EXPECT_GT(bars[i].second, low) << i;
        EXPECT_LT(bars[i].second, high) << i;
    }
    // The floor the bars stand on lies below the smallest bar.
    const double floor_below = c.drawn == SpectrumScale::linear ? 0.0
                               : c.drawn == SpectrumScale::log
                                   ? smallest / 3.0
                                   : 20.0 * std::log10(smallest / largest) - 10.0;
    EXPECT_LE(low, floor_below);
}

const ScaleCase kScaleCases[] = {
    {"span_120_db_default_log", falling_series(30, 120.0), std::nullopt, SpectrumScale::log},
    {"span_20_db_default_linear", falling_series(10, 20.0), std::nullopt, SpectrumScale::linear},
    {"span_120_db_asked_linear", falling_series(30, 120.0), SpectrumScale::linear,
     SpectrumScale::linear},
    {"span_120_db_asked_db", falling_series(30, 120.0), SpectrumScale::db, SpectrumScale::db},
    {"span_20_db_asked_log", falling_series(10, 20.0), SpectrumScale::log, SpectrumScale::log},
    {"span_300_db_asked_db", falling_series(5, 290.0), SpectrumScale::db, SpectrumScale::db},
};

INSTANTIATE_TEST_SUITE_P(Scales, SpectrumScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(SpectrumScale, DefaultFollowsTheSpanOfTheNonzeroAmplitudes)
{
    struct Case {
        std::vector<SeriesRow> rows;
        SpectrumScale expected;
    };
    const Case cases[] = {
        {{{50.0, 1.0, 0.0}, {150.0, 0.011, 0.0}}, SpectrumScale::linear},  // 39.2 dB
        {{{50.0, 1.0, 0.0}, {150.0, 0.009, 0.0}}, SpectrumScale::log},     // 40.9 dB
        {{{50.0, 1.0, 0.0}, {150.0, 0.0, 0.0}}, SpectrumScale::linear},    // a zero row
        {{{0.0, 0.0, 0.0}}, SpectrumScale::linear},                        // nothing nonzero
        {{{0.0, 100.0, 0.0}, {50.0, 0.5, 0.0}}, SpectrumScale::log},       // DC counts: 46 dB
    };
    for (const Case& c : cases) EXPECT_EQ(default_spectrum_scale(c.rows), c.expected);
}

TEST(SpectrumScale, ParsedInAnyCase)
{
    const std::pair<const char*, std::optional<SpectrumScale>> cases[] = {
        {"linear", SpectrumScale::linear}, {"log", SpectrumScale::log}, {"db", SpectrumScale::db},
        {"dB", SpectrumScale::db},         {"", std::nullopt},          {"lin", std::nullopt},
        {"decibel", std::nullopt},         {"log ", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_spectrum_scale(text), expected) << text;
}

TEST(SpectrumLabels, OnlyTheLargerBarsWithTheirHarmonicOrderAndApart)
{
    // 200 odd harmonics: the labels are few, each an odd order, the fundamental among
    // them, and each bar labelled is larger than any bar left unlabelled near it.
    for (const PictureSize size : {PictureSize{}, PictureSize{320, 240}, PictureSize{200, 180}}) {
        SeriesPictureRequest request;
        request.size = size;
        const std::string commands = series_picture_commands(square_wave(200), request);
        const std::vector<std::string> found = labels(commands);
        ASSERT_FALSE(found.empty());
        // A label of four or five characters takes some 25 pixels of the width.
        EXPECT_LE(found.size(), std::min<std::size_t>(24, size.width / 25)) << size.width;
        EXPECT_EQ(found.front(), "h1");
        std::vector<int> orders;
        for (const std::string& label : found) {
            ASSERT_EQ(label[0], 'h') << label;
            orders.push_back(std::stoi(label.substr(1)));
            EXPECT_EQ(orders.back() % 2, 1) << label;
        }
        // Larger ones first: a square wave's amplitudes fall with the order.
        EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end())) << commands;
    }
}

TEST(SpectrumLabels, FrequenciesWhenTheRowsHaveNoCommonPeriod)
{
    const std::string commands =
        series_picture_commands({{50.0, 1.0, 0.0}, {50.0 * std::numbers::pi, 0.5, 0.0}}, {});
    const std::vector<std::string> found = labels(commands);
    EXPECT_EQ(found, (std::vector<std::string>{"50", "157.1"})) << commands;
}

TEST(PhasePanel, EachRowAsASineOfPositiveAmplitudeAtAPositiveFrequency)
{
    const std::vector<SeriesRow> rows = {
        {0.0, 2.0, 0.0},                        // DC: no phase
        {50.0, 1.0, std::numbers::pi / 2.0},    // 90
        {100.0, -1.0, 0.0},                     // a negative amplitude: 180
        {-150.0, 1.0, std::numbers::pi / 6.0},  // a negative frequency: 180 - 30
        {200.0, 0.0, 1.0},                      // nothing: no point
        {250.0, 1.0, -3.0 * std::numbers::pi},  // wrapped into (-180, 180]
    };
    const Points points = gnuplot_data_block(series_picture_commands(rows, {}), "phase");
    const Points expected = {{50.0, 90.0}, {100.0, 180.0}, {150.0, 150.0}, {250.0, 180.0}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].first, expected[i].first) << i;
        EXPECT_NEAR(points[i].second, expected[i].second, 1e-9) << i;
    }
}

TEST(SeriesPicture, TitlesInTheShortFormAndTheTimeAxisEndingWithTheData)
{
    // The period of 25 Hz written as 0.04 s, not 0.040000000000000001 s; the axis ends at
    // the last point drawn, not at gnuplot's next round tic.
    SeriesPictureRequest request;
    request.periods = 3.0;
    const std::string commands = series_picture_commands({{25.0, 1.0, 0.0}}, request);
    EXPECT_NE(commands.find("'waveform over 3 periods of 0.04 s'"), std::string::npos) << commands;
    const Points wave = gnuplot_data_block(commands, "wave");
    ASSERT_FALSE(wave.empty());
    char expected_range[64];
    std::snprintf(expected_range, sizeof expected_range, "set xrange [0:%.17g]\n",
                  wave.back().first);
    EXPECT_NE(commands.find(expected_range), std::string::npos) << expected_range;
}

TEST(PictureSize, FromTheSmallestGnuplotDrawsToTheLargest)
{
    const std::pair<const char*, bool> cases[] = {
        {"200x180", true},     {"199x180", false},   {"200x179", false}, {"900x700", true},
        {"10000x10000", true}, {"10001x900", false}, {"320x", false},    {"320x240x", false},
    };
    for (const auto& [text, accepted] : cases) {
        EXPECT_EQ(parse_picture_size(text).has_value(), accepted) << text;
    }
}

}  // namespace
