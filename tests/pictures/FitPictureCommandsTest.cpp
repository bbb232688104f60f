// The commands fit --plot hands to gnuplot: a long record is drawn from few points that
// keep its extremes (a single spike among a million samples stays), the residual covers
// the window only, the window is marked and the time axis ends with the samples.
#include "hosts/pictures/FitPicture.h"
#include "tests/support/PictureFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using pictures::fit_picture_commands;
using pictures::kFitPictureBuckets;
using pictures::PictureSize;
using spectrum::FitResult;
using waveform::Waveform;

namespace {

using Points = std::vector<std::pair<double, double>>;

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct Record {
    Waveform wave;
    FitResult fit;
    std::size_t spike = 0;  // the sample that stands out
};

// samples of 1 V at 50 Hz over 2 s, one sample 5 V above the sine; the fit of the last
// second (the exact series).
Record spiked_sine(std::size_t samples, std::size_t spike)
{
    Record record;
    record.spike = spike;
    record.wave.value_name = "v";
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = 2.0 * static_cast<double>(i) / static_cast<double>(samples);
        record.wave.time.push_back(t);
        record.wave.value.push_back(std::sin(2.0 * std::numbers::pi * 50.0 * t) +
                                    (i == spike ? 5.0 : 0.0));
    }
    record.fit.f0 = 50.0;
    record.fit.periods = 50;
    record.fit.window_begin = 1.0;
    record.fit.window_end = 2.0;
    record.fit.rows = {{50.0, 1.0, 0.0}};
    record.fit.residual_rms = 0.005;
    return record;
}

TEST(FitPictureCommands, FewPointsThatKeepTheExtremesAndTheWindowOnly)
{
    struct Case {
        std::size_t samples;
        std::size_t spike;
        bool decimated;
    };
    for (const Case& c : {Case{1000003, 750001, true}, Case{3000, 2999, false}}) {
        const Record record = spiked_sine(c.samples, c.spike);
        const std::string commands = fit_picture_commands(record.wave, record.fit, PictureSize{});
        const Points samples = gnuplot_data_block(commands, "samples");
        const Points residual = gnuplot_data_block(commands, "residual");
        const Points fitted = gnuplot_data_block(commands, "fit");
        if (c.decimated) {
            EXPECT_LE(samples.size(), 2 * kFitPictureBuckets) << c.samples;
            EXPECT_LE(residual.size(), 2 * kFitPictureBuckets) << c.samples;
        } else {
            EXPECT_EQ(samples.size(), c.samples);
        }
        EXPECT_LE(fitted.size(), 2 * kFitPictureBuckets + 1);
        ASSERT_FALSE(samples.empty());
        ASSERT_FALSE(residual.empty());
        ASSERT_FALSE(fitted.empty());
        // In time order, the first and the last sample and the spike among them.
        EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end()));
        EXPECT_EQ(samples.front().first, record.wave.time.front());
        EXPECT_EQ(samples.back().first, record.wave.time.back());
        const std::pair<double, double> spike{record.wave.time[c.spike],
                                              record.wave.value[c.spike]};
        EXPECT_NE(std::find(samples.begin(), samples.end(), spike), samples.end());
        // The residual within the window, its largest the spike's 5 V.
        for (const auto& point : residual) {
            EXPECT_GE(point.first, record.fit.window_begin);
            EXPECT_LE(point.first, record.fit.window_end);
        }
        const auto largest =
            std::max_element(residual.begin(), residual.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(largest->first, spike.first);
        EXPECT_NEAR(largest->second, 5.0, 1e-9);
        for (const auto& point : fitted) {
            EXPECT_GE(point.first, record.fit.window_begin);
            EXPECT_LE(point.first, record.fit.window_end);
        }
        // The window marked, the time axis ending with the samples, short figures in the title.
        EXPECT_NE(commands.find("set object 1 rectangle from 1, graph 0 to 2, graph 1"),
                  std::string::npos);
        EXPECT_NE(commands.find("set xrange [0:" + number(record.wave.time.back()) + "]"),
                  std::string::npos);
        EXPECT_NE(commands.find("'v: f0 50 Hz, 1 rows, residual RMS 0.005'"), std::string::npos);
    }
}

// The value axis names the channel with the unit its file gives it (COMTRADE's uu).
TEST(FitPictureCommands, ValueAxisCarriesTheUnit)
{
    for (const auto& [unit, label] : {std::pair<std::string, std::string>{"kV", "'IA (kV)'"},
                                      std::pair<std::string, std::string>{"", "'IA'"}}) {
        Record record = spiked_sine(3000, 10);
        record.wave.value_name = "IA";
        record.wave.value_unit = unit;
        const std::string commands = fit_picture_commands(record.wave, record.fit, PictureSize{});
        EXPECT_NE(commands.find("set ylabel " + label + " noenhanced"), std::string::npos)
            << commands.substr(0, 2000);
    }
}

}  // namespace
