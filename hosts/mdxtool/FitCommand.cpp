// harmonode-mdx fit: an MDX file from a sampled waveform (HarmonicFit.h).
#include "hosts/common/CommandLine.h"
#include "hosts/common/HostError.h"
#include "hosts/common/NumberText.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/FitPicture.h"
#include "hosts/mdxtool/FormatOption.h"
#include "hosts/mdxtool/HarmonicFit.h"
#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/mdxtool/PictureOption.h"
#include "hosts/mdxtool/SeriesFigures.h"
#include "hosts/mdxtool/Waveform.h"

#include <cstdio>

namespace {
// The most harmonics or periods a fit is asked for.
constexpr std::size_t kMostCount = 100000000;

const char kFitHelp[] = R"(Usage: harmonode-mdx fit WAVEFORM -o OUT [OPTION]...
Makes an MDX file from a sampled waveform: the Fourier series
e(t) = c + sum A sin(2 pi h f0 t + phi) over the waveform's own time axis, the DC row first.

WAVEFORM is a text table (an oscilloscope's CSV export with header lines before the
numbers, a harmonode-sim or harmonode-spice CSV, ngspice's wrdata output: a time column
and value columns separated by commas, semicolons or blanks) or a WAV file.

Options:
  -o OUT               the MDX file to write (written whole or not at all)
  --column NAME|N      the value column: its header name, or N counted from 1 with the
                       time as column 1 (default 2); for a WAV file the channel (default 1)
  --f0 HZ              the fundamental frequency (default: estimated from the samples and
                       refined beyond the FFT's bin)
  --harmonics N        harmonics 1 to N (default 50, or all below the Nyquist frequency)
  --energy FRACTION    instead: the fewest rows that hold this share (0 to 1) of the
                       series' energy (DC^2 + sum A^2/2)
  --periods N          fit the last N whole periods (default: every whole period)
  --from T, --to T     leave out the samples before T and after T (a start-up transient)
  --format FORMAT      text (%.17g, default), binary8, binary4 or pair (.mdk and .mda)
  --plot PICTURE       also draw the samples with the fitted series over them, the window
                       fitted shaded, and the residual below (.png or .svg, by gnuplot)
  --size WxH           the picture's size in pixels (default 900x700, at least 200x180)
  -h, --help           this text
  --version            the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each
option is given once.

Samples that are not uniform in time are carried by a cubic spline onto a uniform grid of
whole periods. Prints f0, the rows written, the residual RMS of the series against the
samples, and the THD.

Exit status: 0 written, 1 no fit possible or OUT not written, 2 usage error or a waveform
that cannot be read.
)";

void print_result(const std::string& input, const Waveform& wave, const FitResult& fit,
                  const MdxWriteResult& written)
{
    std::printf("%s: %zu samples of %s, %s\n", input.c_str(), wave.time.size(),
                wave.value_name.c_str(), fit.uniform ? "uniform" : "not uniform in time");
    std::printf("f0 %s Hz (%s)\n", brief_text(fit.f0, 12).c_str(),
                !fit.f0_estimated ? "given"
                : fit.f0_refined  ? "estimated"
                                  : "estimated from the FFT alone: fewer than 4 periods");
    std::printf("window %zu periods from %s to %s (%zu samples): %s\n", fit.periods,
                brief_text(fit.window_begin, 10).c_str(), brief_text(fit.window_end, 10).c_str(),
                fit.samples, fit_method_text(fit.method));
    std::size_t harmonic_rows = fit.rows.size();
    const bool dc = !fit.rows.empty() && fit.rows.front().frequency == 0.0;
    if (dc) --harmonic_rows;
    std::printf("rows %zu (%s%zu harmonics)", fit.rows.size(), dc ? "DC and " : "", harmonic_rows);
    print_files_written(written);
    std::printf("residual RMS %s (%s of the peak %s)\n", brief_text(fit.residual_rms).c_str(),
                brief_text(fit.peak > 0.0 ? fit.residual_rms / fit.peak : 0.0, 3).c_str(),
                brief_text(fit.peak).c_str());
    const std::optional<double> thd = total_harmonic_distortion(fit.rows, fit.f0);
    if (thd) {
        std::printf("THD %s %%\n", brief_text(100.0 * *thd).c_str());
    } else {
        std::printf("THD: none (no fundamental row)\n");
    }
}
}  // namespace

int run_fit_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "fit"},
                           {{"-o", OptionForm::kWithValue},
                            {"--column", OptionForm::kWithValue},
                            {"--f0", OptionForm::kWithValue},
                            {"--harmonics", OptionForm::kWithValue},
                            {"--energy", OptionForm::kWithValue},
                            {"--periods", OptionForm::kWithValue},
                            {"--from", OptionForm::kWithValue},
                            {"--to", OptionForm::kWithValue},
                            {"--format", OptionForm::kWithValue},
                            {"--plot", OptionForm::kWithValue},
                            {"--size", OptionForm::kWithValue}},
                           arguments);
    if (const std::optional<int> answered = answer_help_or_version(line, kFitHelp)) {
        return *answered;
    }
    const std::string input = line.one_argument("input file");
    const std::string output = line.needed_text("-o", "OUT");
    const MdxFormat format = format_option(line).value_or(MdxFormat::text);
    FitRequest request;
    request.f0 = line.positive_number("--f0");
    request.harmonics = line.count("--harmonics", kMostCount);
    request.energy = line.positive_number("--energy");
    request.periods = line.count("--periods", kMostCount);
    request.from = line.finite_number("--from");
    request.to = line.finite_number("--to");
    line.refuse_together("--harmonics", "--energy");
    if (request.energy && *request.energy > 1.0) {
        throw line.usage("--energy needs a number above 0 and at most 1, not \"" +
                         *line.text("--energy") + "\"");
    }
    if (request.from && request.to && !(*request.from < *request.to)) {
        throw line.usage("--from must be before --to");
    }
    const std::optional<PictureTarget> picture = picture_option(line, "--plot");
    const Waveform wave = read_waveform_file(input, line.text("--column").value_or(""));
    FitResult fit;
    try {
        fit = fit_waveform(wave, request);
    } catch (const HostError& error) {
        throw HostError(error.status(), input + ": " + error.what());
    }
    const MdxWriteResult written = write_mdx(output, fit.rows, format);
    print_result(input, wave, fit, written);
    if (picture) draw_fit_picture(wave, fit, picture->path, picture->size);
    return kExitDone;
}
