// fit --plot drawn by the real gnuplot: a whole picture of the size asked, nothing on
// stderr at small sizes, and the requests it refuses end before the MDX file or the
// picture is written (without gnuplot too).
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/PictureFile.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 20 periods of a 50 Hz mains voltage with a fifth harmonic and noise (a fixed
// pseudo-random sequence, so that each run draws the same record).
std::string noisy_record()
{
    std::string text = "time,v\n";
    unsigned state = 12345;
    for (int i = 0; i < 8000; ++i) {
        const double t = i * 0.4 / 8000.0;
        state = state * 1103515245u + 12345u;
        const double noise = ((state >> 8) % 2001) / 100.0 - 10.0;
        const double v = 325.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t) +
                         20.0 * std::sin(2.0 * std::numbers::pi * 250.0 * t + 1.0) + noise;
        char line[64];
        std::snprintf(line, sizeof line, "%.9g,%.9g\n", t, v);
        text += line;
    }
    return text;
}

ProgramResult run_fit(const TempDir& directory, std::vector<std::string> arguments,
                      const std::vector<std::string>& environment = {})
{
    for (std::string& argument : arguments) {
        if (argument[0] == '@') argument = (directory.path() / argument.substr(1)).string();
    }
    arguments.insert(arguments.begin(),
                     {mdx_program(), "fit", (directory.path() / "wave.csv").string(), "-o",
                      (directory.path() / "out.mdx").string()});
    return run_program_of_test(arguments, "", environment);
}

bool gnuplot_installed()
{
    return run_program_of_test({"sh", "-c", "command -v gnuplot"}).status == 0;
}

TEST(FitPlot, WholePicturesOfTheSizeAskedAndNothingOnStderr)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    if (!gnuplot_installed()) HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    struct Case {
        std::vector<std::string> arguments;
        const char* picture;
        std::pair<int, int> size;
    };
    // The record's noise is meant (the picture shows it in the residual): the fit's warning
    // of a residual above 1e-3 of the peak is raised past it, so that stderr is gnuplot's.
    const Case cases[] = {
        {{"--plot", "@fit.png", "--max-residual", "0.05"}, "fit.png", {900, 700}},
        {{"--plot", "@fit.png", "--size", "320x240", "--periods", "5", "--max-residual", "0.05"},
         "fit.png",
         {320, 240}},
        {{"--plot", "@fit.svg", "--size", "200x180", "--max-residual", "0.05"},
         "fit.svg",
         {200, 180}},
    };
    for (const Case& c : cases) {
        TempDir directory;
        directory.write("wave.csv", noisy_record());
        const ProgramResult run = run_fit(directory, c.arguments);
        const std::string picture = (directory.path() / c.picture).string();
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "") << c.picture;
        EXPECT_NE(run.out.find("picture written to " + picture), std::string::npos) << run.out;
        EXPECT_TRUE(fs::exists(directory.path() / "out.mdx"));
        EXPECT_EQ(picture_size(file_text(picture), fs::path(picture).extension() == ".png"), c.size)
            << c.picture;
    }
}

TEST(FitPlot, RefusedBeforeAnythingIsWritten)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool without_gnuplot;
        const char* message;
    };
    const Case cases[] = {
        {"no_gnuplot",
         {"--plot", "@fit.png"},
         true,
         "fit.png: gnuplot is not installed, so no picture can be drawn (on Debian: apt install "
         "gnuplot-nox)"},
        {"size_without_plot",
         {"--size", "400x300"},
         false,
         "--size is the size of the picture of --plot"},
        {"too_small",
         {"--plot", "@fit.png", "--size", "100x100"},
         false,
         "--size needs WxH, at least 200x180"},
        {"bad_extension", {"--plot", "@fit.jpg"}, false, "the picture must end in .png or .svg"},
    };
    for (const Case& c : cases) {
        TempDir directory;
        directory.write("wave.csv", noisy_record());
        std::vector<std::string> environment;
        if (c.without_gnuplot) environment.push_back("PATH=" + directory.path().string());
        const ProgramResult run = run_fit(directory, c.arguments, environment);
        EXPECT_EQ(run.status, 2) << c.name << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(names_in(directory.path()), std::set<std::string>{"wave.csv"}) << c.name;
    }
}

// Several channels: a picture of each beside its file, named after the channel.
TEST(FitPlot, APictureOfEachChannel)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    if (!gnuplot_installed()) HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    TempDir directory;
    std::string text = "time,U 1,I1\n";
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 1e-4;
        text += std::to_string(t) + "," +
                std::to_string(325 * std::sin(2 * std::numbers::pi * 50 * t)) + "," +
                std::to_string(10 * std::sin(2 * std::numbers::pi * 50 * t + 0.5)) + "\n";
    }
    directory.write("wave.csv", text);
    const ProgramResult run = run_fit(directory, {"--all-columns", "--harmonics", "3",
                                                  "--max-residual", "0.05", "--plot", "@fit.svg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(names_in(directory.path()),
              (std::set<std::string>{"wave.csv", "out-U_1.mdx", "out-I1.mdx", "fit-U_1.svg",
                                     "fit-I1.svg"}));
}

}  // namespace
