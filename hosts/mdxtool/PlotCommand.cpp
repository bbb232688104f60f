// harmonode-mdx plot: the waveform of an MDX file over a few periods and its spectrum.
#include "hosts/common/CommandLine.h"
#include "hosts/common/HostError.h"
#include "hosts/common/NumberText.h"
#include "hosts/common/OutputFile.h"
#include "hosts/mdxtool/CheckedTable.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/GnuplotPipe.h"
#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/mdxtool/SeriesSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char kPlotHelp[] =
    R"(Usage: harmonode-mdx plot FILE -o PICTURE.png|PICTURE.svg [--size WxH] [--periods N]
Draws the Fourier series of the MDX file FILE, as the Harmonode library reads it: above,
the waveform e(t) over N periods (of the common period of its frequencies, or of the
largest row's frequency); below, the spectrum as bars (the amplitude of each frequency,
rows of the same frequency combined, DC at 0). Drawn by gnuplot (PNG through pngcairo,
or SVG, by the picture's extension). FILE is read through the checker: its warnings are
printed, a file with errors is refused. The picture appears whole or not at all.

  -o PICTURE     the picture to write (.png or .svg)
  --size WxH     its size in pixels (default 900x700)
  --periods N    periods of the waveform to draw (default 3)
  -h, --help     this text
  --version      the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o PICTURE);
each option is given once.

Exit status: 0 drawn, 1 FILE has errors or the picture can not be drawn, 2 usage error,
FILE can not be read, or gnuplot is not installed.
)";

constexpr double kMostPoints = 20000.0;

std::string plot_commands(const std::string& title, const std::vector<SeriesRow>& rows,
                          double periods)
{
    const SeriesSummary summary = summarize_series(rows, std::nullopt);
    const double period = summary.fundamental ? 1.0 / *summary.fundamental : 1.0;
    const double span = periods * period;
    const double highest_order = summary.highest_frequency.value_or(0.0) * span;
    const auto points =
        static_cast<std::size_t>(std::clamp(40.0 * highest_order, 1000.0, kMostPoints));

    std::string commands = "$wave << EOD\n";
    for (std::size_t j = 0; j <= points; ++j) {
        const double time = span * static_cast<double>(j) / static_cast<double>(points);
        commands += data_file_text(time) + " " + data_file_text(evaluate_series(rows, time)) + "\n";
    }
    commands += "EOD\n$spectrum << EOD\n";
    commands += "0 " + data_file_text(std::fabs(summary.dc)) + "\n";
    for (const SpectrumLine& line : combined_spectrum(rows)) {
        commands += data_file_text(line.frequency) + " " + data_file_text(line.amplitude) + "\n";
    }
    commands += "EOD\n";
    commands += "set multiplot layout 2,1 title " + gnuplot_quoted(title) + " noenhanced\n";
    commands += "set grid\nunset key\nset xlabel 'time (s)'\nset ylabel 'e(t)'\n";
    commands += "set title " +
                gnuplot_quoted("waveform over " + data_file_text(periods) + " periods of " +
                               data_file_text(period) + " s") +
                " noenhanced\n";
    commands += "plot $wave using 1:2 with lines lw 1.5 lc rgb '#1f5fa8'\n";
    commands += "set xlabel 'frequency (Hz)'\nset ylabel 'amplitude'\n";
    // A little room on both sides, so that the DC bar at 0 and the last bar stand clear.
    const double highest = summary.highest_frequency.value_or(1.0);
    commands += "set title 'spectrum (DC at 0)'\nset yrange [0:*]\n";
    commands += "set xrange [" + data_file_text(-0.03 * highest) + ":" +
                data_file_text(1.05 * highest) + "]\n";
    commands += "plot $spectrum using 1:2 with impulses lw 4 lc rgb '#b8401a'\n";
    commands += "unset multiplot\n";
    return commands;
}

}  // namespace

int run_plot_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "plot"},
                           {{"-o", OptionForm::kWithValue},
                            {"--size", OptionForm::kWithValue},
                            {"--periods", OptionForm::kWithValue}},
                           arguments);
    if (const std::optional<int> answered = answer_help_or_version(line, kPlotHelp)) {
        return *answered;
    }
    const std::string input = line.one_argument("input file");
    const std::string output = line.needed_text("-o", "PICTURE");
    PictureSize size;
    if (const std::optional<std::string> text = line.text("--size")) {
        const std::optional<PictureSize> parsed = parse_picture_size(*text);
        if (!parsed) {
            throw line.usage("--size needs WxH with each from 16 to 10000, not \"" + *text + "\"");
        }
        size = *parsed;
    }
    const double periods = line.positive_number("--periods").value_or(3.0);
    if (periods > 1000.0) throw line.usage("--periods is at most 1000");
    const std::optional<PictureFormat> format = picture_format_of(output);
    if (!format) throw line.usage(output + ": the picture must end in .png or .svg");
    return run_on_checked_table("plot", input, [&](const std::vector<SeriesRow>& rows) {
        const std::string title = std::filesystem::path(input).filename().string();
        require_gnuplot(output);
        write_tool_output([&] {
            OutputFile picture(output);
            draw_with_gnuplot(picture, *format, size, plot_commands(title, rows, periods));
            picture.commit();
        });
        std::printf("picture written to %s\n", output.c_str());
        return kExitDone;
    });
}
