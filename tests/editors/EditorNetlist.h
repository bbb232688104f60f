// What the schematic-editor tests share: a table's rows, a netlist without its harmonode
// sources (to put ngspice's own SIN sources in their place), and the comparison of two
// runs of one circuit.
#ifndef HARMONODE_TESTS_EDITORS_EDITORNETLIST_H
#define HARMONODE_TESTS_EDITORS_EDITORNETLIST_H

#include "tests/support/FourierTable.h"
#include "tests/support/VectorTable.h"

#include <filesystem>
#include <string>
#include <vector>

// The rows of a text MDX file (TYP:=A): the lines after END:=, fields split by its SEP.
std::vector<FourierRow> text_mdx_rows(const std::filesystem::path& file);

// The netlist without its harmonode sources: every ".model M harmonode(...)" line and
// every A-device "aNAME %vd(...) M", "aNAME %vd n+ n- M" or the same with %id of such a
// model left out.
std::string without_harmonode_sources(const std::string& netlist);

// Each vector of the harmonode run agrees with the SIN run, interpolated at the harmonode
// run's times, within 1e-6 of its peak; both runs end at the same time.
void expect_same_waves(const VectorTable& harmonode, const VectorTable& sine,
                       const std::vector<std::string>& vectors);

#endif
