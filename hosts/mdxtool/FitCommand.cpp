// harmonode-mdx fit: an MDX file from a sampled waveform (HarmonicFit.h).
#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/mdxtool/ChannelFiles.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/FitRefusal.h"
#include "hosts/mdxtool/FormatOption.h"
#include "hosts/mdxtool/MdxWriteReport.h"
#include "hosts/mdxtool/PhaseOrderFinding.h"
#include "hosts/mdxtool/PictureOption.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/pictures/FitPicture.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/MemoryShortage.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/OutputSet.h"
#include "hosts/program_kit/ProgramMain.h"
#include "hosts/spectrum/FitDiagnostics.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/spectrum/RealSpectrum.h"
#include "hosts/spectrum/RecordFindings.h"
#include "hosts/spectrum/SequenceFigures.h"
#include "hosts/spectrum/SeriesFigures.h"
#include "hosts/waveform/ComtradeRecord.h"
#include "hosts/waveform/Waveform.h"

#include <cstdio>
#include <new>
#include <optional>
#include <utility>

using mdxfiles::add_mdx_set;
using mdxfiles::MdxFormat;
using mdxfiles::MdxTable;
using mdxfiles::MdxWriteResult;
using pictures::fit_picture_commands;
using pictures::picture_format_of;
using pictures::PictureFormat;
using program_kit::answer_help_or_version;
using program_kit::brief_text;
using program_kit::CommandLine;
using program_kit::HostError;
using program_kit::kExitDone;
using program_kit::memory_shortage;
using program_kit::one_line;
using program_kit::OptionForm;
using program_kit::OutputSet;
using program_kit::refuse_nameless_set;
using program_kit::run_failure;
using spectrum::CheckedFit;
using spectrum::f0_standard_error;
using spectrum::fit_method_text;
using spectrum::fit_with_findings;
using spectrum::FitError;
using spectrum::FitFinding;
using spectrum::FitRequest;
using spectrum::FitResult;
using spectrum::fundamental_frequency;
using spectrum::line_frequency_finding;
using spectrum::print_sequence_figures;
using spectrum::sequence_figures;
using spectrum::SequenceFigures;
using spectrum::total_harmonic_distortion;
using waveform::ChannelChoice;
using waveform::comtrade_files;
using waveform::ComtradeScale;
using waveform::MultiChannelWaveform;
using waveform::RecordOverview;
using waveform::Waveform;

namespace mdxtool {

namespace {
// The most harmonics or periods a fit is asked for.
constexpr std::size_t kMostCount = 100000000;

// The options, defaults and exit statuses told here are set in run_fit_command and the code it
// calls, so a change to either needs the same change in the other.
const char kFitHelp[] = R"(Usage: harmonode-mdx fit WAVEFORM -o OUT [OPTION]...
Makes an MDX file from a sampled waveform: the Fourier series
e(t) = c + sum A sin(2 pi h f0 t + phi) over the waveform's own time axis, the DC row first.

WAVEFORM is a text table (an oscilloscope's CSV export with header lines before the
numbers, a harmonode-sim or harmonode-spice CSV, ngspice's wrdata output: a time column
and value columns separated by commas, semicolons or blanks), a WAV file, or a COMTRADE
record (IEEE C37.111 of 1991, 1999 or 2013): its .cfg, its .dat with the .cfg beside it,
or the 2013 single file (.cff),
ASCII, BINARY, BINARY32 or FLOAT32 data, the times from the sample rates or (nrates 0) the
time stamps times timemult. In a text table columns of text (a channel label, a
timestamp) are skipped; the time is the first column of numbers. Numbers with decimal
commas are read in tables separated by semicolons, blanks or tabs ("0,0001;10,2"): the
first point or comma in the numbers decides; a comma-separated line keeps the comma as
separator ("1,500" is 1 and 500).

Options:
  -o OUT               the MDX file to write (written whole or not at all)
  --column NAME|N      the value column: its header name, or N counted from 1 with the
                       time as column 1, text columns counted too (default: the column
                       of numbers after the time); for a WAV file the channel (default
                       1); for COMTRADE the analog channel, its ch_id or N counted from 1
                       among the analog channels, the time not counted (default 1). Given
                       more than once: several channels, each written to
                       OUT-<channel>.mdx (below)
  --all-columns        every value column (every channel of a WAV file, every analog
                       channel of a COMTRADE record), each written to OUT-<channel>.mdx
  --decimal-comma      the numbers' decimal mark is a comma, never a separator ("1,500"
                       is 1.5)
  --primary            COMTRADE values on the primary side of the instrument transformers
                       (default: secondary), by the .cfg's ratios primary/secondary
  --f0 HZ              the fundamental frequency (default: estimated from the samples and
                       refined beyond the FFT's bin)
  --harmonics N        harmonics 1 to N (default 50, or all below the Nyquist frequency)
  --energy FRACTION    instead: the fewest rows that hold this share (0 to 1) of the
                       series' energy (DC^2 + sum A^2/2)
  --periods N          fit the last N whole periods (default: every whole period)
  --from T, --to T     leave out the samples before T and after T (a start-up transient)
  --max-residual FRACTION
                       warn when the residual RMS is above this share of the peak
                       (default 0.001)
  --interharmonics     write the lines at no harmonic of f0 (sub- and interharmonics)
                       as rows too
  --fundamental HZ     the harmonic of f0 that THD and the lines' percentages are taken
                       against (default f0)
  --strict             any warning fails the fit: exit status 1, nothing written
  --format FORMAT      text (%.17g, default), binary8, binary4 or pair (.mdk and .mda)
  --plot PICTURE       also draw the samples with the fitted series over them, the window
                       fitted shaded, and the residual below (.png or .svg, by gnuplot);
                       for several channels one for each, PICTURE-<channel>.png
  --size WxH           the picture's size in pixels (default 900x700, at least 200x180)
  --max-files N        the most files one run writes for several channels (default 1000)
  -h, --help           this text
  --version            the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each
option but --column is given once.

Samples that are not uniform in time are carried by a cubic spline onto a uniform grid of
whole periods; samples at one rate with gaps (and a single period off the sample grid)
are fitted by least squares on the samples present. A record of fewer than 4 periods, or
one with gaps, has its f0 estimated by least squares too; one of less than a period needs
--f0. A COMTRADE sample that holds the missing-value code (0x8000 in BINARY, 0x80000000 in
BINARY32, a blank field in ASCII, 99999 in a 1999 ASCII file) is left out with a warning;
several sample rates are taken piecewise with a warning; a FLOAT32 NaN is refused. The
2013 single file (.cff) is read. Prints f0 (estimated: with its standard error), the rows
written, the residual RMS of the series against the samples, and the THD.

Several channels (--column twice or more, --all-columns) share one f0: --f0, or the one
estimated from the first channel chosen, printed once; then a block for each channel
with its file. The file of a channel is OUT with the channel's name before its extension
(-o run.mdx: run-U1.mdx; .mdk for a pair; .mdx appended when OUT has none), the name
made safe for a file name: letters, digits, '-', '_' and '.' are kept, any other
character becomes '_', and it is cut to 64 characters. Every channel is fitted before
any file is written, and the files (and pictures) are put in place as one set: all of
them, or none and the files there before as they were. Two channels whose files would be
one (on Windows names that differ only in case) are refused, and so are more files than
--max-files; -o - or a device can not name several files. Three channels are taken as
the phases a, b and c of a three-phase set in the order chosen: their positive, negative
and zero sequence per harmonic order and the fundamental's unbalance are printed.

Warnings (stderr, "harmonode-mdx: warning: ...", with the figures) say when the rows do
not describe the samples: a residual RMS above --max-residual of the peak; a given --f0
that the record's own estimate differs from by more than the record resolves; harmonics
above the last row holding more than 1e-6 of the energy (with the --harmonics that would
hold all but 1e-6 of it); lines at no harmonic of f0 above 0.1 % of the fundamental
(listed with frequency and amplitude; f0 and the harmonics are fitted without them); an
f0 that is a sub-harmonic of the largest line; a record too short to determine f0 well;
gaps in the time stamps; harmonics that have not fallen by the Nyquist frequency (the
record may be aliased); three phases in the order a, c, b; an f0 away from a COMTRADE
record's line frequency, stored numbers outside a channel's range, time stamps that
disagree with the sample rates. A record whose series has no line clearly
above the rest of its spectrum (noise) is no periodic signal: an error (not so a constant
or silent channel, which its rows describe).

Exit status: 0 written, 1 no fit possible, a warning with --strict, or OUT not written,
2 usage error or a waveform that cannot be read.
)";

// A channel's fit, and what its printout says of the samples.
struct ChannelFit {
    // The waveform's value_name, used in messages and printouts and for the name of the channel's
    // picture.
    std::string name;
    // All samples of the channel as read; fit.samples counts those in the fitted window.
    std::size_t samples = 0;
    FitResult fit;
    Waveform wave;  // kept for its picture only
};

// "f0 50 Hz (estimated)"; for several channels "f0 50 Hz (estimated from U1), common to
// the 3 channels".
void print_f0(const FitResult& fit, const std::string& channel = "", std::size_t channels = 1)
{
    const std::string from = channel.empty() ? "" : " from " + one_line(channel);
    const std::string why = !fit.f0_estimated ? "given"
                            : fit.f0_refined  ? "estimated" + from
                            : channel.empty()
                                ? "estimated from the FFT alone: fewer than 4 periods"
                                : "estimated" + from + " by the FFT alone: fewer than 4 periods";
    std::printf("f0 %s Hz (%s)", brief_text(fit.f0, 12).c_str(), why.c_str());
    if (channels > 1) std::printf(", common to the %zu channels", channels);
    std::printf("\n");
    if (fit.f0_estimated) {
        std::printf(
            "standard error of the estimate %s Hz (from the record's %s periods and its "
            "residual)\n",
            brief_text(f0_standard_error(fit), 2).c_str(),
            brief_text(fit.record_span * fit.f0, 6).c_str());
    }
}

// The block of one channel: the f0 line only for a fit of one channel.
void print_result(const std::string& input, const ChannelFit& channel, bool with_f0,
                  const FitRequest& request, const MdxWriteResult& written)
{
    const FitResult& fit = channel.fit;
    std::printf("%s: %zu samples of %s, %s\n", one_line(input).c_str(), channel.samples,
                one_line(channel.name).c_str(), fit.uniform ? "uniform" : "not uniform in time");
    if (with_f0) print_f0(fit);
    std::printf("window %zu periods from %s to %s (%zu samples): %s\n", fit.periods,
                brief_text(fit.window_begin, 10).c_str(), brief_text(fit.window_end, 10).c_str(),
                fit.samples, fit_method_text(fit.method));
    const std::size_t lines = request.interharmonics ? fit.lines.size() : 0;
    std::size_t harmonic_rows = fit.rows.size() - lines;
    const bool dc = !fit.rows.empty() && fit.rows.front().frequency == 0.0;
    if (dc) --harmonic_rows;
    std::printf("rows %zu (%s%zu harmonic%s", fit.rows.size(), dc ? "DC and " : "", harmonic_rows,
                harmonic_rows == 1 ? "" : "s");
    if (lines > 0) std::printf(" and %zu line%s between them", lines, lines == 1 ? "" : "s");
    std::printf(")");
    print_files_written(written);
    std::printf("residual RMS %s (%s of the peak %s)\n", brief_text(fit.residual_rms).c_str(),
                brief_text(fit.peak > 0.0 ? fit.residual_rms / fit.peak : 0.0, 3).c_str(),
                brief_text(fit.peak).c_str());
    const double fundamental = fundamental_frequency(request, fit);
    const std::optional<double> thd = total_harmonic_distortion(fit.rows, fundamental);
    if (thd && request.fundamental) {
        std::printf("THD %s %% of the line at %s Hz\n", brief_text(100.0 * *thd).c_str(),
                    brief_text(fundamental, 12).c_str());
    } else if (thd) {
        std::printf("THD %s %%\n", brief_text(100.0 * *thd).c_str());
    } else {
        std::printf(
            "THD: none (no fundamental row: no line at %s Hz; --fundamental HZ takes THD "
            "against a harmonic row)\n",
            brief_text(fundamental, 12).c_str());
    }
}

// The fit of one channel (fitted again without the lines between its harmonics, when it
// has any) and what it says about itself: warnings to stderr, an error, or with --strict
// any warning, as the fit's failure. A message about it names the input, and the channel
// when there are several. The waveform is taken only for its picture.
ChannelFit fit_channel(const std::string& input, Waveform& wave, const FitRequest& request,
                       const std::string& f0_name, bool several, bool strict, bool keep_wave)
{
    ChannelFit channel{wave.value_name, wave.time.size(), {}, {}};
    const std::string where = input + ": " + (several ? channel.name + ": " : "");
    std::size_t warnings = 0;
    try {
        CheckedFit checked = fit_with_findings(wave, request);
        channel.fit = std::move(checked.fit);
        for (const FitFinding& finding : checked.findings) {
            const std::string text = fit_finding_text(finding, f0_name);
            if (finding.error) throw run_failure(text);
            std::fprintf(stderr, "harmonode-mdx: warning: %s\n",
                         one_line((several ? channel.name + ": " : "") + text).c_str());
            ++warnings;
        }
    } catch (const FitError& error) {
        const HostError refusal = fit_refusal(error);
        throw HostError(refusal.status(), where + refusal.what());
    } catch (const HostError& error) {
        throw HostError(error.status(), where + error.what());
    }
    if (strict && warnings > 0) {
        throw run_failure(where + std::to_string(warnings) + " warning" +
                          (warnings == 1 ? "" : "s") + " with --strict: nothing written");
    }
    if (keep_wave) channel.wave = std::move(wave);
    return channel;
}

// The --column values, none of them twice.
std::vector<std::string> chosen_columns(const CommandLine& line)
{
    // Compares the texts as typed: "U1" twice is refused here, but "U1" and "u1", or a name and
    // the number of the same channel, are not seen as equal.
    const std::vector<std::string> columns = line.values("--column");
    for (std::size_t k = 0; k < columns.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            if (columns[j] == columns[k])
                throw line.usage("--column " + columns[k] + " is given twice");
        }
    }
    return columns;
}
}  // namespace

int run_fit_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "fit"},
                           {{"-o", OptionForm::kWithValue},
                            {"--column", OptionForm::kWithValue, true},
                            {"--all-columns", OptionForm::kFlag},
                            {"--decimal-comma", OptionForm::kFlag},
                            {"--f0", OptionForm::kWithValue},
                            {"--harmonics", OptionForm::kWithValue},
                            {"--energy", OptionForm::kWithValue},
                            {"--periods", OptionForm::kWithValue},
                            {"--from", OptionForm::kWithValue},
                            {"--to", OptionForm::kWithValue},
                            {"--format", OptionForm::kWithValue},
                            {"--max-residual", OptionForm::kWithValue},
                            {"--interharmonics", OptionForm::kFlag},
                            {"--fundamental", OptionForm::kWithValue},
                            {"--strict", OptionForm::kFlag},
                            {"--primary", OptionForm::kFlag},
                            {"--plot", OptionForm::kWithValue},
                            {"--max-files", OptionForm::kWithValue},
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
    request.max_residual = line.positive_number("--max-residual").value_or(request.max_residual);
    request.fundamental = line.positive_number("--fundamental");
    request.interharmonics = line.flag("--interharmonics");
    line.refuse_together("--harmonics", "--energy");
    if (request.energy && *request.energy > 1.0) {
        throw line.usage("--energy needs a number above 0 and at most 1, not \"" +
                         *line.text("--energy") + "\"");
    }
    if (request.from && request.to && !(*request.from < *request.to)) {
        throw line.usage("--from must be before --to");
    }
    const std::optional<PictureTarget> picture = picture_option(line, "--plot");
    if (line.flag("--primary") && !comtrade_files(input)) {
        throw line.usage("--primary is for COMTRADE records (a .cfg, or a .dat beside one)");
    }
    line.refuse_together("--column", "--all-columns");
    const ChannelChoice choice{
        chosen_columns(line), line.flag("--all-columns"), line.flag("--decimal-comma"),
        line.flag("--primary") ? ComtradeScale::primary : ComtradeScale::secondary};
    const std::size_t most_files =
        line.count("--max-files", kMostCount).value_or(kMostChannelFiles);
    if (choice.all || choice.columns.size() > 1)
        refuse_nameless_set(output, "the files of several channels");
    if (format == MdxFormat::pair) refuse_nameless_set(output, "the two files of a pair");
    const auto warn = [](const std::string& text) {
        std::fprintf(stderr, "harmonode-mdx: warning: %s\n", one_line(text).c_str());
    };
    bool several = false;
    std::vector<std::string> outputs;
    // What the reader found counts with --strict as the fit's own findings do.
    std::size_t reader_warnings = 0;
    double line_frequency = 0.0;
    // The first channel's f0 is every channel's. Each channel is fitted as it is read.
    std::vector<ChannelFit> fits;
    std::string f0_name = "--f0";  // how the warnings name a given f0
    // A record whose header tells its samples: the transform of all of them, which every
    // uniform record's f0 is estimated by, is planned while the first channel is read.
    std::optional<spectrum::TransformPlanning> planning;
    read_refusing([&] {
        visit_waveform_channels(
            input, choice,
            {[&](const RecordOverview& record) {
                 for (const std::string& warning : record.warnings) warn(warning);
                 reader_warnings = record.warnings.size();
                 line_frequency = record.line_frequency;
                 several = choice.all || record.names.size() > 1;
                 if (record.samples > 0 && !request.from && !request.to)
                     planning.emplace(record.samples);
                 outputs =
                     several ? channel_files(output, format, record.names, input, most_files, warn)
                             : std::vector<std::string>{output};
             },
             [&](std::size_t c, Waveform& channel) {
                 try {
                     fits.push_back(fit_channel(input, channel, request, f0_name, several,
                                                line.flag("--strict"), picture.has_value()));
                 } catch (const std::bad_alloc&) {
                     throw memory_shortage(input, "the waveform", "fit");
                 }
                 if (c == 0 && !request.f0) {
                     request.f0 = fits[0].fit.f0;
                     f0_name = "the common f0";
                 }
             }});
    });
    // Findings of the record as a whole, before anything is written: its f0 against the
    // line frequency it names; three channels are taken as the phases a, b and c of a
    // three-phase set, in the order chosen, and a set whose order is reversed is named.
    std::vector<std::string> record_warnings;
    if (const std::optional<FitFinding> mains = line_frequency_finding(line_frequency, fits[0].fit))
        record_warnings.push_back(fit_finding_text(*mains, f0_name));
    std::optional<SequenceFigures> sequence;
    if (fits.size() == 3) {
        sequence =
            sequence_figures(fits[0].fit.rows, fits[1].fit.rows, fits[2].fit.rows, fits[0].fit.f0);
        if (std::optional<std::string> reversed =
                reversed_phases_finding(*sequence, fits[0].name, fits[1].name, fits[2].name))
            record_warnings.push_back(std::move(*reversed));
    }
    for (const std::string& warning : record_warnings) warn(warning);
    const std::size_t warnings = reader_warnings + record_warnings.size();
    if (line.flag("--strict") && warnings > 0) {
        throw run_failure(input + ": " + std::to_string(warnings) + " warning" +
                          (warnings == 1 ? "" : "s") + " with --strict: nothing written");
    }
    // Every channel's file and picture (PICTURE, or PICTURE-<channel> for several) is put
    // in place as one set: all of them, or none and the files there before as they were.
    OutputSet set;
    std::vector<MdxTable> tables;
    for (std::size_t c = 0; c < fits.size(); ++c) tables.push_back({outputs[c], &fits[c].fit.rows});
    const std::vector<MdxWriteResult> written =
        write_tool_output([&] { return add_mdx_set(set, tables, format); });
    std::vector<std::string> pictures;
    for (const ChannelFit& channel : fits) {
        if (!picture) break;
        pictures.push_back(several ? channel_picture_file(picture->path, channel.name)
                                   : picture->path);
        const PictureFormat picture_format =
            picture_format_of(pictures.back()).value_or(PictureFormat::png);
        draw_picture_into(set, {pictures.back(), picture_format, picture->size},
                          fit_picture_commands(channel.wave, channel.fit, picture->size));
    }
    write_tool_output([&] { set.commit(); });
    if (several) print_f0(fits[0].fit, fits[0].name, fits.size());
    for (std::size_t c = 0; c < fits.size(); ++c)
        print_result(input, fits[c], !several, request, written[c]);
    for (const std::string& path : pictures) std::printf("picture written to %s\n", path.c_str());
    if (sequence) {
        std::printf("%s, %s and %s as phases a, b and c:\n", one_line(fits[0].name).c_str(),
                    one_line(fits[1].name).c_str(), one_line(fits[2].name).c_str());
        print_sequence_figures(*sequence);
    }
    return kExitDone;
}

}  // namespace mdxtool
