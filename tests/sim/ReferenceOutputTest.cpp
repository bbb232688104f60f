// Each example examples/NAME.mdx has its reference output examples/NAME.csv, made with
// the default options (a voltage source); harmonode-sim must reproduce it within
// 1e-12 x (sum of |A| + 1), so that a change in any number is seen while a machine's sine
// may differ in the last bit. To remake one after an intended change:
//   build/default/bin/harmonode-sim --ch NAME.mdx --type V_Src --host-dir examples
//       -o examples/NAME.csv
#include "tests/sim/CsvCompare.h"
#include "tests/sim/Examples.h"
#include "tests/sim/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ReferenceOutputs, EveryExampleReproducesItsCsv)
{
    const std::vector<std::string> names = example_names();
    ASSERT_FALSE(names.empty()) << "no examples in " << examples_dir();
    for (const std::string& name : names) {
        const std::string reference = examples_dir() + "/" + name + ".csv";
        ASSERT_TRUE(std::filesystem::exists(reference)) << name << ".mdx has no " << name << ".csv";

        std::vector<std::string> arguments = {sim_program(), "--lib", model_library()};
        const auto options = reference_options(name + ".mdx", examples_dir());
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramResult run = run_program_of_test(arguments);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        auto dump_arguments = arguments;
        dump_arguments.push_back("--dump");
        const ProgramResult dump = run_program_of_test(dump_arguments);
        ASSERT_EQ(dump.status, 0) << name << ": " << dump.err;

        EXPECT_EQ(csv_difference(parse_csv(file_text(reference)), parse_csv(run.out),
                                 platform_tolerance(dump.out)),
                  "")
            << name;
    }
}

}  // namespace
