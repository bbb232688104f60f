// harmonode-mdx check: the checker's findings and a summary for each file.
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/mdxfiles/SeriesSummary.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/PictureOption.h"
#include "hosts/pictures/SeriesPicture.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/ProgramMain.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckFinding;
using mdxfiles::CheckOptions;
using mdxfiles::FindingSeverity;
using mdxfiles::format_finding;
using mdxfiles::kCheckOutOfMemoryText;
using mdxfiles::kDistinctFrequencyLimit;
using mdxfiles::kSummaryRows;
using mdxfiles::MdxCheckResult;
using mdxfiles::SeriesSummary;
using mdxfiles::summarize_series;
using pictures::series_picture_commands;
using pictures::SeriesPictureRequest;
using pictures::SpectrumScale;
using program_kit::answer_help_or_version;
using program_kit::brief_text;
using program_kit::CommandLine;
using program_kit::kExitDone;
using program_kit::kExitRunFailed;
using program_kit::kExitUsage;
using program_kit::one_line;
using program_kit::OptionForm;

namespace mdxtool {

namespace {

// The limit of 1048576 rows is kSummaryRows written out by hand, so a change of that constant has
// to be made here too.
const char kCheckHelp[] =
    R"(Usage: harmonode-mdx check FILE... [--dt T] [--span T] [--strict] [--host-dir DIR]
       harmonode-mdx check FILE --plot PICTURE.png|PICTURE.svg [--size WxH] [--scale S]
Reads each MDX file exactly as the Harmonode library reads it and reports, one line each
("file:line: error: ..." or "file:line: warning: ..."), what the library would refuse and
what it would silently accept although it is surely not what was meant: no header keys,
unknown or misspelt keys, LEN:= against the rows present, DIM:= below or above 3, fields
that are not entirely numbers (with what the library reads from them), decimal commas,
zero frequencies after the first row, negative or repeated frequencies, binary data of
the wrong size, values that are not finite. Then a summary of the table: rows, DC value,
frequency range, fundamental, peak |e(t)| over one common period, RMS, THD.

  --dt T          also report rows above the Nyquist frequency 1/(2*T) of a time step T
  --span T        seek the peak over 0..T instead of one common period
  --strict        warnings count as problems too (exit status 1)
  --plot PICTURE  after the check, draw FILE as plot draws it (waveform, spectrum,
                  phase); a file with errors is not drawn; one FILE only
  --size WxH      the picture's size (as plot's --size)
  --scale S       the spectrum's scale (as plot's --scale: linear, log or db)
  --host-dir DIR  the host's data directory, in which bare names are looked up (as the
                  simulator's getPATH answers); without it bare names are relative to the
                  current directory
  -h, --help      this text
  --version       the program's version

An option's value follows it as --name VALUE or --name=VALUE; each option is given once.

The check holds a bounded part of a table at a time, whatever its size: the summary is
given for tables of up to 1048576 rows, and repeated frequencies are sought among the
first 65536 distinct frequencies (and between neighbouring rows beyond them).

Exit status: 0 no problems, 1 errors found (with --strict also warnings) or the picture
can not be drawn, 2 usage error, a file that cannot be read, not enough memory to check
it, or (with --plot) gnuplot is not installed.
)";

void print_summary(const MdxCheckResult& result, std::optional<double> span)
{
    if (result.repeats_bounded) {
        std::printf(
            "%s: more than %zu distinct frequencies: repeats of the later ones were "
            "sought between neighbouring rows only\n",
            result.file.c_str(), kDistinctFrequencyLimit);
    }
    if (result.rows.size() != result.row_count) {
        std::printf(
            "%s: %llu rows: the summary (DC, frequencies, peak, RMS, THD) is given for "
            "tables of up to %zu rows\n",
            result.file.c_str(), static_cast<unsigned long long>(result.row_count), kSummaryRows);
        return;
    }
    for (const std::string& line :
         summary_lines(result.file, summarize_series(result.rows, span))) {
        std::printf("%s\n", one_line(line).c_str());
    }
}

// The picture of a checked file, as plot draws it; none for a file with errors.
void draw_checked_file(const MdxCheckResult& result, const PictureTarget& picture,
                       std::optional<SpectrumScale> scale)
{
    if (result.has_errors()) {
        std::printf("%s: errors found: no picture drawn\n", result.file.c_str());
        return;
    }
    // The same test as in print_summary: a picture of only the kept rows would pass for one of the
    // whole table.
    if (result.rows.size() != result.row_count) {
        std::printf("%s: no picture drawn: pictures are drawn of tables of up to %zu rows\n",
                    result.file.c_str(), kSummaryRows);
        return;
    }
    SeriesPictureRequest request;
    // The title is the bare file name, without its folders.
    request.title = std::filesystem::path(result.file).filename().string();
    // An empty scale is handed on as it is, leaving the choice to series_picture_commands.
    request.scale = scale;
    request.size = picture.size;
    write_picture(picture, series_picture_commands(result.rows, request));
}

// Prints the findings and the summary of one file (and draws it, with a picture); its
// exit status. Memory that runs out while it prints leaves it as std::bad_alloc.
int check_one_file(const std::string& file, const CheckOptions& options, std::optional<double> span,
                   bool strict, const std::optional<PictureTarget>& picture,
                   std::optional<SpectrumScale> scale)
{
    const MdxCheckResult result = check_mdx_file(file, options);
    for (const CheckFinding& finding : result.findings) {
        CheckFinding shown = finding;
        shown.text =
            (finding.severity == FindingSeverity::error ? "error: " : "warning: ") + finding.text;
        std::printf("%s\n", one_line(format_finding(shown)).c_str());
    }
    if (!result.readable) return kExitUsage;
    if (!result.has_errors()) print_summary(result, span);
    if (picture) draw_checked_file(result, *picture, scale);
    if (result.has_errors()) return kExitRunFailed;
    return strict && result.has_warnings() ? kExitRunFailed : kExitDone;
}

}  // namespace

// Reads and checks the options before the first file is opened, so a usage error comes without
// findings of some files printed ahead of it. Then the files are checked one after the other, and
// the worst status among them is returned.
int run_check_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "check"},
                           {{"--dt", OptionForm::kWithValue},
                            {"--span", OptionForm::kWithValue},
                            {"--strict", OptionForm::kFlag},
                            {"--host-dir", OptionForm::kWithValue},
                            {"--plot", OptionForm::kWithValue},
                            {"--size", OptionForm::kWithValue},
                            {"--scale", OptionForm::kWithValue}},
                           arguments);
    // Has to come before the test for files, or "check --help" without a FILE would be refused.
    if (const std::optional<int> answered = answer_help_or_version(line, kCheckHelp)) {
        return *answered;
    }
    const std::vector<std::string>& files = line.arguments();
    if (files.empty()) throw line.usage("no file given");
    CheckOptions options;
    // Caps the rows held for each file. At three doubles a row, 1048576 rows take 24 MiB.
    options.rows_to_keep = kSummaryRows;
    options.time_step = line.positive_number("--dt");
    options.host_directory = line.text("--host-dir");
    const std::optional<double> span = line.positive_number("--span");
    const bool strict = line.flag("--strict");
    const std::optional<SpectrumScale> scale = spectrum_scale_option(line);
    // Refused rather than ignored, since without a picture the scale has no effect on the check.
    if (scale && !line.text("--plot"))
        throw line.usage("--scale is the scale of the --plot picture");
    const std::optional<PictureTarget> picture = picture_option(line, "--plot");
    // All files would be drawn to the same picture name, each replacing the one before.
    if (picture && files.size() > 1)
        throw line.usage("--plot draws one FILE, not " + std::to_string(files.size()));

    int status = kExitDone;
    for (const std::string& file : files) {
        int file_status = kExitDone;
        // Memory that runs out over one file does not stop the run: unwinding has freed that
        // file's result by the time the handler runs, and the next file is checked. Any other
        // exception passes out of this function and leaves the remaining files unchecked.
        try {
            file_status = check_one_file(file, options, span, strict, picture, scale);
        } catch (const std::bad_alloc&) {
            std::printf("%s: error: %s\n", file.c_str(), kCheckOutOfMemoryText);
            file_status = kExitUsage;
        }
        // A usage status outranks a failed check, which outranks success, whatever the order of
        // the files. Files ending in run failure, usage and done give usage: the second replaces
        // the first, and the last changes nothing.
        if (file_status == kExitUsage) {
            status = kExitUsage;
        } else if (file_status == kExitRunFailed && status == kExitDone) {
            status = kExitRunFailed;
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace mdxtool
