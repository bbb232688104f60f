// The checker's memory: it does not grow with the rows of a file, and when it runs out the
// check says so in one line naming the file, harmonode-mdx ends with status 2, and a host
// (harmonode-sim) gets the very result it gets without the check.
//
// This program brings its own operator new: it counts the bytes handed out, and while a
// ceiling is set it refuses every request of that size or more, as a system out of memory
// would. The library's table does not come from operator new (platform/Allocation.cpp), so
// a ceiling of 1 MiB leaves the library's loads of these files alone and hits the
// checker's own state first.
#include "hosts/mdxfiles/HostFileCheck.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/program_kit/ProgramMain.h"
#include "hosts/sim/SimProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckOptions;
using mdxfiles::format_finding;
using mdxfiles::HostInstanceFile;
using mdxfiles::MdxCheckResult;
using mdxfiles::warnings_before_load;
using mdxtool::run_check_command;
using mdxtool::run_convert_command;
using program_kit::run_reporting_errors;
using sim::run_program;

namespace {

std::atomic<std::size_t> g_bytes_in_use{0};
std::atomic<std::size_t> g_peak_bytes{0};
std::atomic<std::size_t> g_ceiling{0};  // 0: no ceiling

// In front of every block: its size, so that its release is counted.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t bytes;
};

void* counted_allocation(std::size_t bytes) noexcept
{
    const std::size_t ceiling = g_ceiling.load(std::memory_order_relaxed);
    if (ceiling != 0 && bytes >= ceiling) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (header == nullptr) return nullptr;
    header->bytes = bytes;
    const std::size_t in_use = g_bytes_in_use.fetch_add(bytes) + bytes;
    std::size_t peak = g_peak_bytes.load();
    while (in_use > peak && !g_peak_bytes.compare_exchange_weak(peak, in_use)) {
    }
    return header + 1;
}

void counted_release(void* block) noexcept
{
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    g_bytes_in_use.fetch_sub(header->bytes);
    std::free(header);
}

// The peak of operator new's bytes in use while work runs, above what was in use before.
std::size_t peak_bytes_of(const std::function<void()>& work)
{
    const std::size_t before = g_bytes_in_use.load();
    g_peak_bytes.store(before);
    work();
    return g_peak_bytes.load() - before;
}

// While it lives, operator new refuses requests of 1 MiB or more.
class MemoryCeiling {
public:
    MemoryCeiling() { g_ceiling.store(std::size_t{1} << 20); }
    ~MemoryCeiling() { g_ceiling.store(0); }
    MemoryCeiling(const MemoryCeiling&) = delete;
    MemoryCeiling& operator=(const MemoryCeiling&) = delete;
};

// What one stream (stdout or stderr) receives while work runs, through a file.
std::string captured(std::FILE* stream, const std::function<void()>& work)
{
    std::fflush(stream);
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "(no temporary file)";
    const int descriptor = fileno(stream);
    const int saved = dup(descriptor);
    dup2(fileno(file), descriptor);
    work();
    std::fflush(stream);
    dup2(saved, descriptor);
    close(saved);
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) != 0;) {
        text.append(chunk, got);
    }
    std::fclose(file);
    return text;
}

std::string text_of_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An MDX file of rows with distinct frequencies (each one's own, so the checker's table of
// first rows fills), 8-byte binary or text, written in pieces.
std::string write_rows_file(const TempDir& directory, const std::string& name, bool binary,
                            std::uint32_t row_count)
{
    const std::filesystem::path path = directory.path() / name;
    std::ofstream out(path, std::ios::binary);
    out << (binary ? "TYP:=8\nDIM:=3\n" : "") << "LEN:=" << row_count << "\nEND:=\n";
    std::string piece;
    for (std::uint32_t i = 0; i < row_count; ++i) {
        const double values[3] = {50.0 + i * 0.5, 1.0 / (1.0 + i), 0.25};
        if (binary) {
            piece.append(reinterpret_cast<const char*>(values), sizeof values);
        } else {
            piece += std::to_string(values[0]) + ";" + std::to_string(values[1]) + ";0.25;\n";
        }
        if (piece.size() >= (1u << 20)) {
            out << piece;
            piece.clear();
        }
    }
    out << piece;
    return path.string();
}

std::string model_library_path()
{
    return HARMONODE_MODEL_LIBRARY;
}

}  // namespace

void* operator new(std::size_t bytes)
{
    if (void* block = counted_allocation(bytes)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes)
{
    if (void* block = counted_allocation(bytes)) return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return counted_allocation(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return counted_allocation(bytes);
}
void operator delete(void* block) noexcept
{
    counted_release(block);
}
void operator delete[](void* block) noexcept
{
    counted_release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    counted_release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    counted_release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    counted_release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    counted_release(block);
}

namespace {

struct GrowthCase {
    const char* name;
    bool binary;
    std::uint32_t few_rows;
    std::uint32_t many_rows;
};

const GrowthCase kGrowthCases[] = {
    {"binary_50k_and_5M", true, 50000, 5000000},
    {"text_50k_and_500k", false, 50000, 500000},
};

class CheckMemoryGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(CheckMemoryGrowth, TheSameForFewRowsAndMany)
{
    const GrowthCase& c = GetParam();
    TempDir directory;
    const std::string few = write_rows_file(directory, "few.mdx", c.binary, c.few_rows);
    const std::string many = write_rows_file(directory, "many.mdx", c.binary, c.many_rows);
    MdxCheckResult few_result, many_result;
    const std::size_t few_peak =
        peak_bytes_of([&] { few_result = check_mdx_file(few, CheckOptions{}); });
    const std::size_t many_peak =
        peak_bytes_of([&] { many_result = check_mdx_file(many, CheckOptions{}); });
    ASSERT_TRUE(few_result.completed && many_result.completed);
    EXPECT_TRUE(few_result.findings.empty()) << format_finding(few_result.findings.front());
    EXPECT_TRUE(many_result.findings.empty()) << format_finding(many_result.findings.front());
    EXPECT_EQ(many_result.row_count, c.many_rows);
    // Both hold the full table of first rows of frequencies (2 MiB) and a window.
    EXPECT_LE(many_peak, few_peak + 64 * 1024) << few_peak << " bytes at " << c.few_rows;
    EXPECT_LT(many_peak, std::size_t{4} << 20);
}

INSTANTIATE_TEST_SUITE_P(Files, CheckMemoryGrowth, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// 40,000 distinct frequencies: the checker's table of first rows needs 1 MiB and more.
constexpr std::uint32_t kRowsBeyondTheCeiling = 40000;

TEST(CheckOutOfMemory, CheckCommandSaysSoInOneLineWithExitStatus2)
{
    TempDir directory;
    const std::string file = write_rows_file(directory, "wave.mdx", true, kRowsBeyondTheCeiling);
    int status = -1;
    const std::string out = captured(stdout, [&] {
        const MemoryCeiling ceiling;
        status = run_check_command({file});
    });
    EXPECT_EQ(status, 2);
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0], file +
                            ": error: not enough memory to check the file: the check was "
                            "not completed");
}

TEST(CheckOutOfMemory, ConvertSaysSoInOneLineAndWritesNothing)
{
    TempDir directory;
    const std::string file = write_rows_file(directory, "wave.mdx", true, kRowsBeyondTheCeiling);
    const std::string output = (directory.path() / "out.mdx").string();
    int status = -1;
    const std::string err = captured(stderr, [&] {
        const MemoryCeiling ceiling;
        status = run_reporting_errors("harmonode-mdx", [&] {
            return run_convert_command({file, "-o", output, "--format", "text"});
        });
    });
    EXPECT_EQ(status, 2);
    const std::vector<std::string> lines = lines_of(err);
    ASSERT_EQ(lines.size(), 1u) << err;
    EXPECT_NE(lines[0].find(file + ": not enough memory to check the file"), std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(CheckOutOfMemory, HostWarningNamesTheFile)
{
    TempDir directory;
    const std::string file = write_rows_file(directory, "wave.mdx", true, kRowsBeyondTheCeiling);
    HostInstanceFile instance;
    instance.ch = file;
    std::vector<std::string> lines;
    {
        const MemoryCeiling ceiling;
        lines = warnings_before_load("prog", instance);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "prog: warning: " + file +
                            ": the check could not be completed (not enough memory); the file "
                            "is loaded without it");
}

struct SimRun {
    int status = -1;
    std::string err;
    std::string csv;
};

SimRun run_sim(const std::string& file, const std::filesystem::path& csv, bool no_check,
               bool under_ceiling)
{
    std::vector<std::string> arguments = {"--lib",   model_library_path(),
                                          "--ch",    file,
                                          "--type",  "V_Src",
                                          "--tstop", "1e-3",
                                          "--dt",    "1e-4",
                                          "-o",      csv.string()};
    if (no_check) arguments.push_back("--no-check");
    SimRun run;
    run.err = captured(stderr, [&] {
        if (under_ceiling) {
            const MemoryCeiling ceiling;
            run.status = run_program(arguments);
        } else {
            run.status = run_program(arguments);
        }
    });
    run.csv = text_of_file(csv);
    return run;
}

TEST(CheckOutOfMemory, SimResultEqualsItsResultWithoutTheCheck)
{
    TempDir directory;
    const std::string file = write_rows_file(directory, "wave.mdx", true, kRowsBeyondTheCeiling);
    const SimRun failing = run_sim(file, directory.path() / "failing.csv", false, true);
    const SimRun unchecked = run_sim(file, directory.path() / "unchecked.csv", true, false);
    EXPECT_EQ(unchecked.status, 0) << unchecked.err;
    EXPECT_EQ(failing.status, unchecked.status);
    EXPECT_FALSE(unchecked.csv.empty());
    EXPECT_EQ(failing.csv, unchecked.csv);
    EXPECT_EQ(failing.err, unchecked.err + "harmonode-sim: warning: " + file +
                               ": the check could not be completed (not enough memory); the "
                               "file is loaded without it\n");
}

}  // namespace
