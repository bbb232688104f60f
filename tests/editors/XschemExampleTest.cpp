// The xschem symbols in the real xschem: its batch netlister (-n, with the netlist folder
// set from an rcfile, no display) writes the example schematic's netlist; the real
// ngspice runs it with the built harmonode.cm, and again with the schematic's sources
// written as ngspice's own SIN sources (mains.mdx from mains to 0, inverter.mdx's current
// from bus to 0) in place of the harmonode lines, and both give the same waves.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/editors/EditorNetlist.h"
#include "tests/spice/SineNetlist.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/ShellCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceTree = HX_SOURCE_DIR;

// The netlist xschem writes of the schematic, in the folder, with the symbols of
// symbols/xschem and xschem's own devices; its exit status and what it printed.
int netlist_with_xschem(const TempDir& folder, const std::string& schematic, std::string* output)
{
    const std::string library_path =
        (kSourceTree / "symbols" / "xschem").string() + ":" + HX_XSCHEM_DEVICES;
    folder.write("xschemrc", "set XSCHEM_LIBRARY_PATH {" + library_path + "}\nset netlist_dir {" +
                                 folder.path().string() + "}\n");
    const std::string command = "HOME=" + shell_quoted(folder.path().string()) + " " +
                                shell_quoted(HX_XSCHEM_PROGRAM) +
                                " --rcfile xschemrc -n -s -q -x -r " + shell_quoted(schematic) +
                                " </dev/null >xschem.output 2>&1";
    const int status = run_command_line_in(folder.path(), command);
    *output = file_text((folder.path() / "xschem.output").string());
    return status;
}

TEST(XschemExampleTest, NetlistOfTheExampleRunsInNgspiceAndMatchesSinSources)
{
    if (std::string(HX_XSCHEM_PROGRAM).empty()) {
        HX_SKIP_OR_FAIL(
            "xschem is not installed (install xschem): the xschem symbols are not netlisted");
    }
    TempDir folder;
    for (const char* table : {"mains.mdx", "inverter.mdx"}) {
        fs::copy_file(kSourceTree / "examples" / table, folder.path() / table);
    }
    fs::copy_file(kSourceTree / "symbols" / "xschem" / "examples" / "mains_drive.sch",
                  folder.path() / "mains_drive.sch");
    std::string xschem_output;
    ASSERT_EQ(netlist_with_xschem(folder, "mains_drive.sch", &xschem_output), 0) << xschem_output;
    const std::string netlist = file_text((folder.path() / "mains_drive.spice").string());
    ASSERT_NE(netlist.find("harmonode(file=\"mains.mdx\" type=\"V_Src\")"), std::string::npos)
        << netlist;
    ASSERT_NE(netlist.find("harmonode(file=\"inverter.mdx\" type=\"I_Src\")"), std::string::npos)
        << netlist;
    ASSERT_NE(netlist.find("set xtrtol=7"), std::string::npos) << netlist;

    const BatchResult harmonode_run = run_ngspice(folder, "mains_drive.spice");
    EXPECT_NE(harmonode_run.output.find("Override trtol to 7"), std::string::npos)
        << harmonode_run.output;
    const VectorTable harmonode = read_data((folder.path() / "mains_drive.txt").string());

    // The SIN sources go after the title line, where xschem writes its netlist's comment.
    const std::string others = without_harmonode_sources(netlist);
    const std::size_t title_end = others.find('\n') + 1;
    const std::string sources =
        sine_source_lines('V', "mains", "mains", "0", text_mdx_rows(folder.path() / "mains.mdx")) +
        sine_source_lines('I', "drive", "bus", "0", text_mdx_rows(folder.path() / "inverter.mdx"));
    TempDir sine_folder;
    sine_folder.write("mains_drive.spice",
                      others.substr(0, title_end) + sources + others.substr(title_end));
    const BatchResult sine_run =
        run_ngspice(sine_folder, "mains_drive.spice", false, InitFile::kNone);
    const VectorTable sine = read_data((sine_folder.path() / "mains_drive.txt").string());

    SCOPED_TRACE(netlist + harmonode_run.output + sine_run.output);
    expect_same_waves(harmonode, sine, {"v(mains)", "v(bus)"});
}

}  // namespace
