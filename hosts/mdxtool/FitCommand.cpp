// harmonode-mdx fit: an MDX file from a sampled waveform (HarmonicFit.h).
#include "hosts/mdxtool/CommandLine.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/HarmonicFit.h"
#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/mdxtool/SeriesFigures.h"
#include "hosts/mdxtool/ToolError.h"
#include "hosts/mdxtool/Waveform.h"

#include <cstdio>

namespace {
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
  --help               this text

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
    std::printf("f0 %.12g Hz (%s)\n", fit.f0,
                !fit.f0_estimated ? "given"
                : fit.f0_refined  ? "estimated"
                                  : "estimated from the FFT alone: fewer than 4 periods");
    std::printf("window %zu periods from %.10g to %.10g (%zu samples): %s\n", fit.periods,
                fit.window_begin, fit.window_end, fit.samples, fit_method_text(fit.method));
    std::size_t harmonic_rows = fit.rows.size();
    const bool dc = !fit.rows.empty() && fit.rows.front().frequency == 0.0;
    if (dc) --harmonic_rows;
    std::printf("rows %zu (%s%zu harmonics)", fit.rows.size(), dc ? "DC and " : "", harmonic_rows);
    print_files_written(written);
    std::printf("residual RMS %.6g (%.3g of the peak %.6g)\n", fit.residual_rms,
                fit.peak > 0.0 ? fit.residual_rms / fit.peak : 0.0, fit.peak);
    const std::optional<double> thd = total_harmonic_distortion(fit.rows, fit.f0);
    if (thd) {
        std::printf("THD %.6g %%\n", 100.0 * *thd);
    } else {
        std::printf("THD: none (no fundamental row)\n");
    }
}
}  // namespace

int run_fit_command(const CommandArguments& arguments)
{
    const CommandLine line("fit", arguments,
                           {"-o", "--column", "--f0", "--harmonics", "--energy", "--periods",
                            "--from", "--to", "--format"},
                           {"--help", "-h"});
    if (line.flag("--help") || line.flag("-h")) {
        std::fputs(kFitHelp, stdout);
        return kToolDone;
    }
    const std::string input = line.input_file();
    const std::string output = line.output_file();
    const MdxFormat format = line.format();
    FitRequest request;
    request.f0 = line.positive_number("--f0");
    request.harmonics = line.count("--harmonics");
    request.energy = line.positive_number("--energy");
    request.periods = line.count("--periods");
    request.from = line.number("--from");
    request.to = line.number("--to");
    if (request.harmonics && request.energy) {
        throw tool_usage_error("fit: --harmonics and --energy exclude each other");
    }
    if (request.energy && *request.energy > 1.0) {
        throw tool_usage_error("fit: --energy " + *line.text("--energy") +
                               ": must be above 0 and at most 1");
    }
    if (request.from && request.to && !(*request.from < *request.to)) {
        throw tool_usage_error("fit: --from must be before --to");
    }
    const Waveform wave = read_waveform_file(input, line.text("--column").value_or(""));
    FitResult fit;
    try {
        fit = fit_waveform(wave, request);
    } catch (const ToolError& error) {
        throw ToolError(error.status(), input + ": " + error.what());
    }
    const MdxWriteResult written = write_mdx(output, fit.rows, format);
    print_result(input, wave, fit, written);
    return kToolDone;
}
