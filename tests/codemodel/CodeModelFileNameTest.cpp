// Where harmonode.cm finds the files its model names, in the real ngspice: a relative ch
// or lib is taken from the folder of the netlist ngspice was given, also when the model
// is in a file read by .include from another folder and ngspice runs in a third one; a
// name with blanks and non-ASCII letters works for ch and lib alike (each blank written
// \040, as ngspice splits parameters at blanks) and for file as typed (ngspice keeps the
// quoted name of a model's file="..." whole, its case too).
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/support/FourierTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The text as a model parameter writes it: blanks as \040.
std::string with_blanks_escaped(const std::string& name)
{
    std::string text;
    for (char c : name) text += c == ' ' ? std::string("\\040") : std::string(1, c);
    return text;
}

std::string library_file()
{
    return (std::filesystem::path(code_model()).parent_path() / "libharmonode.so").string();
}

// The operating point of a netlist whose devices drive nodes a and b into 1 kOhm each.
VectorTable operating_point(const TempDir& folder, const std::string& netlist,
                            const std::string& text, std::string* output)
{
    folder.write(netlist, text);
    *output = run_ngspice(folder, netlist).output;
    return read_data((folder.path() / "op.txt").string());
}

const char kOperatingPoint[] =
    "R1 a 0 1k\nR2 b 0 1k\n.control\nset wr_singlescale\nset wr_vecnames\nop\n"
    "wrdata op.txt v(a) v(b)\n.endc\n.end\n";

TEST(CodeModelFileNameTest, RelativeNamesAreTakenFromTheNetlistsFolder)
{
    // ngspice runs in the test's folder on top/circuit.cir, which includes ../parts/.
    TempDir folder;
    folder.write("top/bare.mdx", mdx_text({{0.0, 1.5, 0.0}}));
    folder.write("top/tables/wave.mdx", mdx_text({{0.0, -0.25, 0.0}}));
    // Decoys where other rules would look: beside the included file, and where ngspice runs.
    for (const char* decoy :
         {"parts/bare.mdx", "parts/tables/wave.mdx", "bare.mdx", "tables/wave.mdx"}) {
        folder.write(decoy, mdx_text({{0.0, 99.0, 0.0}}));
    }
    folder.write("parts/sources.inc",
                 ".model bare harmonode(ch=\"bare.mdx\" type=\"V_Src\")\n"
                 ".model nested harmonode(ch=\"tables/wave.mdx\" type=\"V_Src\")\n"
                 "a1 %vd(a 0) bare\na2 %vd(b 0) nested\n");
    std::string output;
    const VectorTable op = operating_point(
        folder, "top/circuit.cir",
        std::string("Relative\n.include ../parts/sources.inc\n") + kOperatingPoint, &output);
    ASSERT_EQ(op.rows.size(), 1u) << output;
    EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(a)")], 1.5);
    EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(b)")], -0.25);
}

// The separator a user of the ngspice under test writes: Windows users write backslashes.
#ifdef HX_WINDOWS_NAMES
const std::string kSeparator = "\\";
#else
const std::string kSeparator = "/";
#endif

// As users run it: ngspice in the netlist's folder on the netlist's bare name. A relative
// name with a folder keeps its folder, in the netlist and in a file that .include reads
// from a sibling folder by a name with "..", with the separator users write (on Windows a
// backslash in ch and in .include, a slash in file; there the library would put the host
// directory in place of a folder that has no drive letter) and with a blank as typed in
// file.
TEST(CodeModelFileNameTest, FoldersAreKeptFromInsideTheNetlistsFolder)
{
    TempDir folder;
    folder.write("main/tables/wave.mdx", mdx_text({{0.0, 1.5, 0.0}}));
    folder.write("main/my tables/other.mdx", mdx_text({{0.0, -0.25, 0.0}}));
    for (const char* decoy : {"main/wave.mdx", "main/other.mdx", "parts/my tables/other.mdx",
                              "parts/other.mdx", "other.mdx", "wave.mdx"}) {
        folder.write(decoy, mdx_text({{0.0, 99.0, 0.0}}));
    }
    folder.write("parts/sources.inc",
                 ".model other harmonode(file=\"my tables/other.mdx\" type=\"V_Src\")\n"
                 "a2 %vd(b 0) other\n");
    folder.write("main/circuit.cir",
                 "Folders\n.model wave harmonode(ch=\"tables" + kSeparator +
                     "wave.mdx\" type=\"V_Src\")\na1 %vd(a 0) wave\n.include .." + kSeparator +
                     "parts" + kSeparator + "sources.inc\n" + kOperatingPoint);
    const BatchResult run = run_ngspice_in(folder, "main", "circuit.cir");
    const VectorTable op = read_data((folder.path() / "main" / "op.txt").string());
    ASSERT_EQ(op.rows.size(), 1u) << run.output;
    EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(a)")], 1.5);
    EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(b)")], -0.25);
}

TEST(CodeModelFileNameTest, NamesWithBlanksAndNonAsciiLettersWork)
{
    TempDir folder;
    const std::string table =
        folder.write("my tables/Wärme Welle.mdx", mdx_text({{0.0, 0.5, 0.0}}));
    const std::string library = (folder.path() / "bibliothèque à moi" / "libharmonode.so").string();
    std::filesystem::create_directories(std::filesystem::path(library).parent_path());
    std::filesystem::copy_file(library_file(), library);
    struct Case {
        const char* name;
        std::string file;  // the model parameter that names the MDX file
        std::string lib;
    };
    for (const Case& c :
         {Case{"absolute", "ch=\"" + with_blanks_escaped(table) + "\"",
               with_blanks_escaped(library)},
          Case{"relative", "ch=\"my\\040tables/wärme\\040welle.mdx\"",
               "bibliothèque\\040à\\040moi/libharmonode.so"},
          Case{"file absolute", "file=\"" + table + "\"", with_blanks_escaped(library)},
          Case{"file relative", "file=\"my tables/Wärme Welle.mdx\"",
               "bibliothèque\\040à\\040moi/libharmonode.so"}}) {
        SCOPED_TRACE(c.name);
        std::string output;
        const VectorTable op = operating_point(
            folder, "circuit.cir",
            "Names\n.model wave harmonode(" + c.file + " type=\"V_Src\" lib=\"" + c.lib +
                "\")\na1 %vd(a 0) wave\na2 %vd(b 0) wave\n" + kOperatingPoint,
            &output);
        ASSERT_EQ(op.rows.size(), 1u) << output;
        EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(a)")], 0.5);
        EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(b)")], 0.5);
    }
}

}  // namespace
