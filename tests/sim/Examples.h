// The example MDX files of the source tree (examples/NAME.mdx), sorted by name.
#ifndef HARMONODE_TESTS_SIM_EXAMPLES_H
#define HARMONODE_TESTS_SIM_EXAMPLES_H

#include <string>
#include <vector>

std::string examples_dir();
std::vector<std::string> example_names();  // NAME without ".mdx"

// Every example file a run can name: NAME.mdx, and the header file NAME.mdk of a pair.
std::vector<std::string> example_files();

// The options the reference outputs examples/NAME.csv are made with, after the program:
// the library's defaults, a voltage source, the example's file looked up in examples/.
std::vector<std::string> reference_options(const std::string& file, const std::string& examples);

#endif
