// The examples harmonode-mdx makes (examples/made-by-harmonode-mdx.txt): each made again
// from its source, with its arguments, agrees with the file in examples/. The fit's numbers
// may differ in the last bits between machines (FFTW's code paths, the sine of the C
// library): within 1e-10 of the largest amplitude, phases within 1e-9 rad where a row's
// amplitude is above a millionth of the largest. harmonode-sim's reference outputs of these
// files (NAME.csv) are checked with every other example's by tests/sim.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

using mdxfiles::SeriesRow;

namespace {

struct MadeExample {
    std::string file;
    std::vector<std::string> arguments;
};

std::vector<MadeExample> made_examples(const std::string& list)
{
    std::vector<MadeExample> examples;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        MadeExample example;
        words >> example.file;
        std::string word;
        while (words >> word) example.arguments.push_back(word);
        examples.push_back(example);
    }
    return examples;
}

TEST(MadeExamples, EachIsMadeAgainFromItsSource)
{
    const std::string examples = source_dir() + "/examples";
    const std::vector<MadeExample> made =
        made_examples(file_text(examples + "/made-by-harmonode-mdx.txt"));
    ASSERT_GE(made.size(), 2u) << "no list in " << examples;
    const TempDir dir;
    bool fit_left_out = false;
    for (const MadeExample& example : made) {
        if (example.arguments[0] == "fit" && !fit_built()) {
            fit_left_out = true;
            continue;
        }
        const std::string out = (dir.path() / example.file).string();
        std::vector<std::string> arguments = {mdx_program()};
        arguments.insert(arguments.end(), example.arguments.begin(), example.arguments.end());
        arguments.insert(arguments.end(), {"-o", out});
        const ProgramResult run = run_program_of_test(arguments, examples);
        ASSERT_EQ(run.status, 0) << example.file << ": " << run.err;

        const std::vector<SeriesRow> expected =
            text_mdx_rows(file_text(examples + "/" + example.file));
        const std::vector<SeriesRow> actual = text_mdx_rows(file_text(out));
        ASSERT_FALSE(expected.empty()) << example.file;
        ASSERT_EQ(actual.size(), expected.size()) << example.file;
        double largest = 0.0;
        for (const SeriesRow& row : expected) largest = std::max(largest, std::fabs(row.amplitude));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i].frequency, expected[i].frequency, 1e-12 * expected[i].frequency)
                << example.file << " row " << i;
            EXPECT_NEAR(actual[i].amplitude, expected[i].amplitude, 1e-10 * largest)
                << example.file << " row " << i;
            if (std::fabs(expected[i].amplitude) > 1e-6 * largest) {
                EXPECT_NEAR(
                    std::remainder(actual[i].phase - expected[i].phase, 2 * std::numbers::pi), 0.0,
                    1e-9)
                    << example.file << " row " << i;
            }
        }
    }
    if (fit_left_out) HX_SKIP_OR_FAIL(kFitLeftOut);
}

}  // namespace
