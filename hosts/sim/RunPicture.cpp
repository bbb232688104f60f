#include "hosts/sim/RunPicture.h"

#include "host/HarmonodeModel.h"
#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/pictures/PictureError.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/NumberText.h"

#include <cstddef>
#include <string>
#include <vector>

using pictures::draw_with_gnuplot;
using pictures::gnuplot_quoted;
using pictures::picture_format_of;
using pictures::PictureError;
using pictures::PictureProblem;
using pictures::PictureSize;
using pictures::require_gnuplot;
using program_kit::data_file_text;
using program_kit::HostError;
using program_kit::OutputFile;
using program_kit::run_failure;
using program_kit::usage_error;

namespace sim {

namespace {

// Points drawn at most; a longer run is drawn from every n-th row.
constexpr std::size_t kMostPoints = 20000;

// No gnuplot is a tool that is not installed (2); a picture it did not draw whole, a run
// that failed (1).
HostError picture_failure(const PictureError& error)
{
    if (error.problem() == PictureProblem::gnuplot_missing) return usage_error(error.what());
    return run_failure(error.what());
}

}  // namespace

void check_run_picture_name(const std::string& path)
{
    if (!picture_format_of(path))
        throw usage_error("--plot " + path + ": the picture must end in .png or .svg");
    try {
        require_gnuplot(path);
    } catch (const PictureError& error) {
        throw picture_failure(error);
    }
}

void draw_run_picture(OutputFile& picture, const std::vector<CsvRow>& rows,
                      const std::string& title, bool voltage_source)
{
    check_run_picture_name(picture.name());
    const std::size_t stride = rows.size() / kMostPoints + 1;
    std::string commands = "$run << EOD\n";
    for (std::size_t i = 0; i < rows.size(); i += stride) {
        const CsvRow& row = rows[i];
        commands += data_file_text(row.time) + " " + data_file_text(row.outputs[OUTPUT_EMF]) + " " +
                    data_file_text(row.outputs[OUTPUT_V]) + " " +
                    data_file_text(row.outputs[OUTPUT_I]) + "\n";
    }
    commands += "EOD\n";
    // One panel each: the source value e(t) under the name of the kind's own output (EMF
    // of a voltage source, IS of a current source: the same number), V and I.
    const char* source_label = voltage_source ? "EMF (V)" : "IS (A)";
    commands += "set multiplot layout 3,1 title " + gnuplot_quoted(title) + " noenhanced\n";
    commands += "set grid\nunset key\nset xlabel 'time (s)'\n";
    commands += std::string("set ylabel '") + source_label + "'\n";
    commands += "plot $run using 1:2 with lines lw 1.5 lc rgb '#1f5fa8'\n";
    commands += "set ylabel 'V (V)'\nplot $run using 1:3 with lines lw 1.5 lc rgb '#b8401a'\n";
    commands += "set ylabel 'I (A)'\nplot $run using 1:4 with lines lw 1.5 lc rgb '#2a8a3a'\n";
    commands += "unset multiplot\n";
    try {
        draw_with_gnuplot(picture, *picture_format_of(picture.name()), PictureSize{}, commands);
    } catch (const PictureError& error) {
        throw picture_failure(error);
    }
}

}  // namespace sim
