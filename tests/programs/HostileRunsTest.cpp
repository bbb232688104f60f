// The programs as a hostile neighbour or a short machine meets them: a set of outputs that
// can not be written whole, names swapped under a program while it opens them, address
// space and file size limits, signals midway, bytes from files that are no text, rows no
// host can evaluate and records without their configuration. Each case runs the built
// programs on real files, as a user does; the races are bounded loops that end by
// themselves, the limits `ulimit` in `sh -c`, the signals `kill` of the program's own
// process.
#include "tests/programs/BuiltPrograms.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FifoReader.h"
#include "tests/support/FileText.h"
#include "tests/support/NameSwapper.h"
#include "tests/support/RequireTool.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Arguments = std::vector<std::string>;

ProgramResult run_mdx(const TempDir& folder, const Arguments& arguments,
                      const std::vector<std::string>& environment = {})
{
    Arguments command = {HARMONODE_MDX_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program_of_test(command, folder.path().string(), environment);
}

// The exit status of harmonode-mdx run with arguments in folder under the shell's limits
// (such as "ulimit -v 70000"); what it printed on stderr into err.
int run_mdx_limited(const TempDir& folder, const std::string& limits, const Arguments& arguments,
                    std::string& err)
{
    std::string line = limits + "; exec " + shell_quoted(HARMONODE_MDX_PROGRAM);
    for (const std::string& word : arguments) line += " " + shell_quoted(word);
    line += " >/dev/null 2>err.txt";
    const int status = run_command_line_in(folder.path(), line);
    err = file_text((folder.path() / "err.txt").string());
    fs::remove(folder.path() / "err.txt");
    return status;
}

// A harmonode-sim style CSV: a time column and one column per name, 50 Hz, sampled at
// 10 kHz. Column k holds a sine of amplitude k + 1; with square_from a column from that
// index on is a square wave (many harmonics, so many rows for --energy).
std::string sine_csv(const std::vector<std::string>& names, std::size_t rows,
                     std::size_t square_from = SIZE_MAX)
{
    std::string text = "time";
    for (const std::string& name : names) text += "," + name;
    text += "\n";
    char field[64];
    for (std::size_t n = 0; n < rows; ++n) {
        const double t = static_cast<double>(n) * 1e-4;
        std::snprintf(field, sizeof field, "%.6f", t);
        text += field;
        const double s = std::sin(2.0 * std::numbers::pi * 50.0 * t + 0.1);
        for (std::size_t k = 0; k < names.size(); ++k) {
            const double value =
                k >= square_from ? (s >= 0.0 ? 1.0 : -1.0) : (static_cast<double>(k) + 1.0) * s;
            std::snprintf(field, sizeof field, ",%.9f", value);
            text += field;
        }
        text += "\n";
    }
    return text;
}

bool gnuplot_installed()
{
    return run_program_of_test({"sh", "-c", "command -v gnuplot"}).status == 0;
}

const std::string kOldBytes = "what was here before\n";

// Writes the old files of a set of outputs; the folder's names then.
std::set<std::string> old_files(const TempDir& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) folder.write(name, kOldBytes);
    return names_in(folder.path());
}

void expect_old_files(const TempDir& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        EXPECT_EQ(file_text((folder.path() / name).string()), kOldBytes) << name;
}

// --- 1. A set of outputs is whole or not at all -------------------------------------

void fit_channels_with_a_folder_among_them(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"a", "b", "c"}, 2000));
    const std::set<std::string> before = old_files(folder, {"OUT-a.mdx", "OUT-c.mdx"});
    fs::create_directory(folder.path() / "OUT-b.mdx");
    const ProgramResult r = run_mdx(folder, {"fit", "w.csv", "--all-columns", "-o", "OUT.mdx"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("OUT-b.mdx: can not be written"), std::string::npos) << r.err;
    expect_old_files(folder, {"OUT-a.mdx", "OUT-c.mdx"});
    std::set<std::string> after = before;
    after.insert("OUT-b.mdx");
    EXPECT_EQ(names_in(folder.path()), after);
}

// Channel a needs two rows, b a hundred: under a file size limit of 512 bytes a's file
// could be written, b's not; the set must not be half new.
void fit_channels_under_a_file_size_limit(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"a", "b"}, 2000, 1));
    const std::set<std::string> before = old_files(folder, {"OUT-a.mdx", "OUT-b.mdx"});
    std::string err;
    const int status = run_mdx_limited(
        folder, "ulimit -f 1",
        {"fit", "w.csv", "--column", "a", "--column", "b", "--energy", "0.999999", "-o", "OUT.mdx"},
        err);
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("OUT-b.mdx: can not be written: File too large"), std::string::npos) << err;
    expect_old_files(folder, {"OUT-a.mdx", "OUT-b.mdx"});
    EXPECT_EQ(names_in(folder.path()), before);
}

void fit_pictures_with_a_folder_among_them(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"a", "b"}, 2000));
    const std::set<std::string> before = old_files(folder, {"OUT-a.mdx", "OUT-b.mdx", "p-a.svg"});
    fs::create_directory(folder.path() / "p-b.svg");
    const ProgramResult r =
        run_mdx(folder, {"fit", "w.csv", "--all-columns", "-o", "OUT.mdx", "--plot", "p.svg"});
    EXPECT_EQ(r.status, 1) << r.err;
    expect_old_files(folder, {"OUT-a.mdx", "OUT-b.mdx", "p-a.svg"});
    std::set<std::string> after = before;
    after.insert("p-b.svg");
    EXPECT_EQ(names_in(folder.path()), after);
}

// harmonode-sim's table (under 512 bytes) and its archive record (1940 bytes) under a file
// size limit of 512 bytes: neither is new.
void sim_outputs_under_a_file_size_limit(const TempDir& folder)
{
    std::string mdx = "TYP:=A\nDIM:=3\nLEN:=80\nEND:=\n0;0.5;0;\n";
    for (int order = 1; order < 80; ++order)
        mdx += std::to_string(50 * order) + ";" + std::to_string(100.0 / order) + ";0.25;\n";
    folder.write("wave.mdx", mdx);
    const std::set<std::string> before = old_files(folder, {"out.csv", "s.rec"});
    std::string line = "ulimit -f 1; exec " + shell_quoted(sim_program());
    for (const char* word : {"--ch", "wave.mdx", "--type", "V_Src", "--tstop", "0.00002", "--r",
                             "10", "-o", "out.csv", "--save", "s.rec"})
        line += std::string(" ") + word;
    const int status = run_command_line_in(folder.path(), line + " >/dev/null 2>/dev/null");
    EXPECT_EQ(status, 1);
    expect_old_files(folder, {"out.csv", "s.rec"});
    EXPECT_EQ(names_in(folder.path()), before);
}

// --- 2. No write through a name the program did not create --------------------------

// Runs of the program against the swap: a few hundred (a sanitized program starts slowly).
#ifdef HX_SANITIZED
constexpr int kSwapRuns = 100;
#else
constexpr int kSwapRuns = 500;
#endif

// out.mdx is a FIFO one moment and a link to another file the next: the file behind the
// link is either left alone or (when the program saw the link and followed it) replaced
// whole, never written into in place.
void special_file_swapped_for_a_link(const TempDir& folder)
{
    std::string mdx = "TYP:=A\nDIM:=3\nLEN:=3\nEND:=\n0;0.5;0;\n50;1;0;\n150;0.1;0;\n";
    folder.write("wave.mdx", mdx);
    const fs::path out = folder.path() / "out.mdx";
    const fs::path link = folder.path() / "link";
    const std::string victim = folder.write("victim", std::string(4096, 'v'));
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    fs::create_symlink(victim, link);
    const ProgramResult plain = run_mdx(folder, {"convert", "wave.mdx", "--format", "text", "-o",
                                                 (folder.path() / "plain.mdx").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string whole = file_text((folder.path() / "plain.mdx").string());
    FifoReader drain(out.string());
    const NameSwapper swapper(out, link);
    int written_in_place = 0;
    for (int run = 0; run < kSwapRuns; ++run) {
        run_mdx(folder, {"convert", "wave.mdx", "--format", "text", "-o", "out.mdx"});
        const std::string now = file_text(victim);
        if (now != std::string(4096, 'v') && now != whole) ++written_in_place;
        if (now != std::string(4096, 'v')) {
            fs::remove(victim);
            folder.write("victim", std::string(4096, 'v'));
        }
    }
    EXPECT_EQ(written_in_place, 0);
}

// --- 3. No abort for want of threads or memory ---------------------------------------

// What an address space limit leaves a fit of 200,000 rows of 4 columns: the file fitted
// (threads it can not make only mean fewer), or one line saying memory ran out, exit 2;
// never an abort.
bool fitted_or_short_of_memory(const TempDir& folder, const std::string& limit)
{
    std::string err;
    const int status =
        run_mdx_limited(folder, "ulimit -v " + limit, {"fit", "w.csv", "-o", "out.mdx"}, err);
    const bool written = fs::exists(folder.path() / "out.mdx");
    fs::remove(folder.path() / "out.mdx");
    if (status == 0) {
        EXPECT_TRUE(written) << limit;
        return true;
    }
    EXPECT_EQ(status, 2) << limit << ": " << err;
    EXPECT_EQ(err.rfind("harmonode-mdx: w.csv: not enough memory to ", 0), 0u) << limit << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << limit << ": " << err;
    EXPECT_FALSE(written) << limit;
    return false;
}

// Limits from where the reading runs short to where every thread can be made: how the
// address space divides between the program's libraries, its threads' stacks and the
// samples differs from one C library to the next, so the limits are many.
void threads_that_can_not_be_made(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"a", "b", "c"}, 200000));
    int fitted = 0;
    for (const char* limit : {"50000", "60000", "70000", "80000", "100000", "150000"})
        fitted += fitted_or_short_of_memory(folder, limit) ? 1 : 0;
    EXPECT_GE(fitted, 1);
}

// Limits too low for the samples: one line naming the file and its size, exit 2.
void memory_that_can_not_be_had(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"a", "b", "c"}, 200000));
    for (const char* limit : {"30000", "40000"}) {
        std::string err;
        const int status = run_mdx_limited(folder, std::string("ulimit -v ") + limit,
                                           {"fit", "w.csv", "-o", "out.mdx"}, err);
        EXPECT_EQ(status, 2) << limit << ": " << err;
        EXPECT_EQ(err.rfind("harmonode-mdx: w.csv: not enough memory to ", 0), 0u) << err;
        EXPECT_TRUE(err.ends_with(" MiB)\n")) << err;
        EXPECT_FALSE(fs::exists(folder.path() / "out.mdx"));
    }
}

// --- 4. Memory a small multiple of the input, whatever its shape ----------------------

// The bound of docs/reliability.md: 16 times the input and 100 MiB for the program itself
// (its libraries and its threads' stacks count in the address space).
std::string memory_bound_for(std::uintmax_t input_bytes)
{
    return "ulimit -v " + std::to_string((16 * input_bytes + 100 * (1u << 20)) / 1024);
}

// fit of a file of text under the memory bound: refused in one line at the line given.
void refused_within_the_bound(const TempDir& folder, const std::string& name,
                              const std::string& text, std::size_t line)
{
    const std::string path = folder.write(name, text);
    std::string err;
    const int status = run_mdx_limited(folder, memory_bound_for(fs::file_size(path)),
                                       {"fit", name, "-o", "out.mdx"}, err);
    EXPECT_EQ(status, 2) << err;
    EXPECT_EQ(err, "harmonode-mdx: " + name + ":" + std::to_string(line) +
                       ": more than 65536 fields, the most a line of a table may have\n");
}

void ten_million_columns_on_one_line(const TempDir& folder)
{
    std::string line = "1";
    line.reserve(20000000);
    for (int k = 1; k < 10000000; ++k) line += ",1";
    refused_within_the_bound(folder, "wide.csv", line + "\n", 1);
}

void one_long_line_among_short_ones(const TempDir& folder)
{
    refused_within_the_bound(folder, "long.csv",
                             "time,v\n0,1\n1,2\n2,3\n3," + std::string(20000000, ',') + "\n", 5);
}

// An ASCII COMTRADE record of 200 channels whose fields are blank (missing) but one.
void blank_fields_of_a_comtrade_record(const TempDir& folder)
{
    const std::size_t channels = 200, samples = 20000;
    std::string cfg = "Station,Relay,1999\n" + std::to_string(channels) + "," +
                      std::to_string(channels) + "A,0D\n";
    for (std::size_t c = 0; c < channels; ++c)
        cfg += std::to_string(c + 1) + ",C" + std::to_string(c) + ",,,V,1,0,0,-32767,32767,1,1,S\n";
    cfg += "50\n1\n10000," + std::to_string(samples) +
           "\n01/01/2000,00:00:00.000000\n01/01/2000,00:00:00.000000\nASCII\n1\n";
    folder.write("blank.cfg", cfg);
    std::string dat;
    for (std::size_t n = 0; n < samples; ++n) {
        const double s = std::sin(2.0 * std::numbers::pi * 50.0 * static_cast<double>(n) / 1e4);
        dat += std::to_string(n + 1) + "," + std::to_string(n * 100) + "," +
               std::to_string(static_cast<int>(1000.0 * s)) + std::string(channels - 1, ',') + "\n";
    }
    const std::string path = folder.write("blank.dat", dat);
    std::string err;
    const int status = run_mdx_limited(folder, memory_bound_for(fs::file_size(path)),
                                       {"fit", "blank.dat", "-o", "out.mdx"}, err);
    EXPECT_EQ(status, 0) << err;
}

// --- 5. Names the file system takes for one, and how many files a run writes ----------

void channel_names_differing_only_in_case(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"Ia", "IA"}, 2000));
    const ProgramResult r = run_mdx(folder, {"fit", "w.csv", "--all-columns", "-o", "OUT.mdx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("harmonode-mdx: warning: channels 'Ia' and 'IA' give the files "
                         "OUT-Ia.mdx and OUT-IA.mdx, which differ only in case"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(folder.path() / "OUT-Ia.mdx"));
    EXPECT_TRUE(fs::exists(folder.path() / "OUT-IA.mdx"));
}

void more_files_than_a_run_writes(const TempDir& folder)
{
    std::vector<std::string> names;
    for (int k = 0; k < 1001; ++k) names.push_back("c" + std::to_string(k));
    folder.write("many.csv", sine_csv(names, 8));
    folder.write("w.csv", sine_csv({"a", "b", "c"}, 2000));
    const std::set<std::string> before = names_in(folder.path());
    const ProgramResult many = run_mdx(folder, {"fit", "many.csv", "--all-columns", "-o", "o"});
    EXPECT_EQ(many.status, 2) << many.err;
    EXPECT_EQ(many.err,
              "harmonode-mdx: many.csv: 1001 channels would write 1001 files, more than the 1000 "
              "one run writes (--max-files raises it)\n");
    const ProgramResult three =
        run_mdx(folder, {"fit", "w.csv", "--all-columns", "--max-files", "2", "-o", "o"});
    EXPECT_EQ(three.status, 2) << three.err;
    EXPECT_EQ(names_in(folder.path()), before);
    const ProgramResult raised =
        run_mdx(folder, {"fit", "w.csv", "--all-columns", "--max-files", "3", "-o", "o"});
    EXPECT_EQ(raised.status, 0) << raised.err;
}

// --- 6. Several outputs have no names in "-" or a FIFO --------------------------------

void several_outputs_to_standard_output_or_a_fifo(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"a", "b"}, 2000));
    folder.write("table.csv", "h,mag,phase\n1,100,0\n5,4,30\n");
    folder.write("wave.mdx", "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n0;0.5;0;\n50;1;0;\n");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    const std::set<std::string> before = names_in(folder.path());
    for (const std::string out : {"-", "fifo"}) {
        for (const Arguments& run : {
                 Arguments{"fit", "w.csv", "--all-columns", "-o", out},
                 Arguments{"fit", "w.csv", "--column", "a", "--column", "b", "-o", out},
                 Arguments{"fit", "w.csv", "--format", "pair", "-o", out},
                 Arguments{"from-table", "table.csv", "--f0", "50", "--format", "pair", "-o", out},
                 Arguments{"from-table", "table.csv", "--f0", "50", "--three-phase", "-o", out},
                 Arguments{"convert", "wave.mdx", "--format", "pair", "-o", out},
             }) {
            const ProgramResult r = run_mdx(folder, run);
            EXPECT_EQ(r.status, 2) << run[0] << " " << run.back() << ": " << r.err;
            // One line naming OUT, which can not name the files.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            EXPECT_NE(r.err.find(out == "-" ? "-" : "fifo: "), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(names_in(folder.path()), before);
}

// --- 7. Bytes from a file are shown escaped on stdout ---------------------------------

void control_characters_in_a_channel_name(const TempDir& folder)
{
    folder.write("w.csv", sine_csv({"\x1b[2Jv", "w\rx"}, 2000));
    const ProgramResult r = run_mdx(folder, {"fit", "w.csv", "--all-columns", "-o", "OUT.mdx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("samples of \\x1b[2Jv"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("samples of w\\rx"), std::string::npos) << r.out;
}

// --- 8. SIGINT and SIGTERM midway -----------------------------------------------------

// Starts the program with its output in files of the folder; its process id.
pid_t start_program(const Arguments& command, const TempDir& folder,
                    const std::vector<std::string>& environment)
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (::chdir(folder.path().c_str()) != 0) ::_exit(127);
    const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
}

// A gnuplot that writes part of its picture and then waits for as long as its caller runs
// (30 s at most).
const char kSlowGnuplot[] = R"(#!/bin/sh
exec >/dev/null 2>&1
while IFS= read -r line; do
  case "$line" in
    "set output '"*) out=${line#set output \'}; out=${out%\'}; printf '<svg' > "$out" ;;
  esac
done
n=0
while kill -0 "$PPID" 2>/dev/null && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done
)";

void signals_while_a_picture_is_drawn(const TempDir& folder)
{
    const std::string mdx = "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n0;0.5;0;\n50;1;0;\n";
    folder.write("wave.mdx", mdx);
    fs::create_directory(folder.path() / "bin");
    fs::create_directory(folder.path() / "tmp");
    const std::string gnuplot = folder.write("bin/gnuplot", kSlowGnuplot);
    fs::permissions(gnuplot, fs::perms::owner_all);
    const std::vector<std::string> environment = {
        "PATH=" + (folder.path() / "bin").string() + ":/usr/bin:/bin",
        "TMPDIR=" + (folder.path() / "tmp").string()};
    const std::set<std::string> before = old_files(folder, {"out.svg"});
    for (const auto& [signal_number, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        for (int run = 0; run < 3; ++run) {
            const pid_t program = start_program(
                {HARMONODE_MDX_PROGRAM, "plot", "wave.mdx", "-o", "out.svg"}, folder, environment);
            ASSERT_GT(program, 0);
            // Until gnuplot has begun its picture in the program's private folder.
            bool drawing = false;
            for (int wait = 0; wait < 2000 && !drawing; ++wait) {
                for (const fs::directory_entry& entry :
                     fs::directory_iterator(folder.path() / "tmp"))
                    drawing = drawing || fs::exists(entry.path() / "p.svg");
                if (!drawing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(drawing);
            ::kill(program, signal_number);
            int wait_status = 0;
            ASSERT_EQ(::waitpid(program, &wait_status, 0), program);
            ASSERT_TRUE(WIFEXITED(wait_status)) << "ended by signal " << WTERMSIG(wait_status);
            EXPECT_EQ(WEXITSTATUS(wait_status), status);
            EXPECT_TRUE(names_in(folder.path() / "tmp").empty());
            expect_old_files(folder, {"out.svg"});
            std::set<std::string> now = names_in(folder.path());
            now.erase("out.txt");
            now.erase("err.txt");
            EXPECT_EQ(now, before);
        }
    }
}

// --- 10. A row no host can evaluate ---------------------------------------------------

void row_whose_phase_no_host_can_evaluate(const TempDir& folder)
{
    folder.write("table.csv", "f,mag,phase\n50,1,0\n1e308,1,0\n");
    const ProgramResult made = run_mdx(folder, {"from-table", "table.csv", "-o", "out.mdx"});
    EXPECT_EQ(made.status, 2) << made.err;
    EXPECT_EQ(made.err,
              "harmonode-mdx: table.csv:3: frequency 1e+308 Hz: 2*pi*f overflows, every value a "
              "host computes is NaN\n");
    EXPECT_FALSE(fs::exists(folder.path() / "out.mdx"));
    folder.write("far.mdx", "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n50;1;0;\n1e308;1;0;\n");
    const ProgramResult checked = run_mdx(folder, {"check", "far.mdx"});
    EXPECT_EQ(checked.status, 1) << checked.out;
    EXPECT_NE(checked.out.find("far.mdx:6: error: frequency 1e+308 Hz: 2*pi*f overflows"),
              std::string::npos)
        << checked.out;
    folder.write("high.mdx", "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n50;1;0;\n1e10;1;0;\n");
    const ProgramResult high = run_mdx(folder, {"check", "high.mdx"});
    EXPECT_NE(high.out.find("high.mdx:6: warning: frequency 1e+10 Hz is above 4.5036e+09 Hz"),
              std::string::npos)
        << high.out;
}

// --- 11. A .dat without its .cfg; a .cfg of CR line ends ------------------------------

void data_file_without_its_configuration(const TempDir& folder)
{
    std::string dat;
    for (int n = 0; n < 800; ++n) {
        const double s = std::sin(2.0 * std::numbers::pi * 50.0 * n / 1250.0);
        dat += std::to_string(n + 1) + "," + std::to_string(n * 800) + "," +
               std::to_string(static_cast<int>(1000.0 * s)) + "\n";
    }
    folder.write("onlydat.dat", dat);
    const ProgramResult lone =
        run_mdx(folder, {"fit", "onlydat.dat", "--column", "3", "-o", "o.mdx"});
    EXPECT_EQ(lone.status, 2) << lone.out;
    EXPECT_NE(lone.err.find("harmonode-mdx: onlydat.dat: a COMTRADE data file without its "
                            "configuration: onlydat.cfg is not there"),
              std::string::npos)
        << lone.err;
    // A table of a host of ours under the name .dat is what it says it is.
    folder.write("run.dat", sine_csv({"v"}, 2000));
    const ProgramResult table = run_mdx(folder, {"fit", "run.dat", "-o", "run.mdx"});
    EXPECT_EQ(table.status, 0) << table.err;
}

void configuration_of_cr_line_ends(const TempDir& folder)
{
    const fs::path fixtures = fs::path(HARMONODE_SOURCE_TREE) / "tests" / "waveform" / "fixtures";
    std::string cfg = file_text((fixtures / "relay-1991.cfg").string());
    folder.write("lf.cfg", cfg);
    folder.write("lf.dat", file_text((fixtures / "relay-1991.dat").string()));
    std::string cr;
    for (const char c : cfg) {
        if (c != '\r') cr += c == '\n' ? '\r' : c;
    }
    folder.write("cr.cfg", cr);
    folder.write("cr.dat", file_text((fixtures / "relay-1991.dat").string()));
    const ProgramResult lf = run_mdx(folder, {"fit", "lf.cfg", "-o", "lf.mdx"});
    ASSERT_EQ(lf.status, 0) << lf.err;
    const ProgramResult r = run_mdx(folder, {"fit", "cr.cfg", "-o", "cr.mdx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_text((folder.path() / "cr.mdx").string()),
              file_text((folder.path() / "lf.mdx").string()));
}

struct HostileCase {
    const char* name;
    std::function<void(const TempDir&)> run;
    bool needs_fit = true;
    bool needs_gnuplot = false;
    // Why the case can not run on a sanitized build (on one of ThreadSanitizer only);
    // none when it can.
    const char* not_when_sanitized = nullptr;
    bool thread_sanitizer_only = false;
};

// A sanitizer's shadow memory takes terabytes of address space.
const char kAddressSpace[] =
    "a sanitizer's shadow memory leaves no room for an address space limit";
// ThreadSanitizer delivers a signal only when the thread leaves the call it waits in.
const char kDeferredSignal[] =
    "a sanitizer holds a signal back while the program waits for gnuplot";

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

const HostileCase kCases[] = {
    {"FitChannelsWithAFolderAmongThem", fit_channels_with_a_folder_among_them},
    {"FitChannelsUnderAFileSizeLimit", fit_channels_under_a_file_size_limit},
    {"FitPicturesWithAFolderAmongThem", fit_pictures_with_a_folder_among_them, true, true},
    {"SimOutputsUnderAFileSizeLimit", sim_outputs_under_a_file_size_limit, false},
    {"SpecialFileSwappedForALink", special_file_swapped_for_a_link, false},
    {"ThreadsThatCanNotBeMade", threads_that_can_not_be_made, true, false, kAddressSpace},
    {"MemoryThatCanNotBeHad", memory_that_can_not_be_had, true, false, kAddressSpace},
    {"TenMillionColumnsOnOneLine", ten_million_columns_on_one_line, true, false, kAddressSpace},
    {"OneLongLineAmongShortOnes", one_long_line_among_short_ones, true, false, kAddressSpace},
    {"BlankFieldsOfAComtradeRecord", blank_fields_of_a_comtrade_record, true, false, kAddressSpace},
    {"ChannelNamesDifferingOnlyInCase", channel_names_differing_only_in_case},
    {"MoreFilesThanARunWrites", more_files_than_a_run_writes},
    {"SeveralOutputsToStandardOutputOrAFifo", several_outputs_to_standard_output_or_a_fifo},
    {"ControlCharactersInAChannelName", control_characters_in_a_channel_name},
    {"SignalsWhileAPictureIsDrawn", signals_while_a_picture_is_drawn, false, false, kDeferredSignal,
     true},
    {"RowWhosePhaseNoHostCanEvaluate", row_whose_phase_no_host_can_evaluate, false},
    {"DataFileWithoutItsConfiguration", data_file_without_its_configuration},
    {"ConfigurationOfCrLineEnds", configuration_of_cr_line_ends},
};

class HostileRuns : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileRuns, KeepTheProgramsPromises)
{
    const HostileCase& c = GetParam();
    if (c.needs_fit && fit_program().empty()) HX_SKIP_OR_FAIL("fit is not built");
    if (c.needs_gnuplot && !gnuplot_installed()) {
        HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    }
#ifdef HX_SANITIZED
    const bool thread_sanitizer = std::string(HX_SANITIZED) == "thread";
    if (c.not_when_sanitized != nullptr && (thread_sanitizer || !c.thread_sanitizer_only))
        GTEST_SKIP() << c.not_when_sanitized;
#endif
    const TempDir folder;
    c.run(folder);
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileRuns, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& test_case) {
                             return std::string(test_case.param.name);
                         });

}  // namespace
