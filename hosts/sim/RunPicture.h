// harmonode-sim --plot: the run's EMF, V and I against time, drawn by gnuplot through the
// same pipe as harmonode-mdx plot.
#ifndef HARMONODE_HOSTS_SIM_RUNPICTURE_H
#define HARMONODE_HOSTS_SIM_RUNPICTURE_H

#include "hosts/program_kit/OutputFile.h"
#include "hosts/sim/CsvTable.h"

#include <string>
#include <vector>

namespace sim {

// Draws the rows into picture (.png or .svg), which the caller commits. A usage HostError
// when the picture's name has another extension or gnuplot is not installed, a run
// failure when gnuplot fails or the picture can not be written.
void draw_run_picture(program_kit::OutputFile& picture, const std::vector<CsvRow>& rows,
                      const std::string& title, bool voltage_source);

// Throws the usage HostError draw_run_picture would for this name, before the run: a
// run without gnuplot is not made.
void check_run_picture_name(const std::string& path);

}  // namespace sim

#endif
