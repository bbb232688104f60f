// The KiCad symbols in the real KiCad: kicad-cli (KiCad 9) netlists the kept schematic
// symbols/kicad/examples/mains_load.kicad_sch for SPICE, with harmonode-sources.lib beside
// it as a project keeps it; the real ngspice runs that netlist with the built harmonode.cm,
// and again with the schematic's subcircuit calls replaced by ngspice's own SIN sources of
// the same tables between the same nets, and both give the same waves.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/editors/EditorNetlist.h"
#include "tests/spice/SineNetlist.h"
#include "tests/support/FileText.h"
#include "tests/support/ShellCommand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceTree = HX_SOURCE_DIR;

// The subcircuit library as installed, naming the MDX files in the folder.
std::string sources_library(const fs::path& folder)
{
    std::string library =
        file_text((kSourceTree / "symbols" / "kicad" / "harmonode-sources.lib.in").string());
    const std::string placeholder = "@HARMONODE_EXAMPLES@";
    for (std::size_t at = library.find(placeholder); at != std::string::npos;
         at = library.find(placeholder, at)) {
        library.replace(at, placeholder.size(), folder.string());
    }
    return library;
}

// The netlist without its subcircuit calls of harmonode sources ("X... mains_source").
std::string without_source_calls(const std::string& netlist)
{
    std::istringstream lines(netlist);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const bool source_call = (line.rfind("XV1 ", 0) == 0 || line.rfind("XI1 ", 0) == 0);
        if (!source_call) kept += line + "\n";
    }
    return kept;
}

// The netlist with the control block that writes the two nets, before its .end.
std::string with_control(const std::string& netlist, const std::string& data_file)
{
    const std::size_t end = netlist.rfind(".end");
    return netlist.substr(0, end) + write_data_control(data_file, {"v(/mains)", "v(/load)"}) +
           netlist.substr(end);
}

TEST(KicadSchematicTest, NetlistOfTheKeptSchematicRunsInNgspiceAndMatchesSinSources)
{
    // Debian 12's KiCad 6 has no kicad-cli: there the test cannot run, whatever is installed.
    if (std::string(HX_KICAD_CLI).empty()) {
        GTEST_SKIP() << "SKIPPED: kicad-cli not found (install kicad, KiCad 9 on Debian 13): "
                        "the KiCad schematic is not netlisted";
    }
    TempDir folder;
    for (const char* table : {"mains.mdx", "inverter.mdx"}) {
        fs::copy_file(kSourceTree / "examples" / table, folder.path() / table);
    }
    fs::copy_file(kSourceTree / "symbols" / "kicad" / "examples" / "mains_load.kicad_sch",
                  folder.path() / "mains_load.kicad_sch");
    folder.write("harmonode-sources.lib", sources_library(folder.path()));
    const std::string command = "HOME=" + shell_quoted(folder.path().string()) + " " +
                                shell_quoted(HX_KICAD_CLI) +
                                " sch export netlist --format spice -o mains_load.cir "
                                "mains_load.kicad_sch </dev/null >kicad.output 2>&1";
    const int status = run_command_line_in(folder.path(), command);
    const std::string kicad_output = file_text((folder.path() / "kicad.output").string());
    ASSERT_EQ(status, 0) << kicad_output;
    const std::string netlist = file_text((folder.path() / "mains_load.cir").string());
    const std::string library_line =
        ".include \"" + (folder.path() / "harmonode-sources.lib").string() + "\"";
    ASSERT_NE(netlist.find(library_line), std::string::npos) << netlist;
    ASSERT_NE(netlist.find("XV1 /mains GND mains_source"), std::string::npos) << netlist;
    ASSERT_NE(netlist.find("XI1 /load GND inverter_source"), std::string::npos) << netlist;

    folder.write("run.cir", with_control(netlist, "run.txt"));
    const BatchResult harmonode_run = run_ngspice(folder, "run.cir");
    const VectorTable harmonode = read_data((folder.path() / "run.txt").string());

    // The SIN sources go after the title line.
    const std::string others = without_source_calls(netlist);
    const std::size_t title_end = others.find('\n') + 1;
    const std::string sources = sine_source_lines('V', "mains", "/mains", "GND",
                                                  text_mdx_rows(folder.path() / "mains.mdx")) +
                                sine_source_lines('I', "drive", "/load", "GND",
                                                  text_mdx_rows(folder.path() / "inverter.mdx"));
    TempDir sine_folder;
    sine_folder.write(
        "run.cir",
        with_control(others.substr(0, title_end) + sources + others.substr(title_end), "run.txt"));
    const BatchResult sine_run = run_ngspice(sine_folder, "run.cir", false, InitFile::kNone);
    const VectorTable sine = read_data((sine_folder.path() / "run.txt").string());

    SCOPED_TRACE(netlist + harmonode_run.output + sine_run.output);
    expect_same_waves(harmonode, sine, {"v(/mains)", "v(/load)"});
}

}  // namespace
