// harmonode-sim --plot: the run's EMF, V and I against time, drawn by gnuplot through the
// same pipe as harmonode-mdx plot.
#ifndef HARMONODE_HOSTS_SIM_RUNPICTURE_H
#define HARMONODE_HOSTS_SIM_RUNPICTURE_H

#include "hosts/sim/CsvTable.h"

#include <string>
#include <vector>

// Draws the rows into path (.png or .svg). A usage HostError when the picture's name has
// another extension or gnuplot is not installed, a run failure when gnuplot fails.
void draw_run_picture(const std::string& path, const std::vector<CsvRow>& rows,
                      const std::string& title, bool voltage_source);

// Throws the usage HostError draw_run_picture would for this name, before the run.
void check_run_picture_name(const std::string& path);

#endif
