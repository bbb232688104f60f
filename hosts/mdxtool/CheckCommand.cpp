// harmonode-mdx check: the checker's findings and a summary for each file.
#include "hosts/mdxtool/CommandArguments.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/MdxCheck.h"
#include "hosts/mdxtool/SeriesSummary.h"
#include "hosts/mdxtool/ToolError.h"

#include <cstdio>
#include <string>

namespace {

const char kCheckHelp[] =
    R"(Usage: harmonode-mdx check FILE... [--dt T] [--span T] [--strict] [--host-dir DIR]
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
  --host-dir DIR  the host's data directory, in which bare names are looked up (as the
                  simulator's getPATH answers); without it bare names are relative to the
                  current directory
  --help          this text

Exit status: 0 no problems, 1 errors found (with --strict also warnings), 2 usage error
or a file that cannot be read.
)";

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void print_summary(const MdxCheckResult& result, std::optional<double> span)
{
    const SeriesSummary summary = summarize_series(result.rows, span);
    std::string line = result.file + ": " + std::to_string(summary.rows) +
                       (summary.rows == 1 ? " row" : " rows") + ", DC " + number(summary.dc);
    if (summary.lowest_frequency) {
        line +=
            ", " + number(*summary.lowest_frequency) + " to " + number(*summary.highest_frequency) +
            " Hz, fundamental " + number(*summary.fundamental) + " Hz" +
            (summary.common_period ? " (common period " + number(1.0 / *summary.fundamental) + " s)"
                                   : " (the largest row; no common period)");
    }
    std::printf("%s\n", line.c_str());
    std::printf("  peak |e(t)| %s over %s s, RMS %s, THD %s\n", number(summary.peak).c_str(),
                number(summary.span).c_str(), number(summary.rms).c_str(),
                summary.thd ? (number(*summary.thd * 100.0) + " %").c_str() : "not defined");
}

}  // namespace

int run_check_command(const CommandArguments& arguments)
{
    std::vector<std::string> files;
    CheckOptions options;
    std::optional<double> span;
    bool strict = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            std::fputs(kCheckHelp, stdout);
            return kToolDone;
        }
        if (argument == "--strict") {
            strict = true;
        } else if (argument == "--dt") {
            options.time_step =
                positive_number("check", argument, option_value("check", arguments, &i));
        } else if (argument == "--span") {
            span = positive_number("check", argument, option_value("check", arguments, &i));
        } else if (argument == "--host-dir") {
            options.host_directory = option_value("check", arguments, &i);
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw tool_usage_error("check: unknown option '" + argument +
                                   "' (see harmonode-mdx check --help)");
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty())
        throw tool_usage_error("check: no file given (see harmonode-mdx check --help)");

    int status = kToolDone;
    for (const std::string& file : files) {
        const MdxCheckResult result = check_mdx_file(file, options);
        for (const CheckFinding& finding : result.findings) {
            CheckFinding shown = finding;
            shown.text = (finding.severity == FindingSeverity::error ? "error: " : "warning: ") +
                         finding.text;
            std::printf("%s\n", format_finding(shown).c_str());
        }
        if (!result.readable) {
            status = kToolUsage;
            continue;
        }
        if (result.has_errors() || (strict && result.has_warnings())) {
            if (status == kToolDone) status = kToolProblems;
        }
        if (!result.has_errors()) print_summary(result, span);
    }
    std::fflush(stdout);
    return status;
}
