// harmonode-mdx: makes, checks, converts and plots MDX files (see --help).
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/ToolError.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#ifndef HARMONODE_VERSION
#define HARMONODE_VERSION "unknown"
#endif

namespace {
const char kUsage[] = R"(Usage: harmonode-mdx COMMAND [OPTION]... [FILE]...
Makes, checks, converts and plots the MDX files that the Harmonode model library reads.

Commands:
  check FILE...          reads each file as the library does and reports what the library
                         would silently accept: missing or misspelt keys, LEN:= against
                         the rows present, fields that are not numbers, odd frequencies;
                         then a summary (rows, DC, fundamental, peak, RMS, THD)
  fit WAVEFORM -o OUT    makes an MDX file from a sampled waveform (CSV, ngspice wrdata,
                         WAV)
  from-table TABLE -o OUT
                         makes an MDX file from a table of harmonics
  convert IN -o OUT --format text|binary8|binary4|pair
                         rewrites an MDX file in another layout, exactly
  plot FILE -o PICTURE   draws the waveform and the spectrum (PNG or SVG, by gnuplot)

harmonode-mdx COMMAND --help describes each command and its options.
  --help                 this text
  --version              the program's version

Exit status: 0 done (check: no problems), 1 the work failed or check found problems,
2 usage error or an input that cannot be read.
)";

struct Command {
    const char* name;
    int (*run)(const CommandArguments&);
};

constexpr Command kCommands[] = {
    {"check", &run_check_command},
    {"fit", &run_fit_command},
    {"from-table", &run_from_table_command},
    {"convert", &run_convert_command},
    {"plot", &run_plot_command},
};
}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kToolUsage;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return kToolDone;
    }
    if (command == "--version") {
        std::printf("harmonode-mdx %s\n", HARMONODE_VERSION);
        return kToolDone;
    }
    for (const Command& entry : kCommands) {
        if (command != entry.name) continue;
        try {
            return entry.run(CommandArguments(argv + 2, argv + argc));
        } catch (const ToolError& error) {
            std::fprintf(stderr, "harmonode-mdx: %s\n", error.what());
            return error.status();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "harmonode-mdx: %s: %s\n", command.c_str(), error.what());
            return kToolProblems;
        }
    }
    std::fprintf(stderr, "harmonode-mdx: unknown command '%s' (see harmonode-mdx --help)\n",
                 command.c_str());
    return kToolUsage;
}
