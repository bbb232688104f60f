// The checker against the library itself: for generated and fuzzed MDX files, the table
// the checker reads equals, bit for bit, the table the built library loads (run through
// harmonode-sim --dump, which loads it with dlopen as any host does) wherever the checker
// reports no error; and the checker says the library refuses a file exactly when it does,
// with the very line the library sends.
#include "hosts/mdxfiles/MdxCheck.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/Bits.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckFinding;
using mdxfiles::CheckOptions;
using mdxfiles::format_finding;
using mdxfiles::kKeepAllRows;
using mdxfiles::MdxCheckResult;
using mdxfiles::SeriesRow;

namespace {

// Each test writes files into a temporary directory and passes their names to compare(), which has
// check_mdx_file() and load_with_library() read the same file and sets the two results side by
// side. So the file must be on disk before compare() runs. Two generators feed the largest test,
// one careless and one careful, and mutated() damages part of the careful one's output. They share
// one random generator, so the order of draws decides what each file holds. Compared carries
// counts from call to call, and the tests check them at the end because compare() can return
// without having compared a table.
struct LibraryTable {
    bool loaded = false;
    std::vector<SeriesRow> rows;
    std::string messages;
};

// Runs the simulator as a separate process and parses what it prints. --no-check keeps the
// checker's own lines out of the error stream, which compare() expects to begin with the library's
// message.
LibraryTable load_with_library(const std::string& name, const std::string& directory)
{
    const ProgramResult run =
        run_program_of_test({sim_program(), "--ch", name, "--type", "V_Src", "--host-dir",
                             directory, "--dump", "--no-check"});
    LibraryTable table;
    table.messages = run.err;
    table.loaded = run.status == 0;
    // A refused file keeps its messages but has no rows, since there is no table to parse.
    if (!table.loaded) return table;
    std::istringstream lines(run.out);
    std::string line;
    // The first three lines of the dump are not rows. The count is tested before getline, so a
    // fourth line is not read and lost.
    for (int skipped = 0; skipped < 3 && std::getline(lines, line); ++skipped) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string f, a, p;
        // The fields are taken as text and converted by strtod, which accepts inf and nan;
        // extraction straight into a double does not do so reliably.
        fields >> f >> a >> p;
        table.rows.push_back({std::strtod(f.c_str(), nullptr), std::strtod(a.c_str(), nullptr),
                              std::strtod(p.c_str(), nullptr)});
    }
    return table;
}

// Pieces the generated files are made of: what people write, and what they get wrong.
const char* const kHeaderLines[] = {
    "TYP:=A",          "TYP:=a",
    "TYP:=8",          "TYP:=4",
    "TYP:=N",          "TYP:=O",
    "TYP:=x",          "TYP:= A",
    "TYP:=",           "DIM:=3",
    "DIM:=4",          "DIM:=2",
    "DIM:=-3",         "dim:=3",
    "LEN:=1",          "LEN:=2",
    "LEN:=3",          "LEN:= 2 rows",
    "LEN:=0",          "LEN:=two",
    "LEN:=4294967295", "\xEF\xBB\xBFTYP:=A",
    "LNE:=2",          "LEN:=2 DIM:=3",
    "SEP:=;",          "SEP:=,",
    "SEP:=x",          "SEP:= ",
    "SEP:=",           "END:=",
    "END:=",           "END:=",
    "a comment",       "Fourier series: f;A;phi",
    "rows: LEN:=2",    "",
};
// Good numbers stand beside decimal commas, units, empty fields, an overflow (1e999), a subnormal
// (1e-320) and prefixes that break off, such as "1e" and "0x".
const char* const kFields[] = {
    "50",     "0",   "-0", "1.5", " 2.5e3 ",  "0x1.8p1", "inf",   "nan",
    "325,27", "abc", "",   "-50", "325.27 V", "1e999",   "\t7\t", "+3",
    ".5",     "5.",  "1e", "0x",  "150",      "1e-320",
};
// The semicolon is listed three times, so it gets three draws in seven. X and x differ only in
// case, and they also occur inside the hexadecimal fields.
const char* const kSeparators[] = {";", ";", ";", ",", "X", "x", " "};

// Returns one value in the machine's own byte order. A width of 8 gives a double; any other width
// gives a 4-byte float. The choices include -0.0 and a subnormal (1e-310 or 1e-40f), which a
// comparison by bits can tell from 0.
std::string random_value_bytes(std::mt19937& random, std::size_t width)
{
    std::string bytes;
    if (width == 8) {
        const double choices[] = {50.0, 0.0, -0.0, 1.5, 150.0, 1e-310, 3.25};
        double value = choices[random() % 7];
        // Now and then any bit pattern: NaNs with payloads and infinities included.
        if (random() % 5 == 0) {
            // Two 32-bit draws fill the 64 bits of a double, and memcpy carries them over without
            // a numeric conversion.
            const std::uint64_t raw = (std::uint64_t{random()} << 32) | random();
            std::memcpy(&value, &raw, 8);
        }
        bytes.resize(8);
        std::memcpy(bytes.data(), &value, 8);
    } else {
        const float choices[] = {50.0f, 0.0f, -0.0f, 1.5f, 150.0f, 1e-40f, 3.25f};
        float value = choices[random() % 7];
        bytes.resize(4);
        std::memcpy(bytes.data(), &value, 4);
    }
    return bytes;
}

// Builds a file from randomly drawn parts with no care for whether they fit together: keys may be
// repeated, missing or contradictory, and the data may not match the header. Both readers must
// still agree on the result.
std::string generated_file(std::mt19937& random)
{
    std::string file;
    // Of the eight outcomes, 0 and 1 give CR LF, 2 gives a lone CR and the other five give LF. One
    // file uses the same line end throughout.
    const unsigned line_ends = random() % 8;
    const char* line_end = line_ends < 2 ? "\r\n" : line_ends == 2 ? "\r" : "\n";
    const int header_lines = static_cast<int>(random() % 5);
    bool binary = false;
    for (int i = 0; i < header_lines; ++i) {
        const std::string line =
            kHeaderLines[random() % (sizeof kHeaderLines / sizeof *kHeaderLines)];
        // These are prefix tests. One such line is enough to set the flag, even if a later TYP:=
        // line in the same header says something else.
        if (line.rfind("TYP:=8", 0) == 0 || line.rfind("TYP:=4", 0) == 0 ||
            line.rfind("TYP:=N", 0) == 0 || line.rfind("TYP:=O", 0) == 0) {
            binary = true;
        }
        file += line + line_end;
    }
    if (random() % 4 != 0) file += std::string("END:=") + line_end;
    // One time in three a header with a binary type is followed by text rows instead.
    if (binary && random() % 3 != 0) {
        // The width is drawn apart from the TYP:= line, so 4-byte values may follow TYP:=8. The
        // count, 0 to 13, ignores LEN:= and DIM:= as well.
        const std::size_t width = random() % 2 == 0 ? 8 : 4;
        const std::size_t values = random() % 14;
        for (std::size_t v = 0; v < values; ++v) file += random_value_bytes(random, width);
        // Up to six stray bytes can leave the data ending inside a value.
        if (random() % 4 == 0) file += std::string(random() % 7, '\x01');
        return file;
    }
    const int rows = static_cast<int>(random() % 5);
    for (int r = 0; r < rows; ++r) {
        // The separator is chosen anew for each row and does not look at a SEP:= line in the
        // header, so rows of one file may disagree.
        const char* separator = kSeparators[random() % (sizeof kSeparators / sizeof *kSeparators)];
        // Two to five fields: two is one short of frequency, amplitude and phase, and five is two
        // more than needed.
        const int fields = 2 + static_cast<int>(random() % 4);
        for (int k = 0; k < fields; ++k) {
            file += kFields[random() % (sizeof kFields / sizeof *kFields)];
            // The separator after the last field is left out one time in four, because a row
            // without it is a case of its own.
            if (k + 1 < fields || random() % 4 != 0) file += separator;
        }
        // The zero byte is built as a string of length 1; inside a plain literal it would end the
        // text and the semicolons would be lost.
        if (random() % 20 == 0) file += std::string(1, '\0') + ";;;";
        if (r + 1 < rows || random() % 2 == 0) file += line_end;
    }
    return file;
}

// Numbers in every form atof reads exactly, for files that should pass.
const char* const kNumbers[] = {
    "50",
    "0",
    "-0",
    "1.5",
    " 2.5e3 ",
    "0x1.8p1",
    "+3",
    ".5",
    "5.",
    "\t7\t",
    "1e-320",
    "0.1000000000000000055511151231257827",
    "123456789012345678901234567890",
    "-1.25E-3",
    "4.9406564584124654e-324",
    "1.7976931348623157e308",
    "0X1P-1074",
    "314.15926535897931",
};

// A file the library loads: a complete header and rows of good numbers, text or binary.
std::string well_formed_file(std::mt19937& random)
{
    const int rows = 1 + static_cast<int>(random() % 5);
    const int kind = static_cast<int>(random() % 4);
    const char* line_end = random() % 3 == 0 ? "\r\n" : "\n";
    const std::string separator = random() % 3 == 0 ? "X" : ";";
    std::string file = "Fourier series";
    file += line_end;
    // Kind 0 is text, 1 and 3 use 8-byte values and 2 uses 4-byte values. Kind 1 writes the key in
    // lower case on purpose.
    file += kind == 0 ? "TYP:=A" : kind == 1 ? "typ:=8" : kind == 2 ? "TYP:=4" : "TYP:=N";
    file += std::string(line_end) + "DIM:=" + std::to_string(3 + random() % 3) + line_end;
    file += "LEN:=" + std::to_string(rows) + line_end;
    // The header names the separator in lower case while the rows use a capital X, so both readers
    // have to treat the case alike.
    if (separator != ";") file += "sep:=x" + std::string(line_end);
    file += std::string("END:= the data follow") + line_end;
    if (kind != 0) {
        const std::size_t width = kind == 2 ? 4 : 8;
        // Reads the dimension back from the header just written. One digit is enough, since DIM:=
        // is 3, 4 or 5, and no earlier line contains that key.
        const std::size_t dim = static_cast<std::size_t>(file[file.find("DIM:=") + 5] - '0');
        for (std::size_t v = 0; v < rows * dim; ++v) file += random_value_bytes(random, width);
        return file;
    }
    for (int r = 0; r < rows; ++r) {
        // The bound is drawn again at each test of the condition. Fields 0 to 2 are always
        // written, field 3 half the time, and k = 4 always stops the loop.
        for (int k = 0; k < 3 + static_cast<int>(random() % 2); ++k) {
            file += kNumbers[random() % (sizeof kNumbers / sizeof *kNumbers)] + separator;
        }
        if (r + 1 < rows || random() % 2 == 0) file += line_end;
    }
    return file;
}

// A few bytes changed, inserted or removed, as a fuzzer would.
std::string mutated(std::string file, std::mt19937& random)
{
    const int changes = 1 + static_cast<int>(random() % 3);
    // The emptiness test guards the modulo below: erasing can use up a very short file.
    for (int i = 0; i < changes && !file.empty(); ++i) {
        const std::size_t at = random() % file.size();
        switch (random() % 3) {
            case 0:
                file[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                // The literal has 35 characters, so index 35 is its terminating zero and a zero
                // byte is inserted now and then too.
                file.insert(at, 1, "0123456789;.,eE:=\n\r\t -+xLENDIMTYPSA"[random() % 36]);
                break;
            default:
                file.erase(at, 1);
                break;
        }
    }
    return file;
}

// Counts the two outcomes that prove agreement. A file the library loads but the checker finds
// errors in adds to neither.
struct Compared {
    int agreeing_tables = 0;
    int refused_by_both = 0;
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so a
// caller that loops has to ask for fatal failures itself. The content is used just for the failure
// text.
void compare(const std::string& name, const std::string& directory, const std::string& content,
             Compared& compared)
{
    CheckOptions options;
    options.host_directory = directory;
    // The tables are compared at full length, so the checker must keep each row it reads.
    options.rows_to_keep = kKeepAllRows;
    const MdxCheckResult checked = check_mdx_file(name, options);
    const LibraryTable library = load_with_library(name, directory);
    std::string findings;
    for (const CheckFinding& finding : checked.findings) findings += format_finding(finding) + "\n";
    const std::string context =
        "file:\n" + content + "\nchecker:\n" + findings + "library:\n" + library.messages;
    ASSERT_EQ(checked.library_refuses, !library.loaded) << context;
    if (!library.loaded) {
        ASSERT_TRUE(checked.library_message.has_value()) << context;
        // A prefix test: the library's line must come first and be complete up to its newline, but
        // further lines may follow it.
        EXPECT_EQ(library.messages.rfind(*checked.library_message + "\n", 0), 0u) << context;
        ++compared.refused_by_both;
        return;
    }
    // With errors reported, the checker makes no promise about the table, so the rows are not
    // compared.
    if (checked.has_errors()) return;
    ASSERT_EQ(checked.rows.size(), library.rows.size()) << context;
    for (std::size_t i = 0; i < library.rows.size(); ++i) {
        // Comparing bits tells -0.0 from 0.0 and lets equal NaNs match; == on doubles would do
        // neither.
        EXPECT_EQ(bits(checked.rows[i].frequency), bits(library.rows[i].frequency)) << context;
        EXPECT_EQ(bits(checked.rows[i].amplitude), bits(library.rows[i].amplitude)) << context;
        EXPECT_EQ(bits(checked.rows[i].phase), bits(library.rows[i].phase)) << context;
    }
    ++compared.agreeing_tables;
}

TEST(CheckerAgainstLibrary, GeneratedAndFuzzedFiles)
{
    // A fixed seed brings a failing file back on the next run. Adding or removing a single draw in
    // a generator changes the files that follow.
    std::mt19937 random(12);
    TempDir directory;
    const std::string dir = directory.path().string();
    Compared compared;
    // Of each four files two are generated, one is well formed and one is well formed and then
    // mutated: 250, 125 and 125 in the 500 rounds.
    for (int i = 0; i < 500 && !testing::Test::HasFatalFailure(); ++i) {
        std::string content = i % 2 == 0 ? generated_file(random) : well_formed_file(random);
        if (i % 4 == 3) content = mutated(content, random);
        directory.write("wave.mdx", content);
        compare("wave.mdx", dir, content, compared);
    }
    // Both outcomes must be well represented, or the comparison proves little.
    EXPECT_GT(compared.agreeing_tables, 50);
    EXPECT_GT(compared.refused_by_both, 50);
}

TEST(CheckerAgainstLibrary, PairsUnderEveryName)
{
    TempDir directory;
    const std::string dir = directory.path().string();
    std::string data;
    // Two rows of three doubles, 48 bytes, matching LEN:=2 x DIM:=3 x 8. One third has no exact
    // short decimal form, so a rounded value would show in the bits.
    for (const double value : {0.0, 2.0, 0.0, 50.0, 1.0 / 3.0, -1.25}) {
        char raw[8];
        std::memcpy(raw, &value, 8);
        data.append(raw, 8);
    }
    directory.write("set.mdk", "TYP:=8\nDIM:=3\nLEN:=2\n");
    directory.write("set.mda", data);
    directory.write("Big.MDK", "TYP:=8\nDIM:=3\nLEN:=2\nEND:=\n");
    directory.write("Big.MDA", data);
    Compared compared;
    // Either half of a pair may be named. Where file names are case-sensitive, Big.mdk names
    // nothing, as the file on disk is Big.MDK.
    for (const char* name : {"set.mdk", "set.mda", "Big.MDA", "Big.mdk", "missing.mdk"}) {
        compare(name, dir, name, compared);
    }
    EXPECT_EQ(compared.agreeing_tables, 3);
    EXPECT_EQ(compared.refused_by_both, 2);
}

// Files whose rows the library cannot have, or has in part: the checker's word on them is
// what this machine's library does (a table too large for it, or one it takes and leaves
// mostly at 0).
TEST(CheckerAgainstLibrary, TablesLargerThanTheFile)
{
    TempDir directory;
    const std::string dir = directory.path().string();
    Compared compared;
    // The second file holds one 8-byte value but declares 4294967295 x 3 x 8 bytes, about 103 GB.
    // The third holds four 4-byte values and declares 300000.
    for (const char* content :
         {"LEN:=4294967295\nEND:=\n50;1;0;\n", "TYP:=8\nDIM:=3\nLEN:=4294967295\nEND:=\n12345678",
          "TYP:=4\nDIM:=3\nLEN:=100000\nEND:=\n1234567812345678"}) {
        directory.write("wave.mdx", content);
        compare("wave.mdx", dir, content, compared);
    }
    // The text file is refused on every machine: without memory for its rows, or at its
    // second row.
    EXPECT_GE(compared.refused_by_both, 1);
}

}  // namespace
