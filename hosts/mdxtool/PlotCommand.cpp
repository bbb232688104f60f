// harmonode-mdx plot: the waveform of an MDX file over a few periods and its spectrum.
#include "hosts/mdxtool/CheckedTable.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/PictureOption.h"
#include "hosts/pictures/SeriesPicture.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"

#include <filesystem>
#include <string>

using mdxfiles::SeriesRow;
using pictures::series_picture_commands;
using pictures::SeriesPictureRequest;
using program_kit::answer_help_or_version;
using program_kit::CommandLine;
using program_kit::kExitDone;
using program_kit::OptionForm;

namespace mdxtool {

namespace {

// The defaults and the smallest size are written out here by hand: a change to the 3.0 periods
// below, to PictureSize's default or to kSmallestPicture must be repeated in this text.
const char kPlotHelp[] =
    R"(Usage: harmonode-mdx plot FILE -o PICTURE.png|PICTURE.svg [--size WxH] [--periods N]
                          [--scale linear|log|db]
Draws the Fourier series of the MDX file FILE, as the Harmonode library reads it, in three
panels: the waveform e(t) over N periods (of the common period of its frequencies, or of
the largest row's frequency); the spectrum as bars (the amplitude of each frequency, rows
of the same frequency combined, DC at 0), the larger bars labelled with their harmonic
order (h1, h3, ...; their frequency when the rows have no common period); and the phase
of each row in degrees against its frequency. Drawn by gnuplot (PNG through pngcairo, or
SVG, by the picture's extension). FILE is read through the checker: its warnings are
printed, a file with errors is refused. The picture appears whole or not at all.

  -o PICTURE     the picture to write (.png or .svg)
  --size WxH     its size in pixels (default 900x700, at least 200x180)
  --periods N    periods of the waveform to draw (default 3)
  --scale S      the spectrum's amplitude axis: linear, log, or db (dB of the largest
                 bar); default log when the nonzero amplitudes span more than 40 dB,
                 linear otherwise
  -h, --help     this text
  --version      the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o PICTURE);
each option is given once.

Exit status: 0 drawn, 1 FILE has errors or the picture can not be drawn, 2 usage error,
FILE can not be read, or gnuplot is not installed.
)";

}  // namespace

// Settles every option before the table is read, so a usage error costs no work on FILE. The rows
// then arrive through the callback, which turns them into gnuplot commands and writes the picture;
// its return value is the status for a drawn picture.
int run_plot_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "plot"},
                           {{"-o", OptionForm::kWithValue},
                            {"--size", OptionForm::kWithValue},
                            {"--periods", OptionForm::kWithValue},
                            {"--scale", OptionForm::kWithValue}},
                           arguments);
    // Comes before the demands for FILE and -o, so that "plot --help" works with neither.
    if (const std::optional<int> answered = answer_help_or_version(line, kPlotHelp)) {
        return *answered;
    }
    const std::string input = line.one_argument("input file");
    // Called for its check alone, its result being unused: -o has to be present before
    // picture_option is dereferenced below.
    line.needed_text("-o", "PICTURE");
    const double periods = line.positive_number("--periods").value_or(3.0);
    // The limit itself is accepted: 1000 passes, 1000.5 is refused.
    if (periods > 1000.0) throw line.usage("--periods is at most 1000");
    SeriesPictureRequest request;
    request.periods = periods;
    request.scale = spectrum_scale_option(line);
    // picture_option is empty only when -o is absent, which the needed_text call above has to rule
    // out; keep that order.
    const PictureTarget picture = *picture_option(line, "-o");
    // The size goes both into the commands, through the request, and to gnuplot, through the
    // target, so the two must agree.
    request.size = picture.size;
    // The callback holds request, picture and input by reference, so it may run only while this
    // function is active.
    return run_on_checked_table("plot", input, [&](const std::vector<SeriesRow>& rows) {
        // The title drops the directories: "data/wave.mdx" becomes "wave.mdx".
        request.title = std::filesystem::path(input).filename().string();
        write_picture(picture, series_picture_commands(rows, request));
        return kExitDone;
    });
}

}  // namespace mdxtool
