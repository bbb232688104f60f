// harmonode-sim run as a user runs it, with the built library: exit statuses, the CSV,
// the summary, the dump, save and restore, the trace, and the messages on stderr.
#include "host/HarmonodeModel.h"
#include "tests/sim/CsvCompare.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Two rows: a constant 1.5 and 10*sin(2*pi*50*t + 0.5).
const char kWave[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n";

// GoogleTest builds a new fixture for each test, so each has its own directory with a fresh
// wave.mdx and may overwrite or add files freely.
class SimProgram : public testing::Test {
protected:
    void SetUp() override { dir_.write("wave.mdx", kWave); }

    // harmonode-sim with the built library and the temporary directory as host directory.
    ProgramResult sim(std::vector<std::string> arguments, const std::string& cwd = "")
    {
        // The program and --lib go in front of the test's own arguments. Options may not be
        // repeated, so a test that needs another library calls run_program_of_test itself.
        arguments.insert(arguments.begin(), {sim_program(), "--lib", model_library()});
        return run_program_of_test(arguments, cwd);
    }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
    std::string dir() const { return dir_.path().string(); }

    TempDir dir_;
};

std::vector<std::vector<double>> csv_rows(const std::string& text)
{
    return parse_csv(text).rows;
}

// Checks the CSV of a voltage source on the default load of 1000 ohms, both its exact header and
// the relations between its columns.
TEST_F(SimProgram, WritesTheCsvToStdoutAndNothingElse)
{
    const ProgramResult r =
        sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", dir(), "--tstop", "1e-4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 looks at the start of the text alone, which makes it a prefix test.
    ASSERT_EQ(r.out.rfind("time,EMF,IS,V,I,dV,dI\n", 0), 0u);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    const auto rows = csv_rows(r.out);
    // 1e-4 / 1e-5 is 10 steps, and the starting point makes 11 rows.
    ASSERT_EQ(rows.size(), 11u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& row = rows[k];
        ASSERT_EQ(row.size(), 7u);
        // Exact equality holds because a time is the index times dt. Times summed step by step
        // would gather rounding errors and fail here.
        EXPECT_EQ(row[0], static_cast<double>(k) * 1e-5);
        EXPECT_EQ(row[1], row[2]);                 // EMF and IS
        EXPECT_EQ(row[3], row[1]);                 // a voltage source's V is its EMF
        EXPECT_DOUBLE_EQ(row[4], -row[3] / 1000);  // I = -V/R
        // The operating point's derivative is 0, later ones are backward differences.
        EXPECT_DOUBLE_EQ(row[5], k == 0 ? 0.0 : (row[3] - rows[k - 1][3]) / 1e-5);
    }
    // At t = 0 the constant row gives 1.5 and the sine row 10*sin(0.5), together about 6.294.
    EXPECT_EQ(rows[0][1], 1.5 + 10 * std::sin(0.5));
}

// The summary's range is named after what the source imposes: EMF for a voltage source,
// IS for a current source (TYPE is read without regard to case, as the library reads it).
TEST_F(SimProgram, SummaryNamesWhatTheSourceImposes)
{
    const std::pair<std::string, const char*> cases[] = {
        {kKindVoltage, "EMF"}, {kKindCurrent, "IS"}, {"i_src", "IS"}};
    // The three runs must print the same range, since the same table supplies the EMF in one case
    // and the current in the others. The 0.02 s cover one full period of the 50 Hz row, so the
    // extremes lie near 1.5 - 10 and 1.5 + 10. They miss them by about 1.2e-6 because no time
    // point falls exactly on a peak.
    for (const auto& [type, name] : cases) {
        const ProgramResult r =
            sim({"--ch", "wave.mdx", "--type", type, "--host-dir", dir(), "-o", path("out.csv")});
        ASSERT_EQ(r.status, 0) << type << ": " << r.err;
        EXPECT_EQ(r.out, "2001 rows written to " + path("out.csv") + "\ntime 0 to 0.02\n" + name +
                             " -8.49999881528421 to 11.49999881528421\n")
            << type;
    }
}

// Runs the same source with and without -o: the option must change where the CSV goes and not a
// byte of it.
TEST_F(SimProgram, WithOutputFileWritesTheSameCsvAndASummary)
{
    const std::vector<std::string> source = {"--ch",       "wave.mdx",   "--type",
                                             kKindVoltage, "--host-dir", dir()};
    auto with_file = source;
    with_file.insert(with_file.end(), {"-o", path("out.csv")});
    const ProgramResult to_file = sim(with_file);
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    // The summary's numbers are the CSV's, in the shortest form that reads back the same.
    EXPECT_EQ(to_file.out, "2001 rows written to " + path("out.csv") +
                               "\ntime 0 to 0.02\nEMF -8.49999881528421 to 11.49999881528421\n");
    // Ten steps of 0.01 must be reported as 0.1. A sum of ten rounded steps, or a fixed number of
    // 17 digits, could show a longer number instead.
    const ProgramResult tenth =
        sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", dir(), "--tstop", "0.1",
             "--dt", "0.01", "-o", path("tenth.csv")});
    ASSERT_EQ(tenth.status, 0) << tenth.err;
    EXPECT_NE(tenth.out.find("\ntime 0 to 0.1\n"), std::string::npos) << tenth.out;
    // A further run without -o writes the CSV to stdout, which must equal the file from the first
    // run.
    EXPECT_EQ(file_text(path("out.csv")), sim(source).out);
}

// With a current source the current is imposed and the voltage follows from the load. At t = 0 the
// 6.294 A through 500 ohms give a V of about -3147.
TEST_F(SimProgram, DrivesACurrentSourceIntoItsLoad)
{
    const ProgramResult r = sim({"--ch", "wave.mdx", "--type", kKindCurrent, "--host-dir", dir(),
                                 "--r", "500", "--tstop", "2e-5"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& row : csv_rows(r.out)) {
        EXPECT_EQ(row[4], row[1]);                // I is IS
        EXPECT_DOUBLE_EQ(row[3], -500 * row[1]);  // V = -IS*R
    }
}

// --dump stops after initialisation, so no time point has been accepted and both state values are
// still 0. The rows come from wave.mdx in the file's order.
TEST_F(SimProgram, DumpsTheInitialisedTable)
{
    const ProgramResult r =
        sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", dir(), "--dump"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "rows 2\naccepted 0\nvalue 0\n0 1.5 0\n50 10 0.5\n");
    EXPECT_EQ(r.err, "");
}

// Follows a record through its whole life: a run saves it, a dump shows what was restored, and a
// second run must repeat the first from it.
TEST_F(SimProgram, SavesTheRawRecordAndRestoresIt)
{
    const ProgramResult saved =
        sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", dir(), "--tstop", "0.005",
             "--save", path("state.bin"), "-o", path("a.csv")});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string record = file_text(path("state.bin"));
    // A 4-byte row count and two 8-byte doubles make 20 bytes; each of the two rows adds three
    // doubles, 24 bytes. The size is 68.
    EXPECT_EQ(record.size(), 20u + 24u * 2u);
    // 1.5 + 10*sin(2*pi*50*0.005 + 0.5) is the value of the last accepted point.
    const auto rows = csv_rows(file_text(path("a.csv")));
    std::ostringstream last;
    // 17 significant digits identify any double and are the form the dump prints, so the texts
    // below can be compared directly.
    last.precision(17);
    // Column 1 is the EMF. At the last point, t = 0.005, the sine's argument is pi/2 + 0.5, so the
    // value is about 1.5 + 8.776 = 10.276.
    last << rows.back()[1];

    const ProgramResult restored = sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir",
                                        dir(), "--restore", path("state.bin"), "--dump"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    // Both state fields must hold the last point's value, in contrast to the zeros of a dump
    // without --restore.
    EXPECT_EQ(restored.out, "rows 2\naccepted " + last.str() + "\nvalue " + last.str() +
                                "\n0 1.5 0\n50 10 0.5\n");

    // A restored instance runs from the archived table, whatever its file now holds.
    dir_.write("wave.mdx", "TYP:=A\nDIM:=3\nLEN:=1\nEND:=\n0;7;0;\n");
    const ProgramResult rerun = sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir",
                                     dir(), "--restore", path("state.bin"), "--tstop", "0.005"});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    // Equal from the first row on, which also shows that the restored state does not shift the
    // start of the run.
    EXPECT_EQ(rerun.out, file_text(path("a.csv")));
}

// A current source with no resistor and the default capacitance of 0 has no path for its current,
// so the run fails at its first point. The trace must still be complete up to the close.
TEST_F(SimProgram, TracesEveryHostOperationAlsoWhenTheRunStops)
{
    const ProgramResult r = sim({"--ch", "wave.mdx", "--type", kKindCurrent, "--host-dir", dir(),
                                 "--r", "inf", "--trace", path("t.txt")});
    EXPECT_EQ(r.status, 1);
    const std::string trace = file_text(path("t.txt"));
    // The prefix fixes the order of the opening calls: the declaration, then the preparation
    // callback, which asks for the analysis type before the initialisation callback is set. A new
    // or moved host call in this phase shows up here.
    EXPECT_EQ(trace.rfind("SetDefName \"Harmonode\"\nSetModelType 1\nSetSimPref 10\nGetDefName\n"
                          "SetUMODPrepFct Prepare_Harmonode\nGetAnalysisType\n"
                          "SetUMODInitFct Initialize_Harmonode\n",
                          0),
              0u)
        << trace;
    // The line breaks on both sides make this match a whole line and not a part of a longer one.
    EXPECT_NE(trace.find("\ngetPATH 1 ptr 260\n"), std::string::npos);
    // The one time step before the singular operating point, then the close.
    EXPECT_NE(trace.find("SetRealRSEntry 2 -6.29425538604203"), std::string::npos);
    const std::string close = "GetUserData ptr\n";
    // The end of the trace must be the user data fetched by the closing call. Without a close
    // after the failure, the last line would be another one.
    EXPECT_EQ(trace.substr(trace.size() - close.size()), close);
}

// Starts away from zero to show that the first point gets its special treatment for being first
// and not for lying at t = 0.
TEST_F(SimProgram, SolvesEachTimePointInTwoIterationsFromTstart)
{
    const ProgramResult r =
        sim({"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", dir(), "--tstart", "0.01",
             "--tstop", "0.0101", "--trace", path("t.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = csv_rows(r.out);
    // 0.0101 - 0.01 is ten steps of 1e-5, so 11 points again, although neither the difference nor
    // the step is exact in binary.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.front()[0], 0.01);
    EXPECT_EQ(rows.front()[5], 0.0) << "t_0 is an operating point, whatever tstart is";
    // The expected time is written as start plus index times step, the same order of arithmetic
    // the program must use to match to the last bit.
    EXPECT_EQ(rows.back()[0], 0.01 + 10 * 1e-5);
    // A linear circuit settles on the second iteration: two time steps per point.
    const std::string trace = file_text(path("t.txt"));
    std::size_t steps = 0;
    // This call appears once per time step in the trace, so counting its lines counts the steps;
    // 11 points give 22. The search resumes one character on and not after the match, because two
    // neighbouring lines share the line break between them.
    for (auto at = trace.find("\ngetISIM_BASE\n"); at != std::string::npos;
         at = trace.find("\ngetISIM_BASE\n", at + 1)) {
        ++steps;
    }
    EXPECT_EQ(steps, 2 * rows.size());
}

// One failing command line with the status and the exact stderr it must produce. The directory is
// known only when the test runs, hence the marker in the texts.
struct FailureCase {
    std::string name;
    std::vector<std::string> arguments;  // {dir} stands for the temporary directory
    int status;
    std::string err;  // {dir} likewise
};

// Replaces each marker, 5 characters long, and searches again from the front. The directory's own
// path must therefore not contain the marker, or the loop would not end.
std::string with_dir(std::string text, const std::string& dir)
{
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
        text.replace(at, 5, dir);
    }
    return text;
}

// The library's own message, which the program passes on without its "harmonode-sim:" prefix.
const char kInvalidCall[] = "Fourier: Invalid UDC call. Required: MDX-file-path[, V_Src|I_Src].\n";
const char kInitialisationFailed[] =
    "harmonode-sim: the initialisation callback Initialize_Harmonode returned 0\n";

TEST_F(SimProgram, EndsWithTheRightStatusAndOneLine)
{
    dir_.write("cut.bin", std::string("\x02\0\0\0\0\0\0\0", 8));
    dir_.write("long.bin", std::string(20, '\0') + "x");
    const FailureCase cases[] = {
        {"usage",
         {"--bogus"},
         2,
         "harmonode-sim: unknown option --bogus (see harmonode-sim --help)\n"},
        {"bad number",
         {"--r", "1kohm"},
         2,
         "harmonode-sim: --r needs a number, plain or with one of SPICE's scale factors f p n u "
         "m k meg g t, not \"1kohm\" (see harmonode-sim --help)\n"},
        {"unreadable restore",
         {"--restore", "{dir}/none.bin"},
         2,
         "harmonode-sim: {dir}/none.bin: can not be read: No such file or directory\n"},
        {"unwritable csv",
         {"-o", "{dir}/no/out.csv"},
         2,
         "harmonode-sim: {dir}/no/out.csv: can not be written: No such file or directory\n"},
        {"unwritable trace",
         {"--trace", "{dir}/no/t"},
         2,
         "harmonode-sim: {dir}/no/t: can not be written: No such file or directory\n"},
        // The library's message, the program's hint after it, then the failure.
        {"no CH",
         {"--type", kKindVoltage},
         1,
         std::string(kInvalidCall) +
             "harmonode-sim: hint: CH is missing: give the MDX file's name\n" +
             kInitialisationFailed},
        {"empty CH",
         {"--ch", "", "--type", kKindVoltage},
         1,
         std::string(kInvalidCall) +
             "harmonode-sim: hint: CH is empty: give the MDX file's name\n" +
             kInitialisationFailed},
        {"no TYPE",
         {"--ch", "wave.mdx", "--host-dir", "{dir}"},
         1,
         std::string(kInvalidCall) + "harmonode-sim: hint: TYPE is missing: give V_Src or I_Src\n" +
             kInitialisationFailed},
        {"missing file",
         {"--ch", "gone.mdx", "--type", kKindVoltage, "--host-dir", "{dir}"},
         1,
         "Fourier: The file {dir}/gone.mdx can not be opend.\n" +
             std::string(kInitialisationFailed)},
        // One line whatever the file name holds.
        {"line break in CH",
         {"--ch", "a\nb.mdx", "--type", kKindVoltage, "--host-dir", "{dir}"},
         1,
         "Fourier: The file {dir}/a\\nb.mdx can not be opend.\n" +
             std::string(kInitialisationFailed)},
        {"refused memory",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--refuse-memory"},
         1,
         kInitialisationFailed},
        {"other analysis",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--analysis", "3"},
         1,
         "harmonode-sim: the library installed no initialisation callback on the instance\n"},
        {"other model",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--def-name", "harmonode"},
         1,
         "harmonode-sim: the library installed no declaration callback on the instance\n"},
        {"open current source",
         {"--ch", "wave.mdx", "--type", kKindCurrent, "--host-dir", "{dir}", "--r", "inf"},
         1,
         "harmonode-sim: the equations are singular at the operating point (t = 0, where the "
         "capacitor is "
         "open): the load --r inf --c 0 leaves the source's voltage or current undetermined\n"},
        {"current source on a capacitor only",
         {"--ch", "wave.mdx", "--type", kKindCurrent, "--host-dir", "{dir}", "--r", "inf", "--c",
          "1e-6"},
         1,
         "harmonode-sim: the equations are singular at the operating point (t = 0, where the "
         "capacitor is "
         "open): the load --r inf --c 1e-06 leaves the source's voltage or current undetermined\n"},
        {"shorted voltage source",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", "{dir}", "--r", "0"},
         1,
         "harmonode-sim: the equations are singular at the operating point (t = 0, where the "
         "capacitor is "
         "open): the load --r 0 --c 0 leaves the source's voltage or current undetermined\n"},
        {"truncated restore",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", "{dir}", "--restore",
          "{dir}/cut.bin"},
         1,
         "harmonode-sim: the restore callback Serialize_Harmonode passed out an error: archive "
         "ends before "
         "the record is complete\n"},
        {"bytes after the record",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--host-dir", "{dir}", "--restore",
          "{dir}/long.bin", "--dump"},
         1,
         "harmonode-sim: {dir}/long.bin: 1 bytes follow the archive record the library read\n"},
    };
    for (const FailureCase& c : cases) {
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(with_dir(argument, dir()));
        const ProgramResult r = sim(arguments);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, with_dir(c.err, dir())) << c.name;
        if (c.status == 2) {
            EXPECT_EQ(r.out, "") << c.name;
        }
    }
}

// wave.mdx exists in the temporary directory alone, so whether a run succeeds tells which
// directory the name was resolved against. A --tstop of 0 keeps each run to a single time point.
TEST_F(SimProgram, AnswersGetPathWithTheHostDirectoryOrNothing)
{
    const std::vector<std::string> source = {"--ch",       "wave.mdx", "--type",
                                             kKindVoltage, "--tstop",  "0"};
    auto elsewhere = source;
    elsewhere.insert(elsewhere.end(), {"--host-dir", "/nonexistent-dir"});
    // The current directory does hold the file, yet the run must fail: a given host directory
    // replaces the current one and is not merely tried first.
    EXPECT_EQ(sim(elsewhere, dir()).status, 1);
    EXPECT_EQ(sim(source, dir()).status, 0) << "the current directory is the default";
    auto none = source;
    none.push_back("--no-host-dir");
    // Without a host directory the library keeps the bare name, which the system resolves against
    // the current directory, so the file is found.
    const ProgramResult relative = sim(none, dir());
    EXPECT_EQ(relative.status, 0) << relative.err << " a relative name stays relative";
}

TEST_F(SimProgram, RefusesALibraryItCannotLoad)
{
    // The first file does not exist; the second does but is text and no shared library. Both must
    // be refused at loading, with status 2.
    for (const std::string& library : {path("none.so"), path("wave.mdx")}) {
        const ProgramResult r = run_program_of_test({sim_program(), "--lib", library});
        EXPECT_EQ(r.status, 2) << library;
        EXPECT_EQ(r.err.rfind("harmonode-sim: the library can not be loaded: ", 0), 0u) << r.err;
        // The first line break is also the last character: the loader's reason, whatever its
        // wording, must stay on one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// --lib names a file: a bare name is the file in the current folder, not whatever the
// system's library search finds under that name.
TEST_F(SimProgram, ABareLibraryNameIsAFileInTheCurrentFolder)
{
    // Both runs below use these same arguments. The MDX file has an absolute path so that changing
    // the current directory affects the library's lookup alone.
    const std::vector<std::string> run = {sim_program(), "--lib",          "libharmonode.so",
                                          "--ch",        path("wave.mdx"), "--type",
                                          kKindVoltage,  "--tstop",        "0"};
    fs::create_directory(path("empty"));
    // LD_LIBRARY_PATH points to the folder that holds the real library, so a search by bare name
    // would find it. The run must fail nevertheless, and the "./" in the message shows that the
    // name was turned into a path.
    const ProgramResult elsewhere = run_program_of_test(
        run, path("empty"),
        {"LD_LIBRARY_PATH=" + fs::path(model_library()).parent_path().string()});
    EXPECT_EQ(elsewhere.status, 2) << elsewhere.err;
    EXPECT_EQ(
        elsewhere.err.rfind("harmonode-sim: the library can not be loaded: ./libharmonode.so", 0),
        0u)
        << elsewhere.err;

    // With a copy in the current folder the same command must succeed, which shows that the
    // failure above was due to the place and not to the name.
    fs::copy_file(model_library(), path("libharmonode.so"));
    const ProgramResult here = run_program_of_test(run, dir());
    EXPECT_EQ(here.status, 0) << here.err;
}

// Given no library and no model parameters, --help must still succeed, and it writes to stdout
// because it is the requested result and no error.
TEST_F(SimProgram, HelpDescribesTheProgram)
{
    const ProgramResult r = run_program_of_test({sim_program(), "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: harmonode-sim [OPTION]...\n", 0), 0u);
    EXPECT_EQ(r.err, "");
}

// A stand-in library whose instance misbehaves as its "CH" says (FakeModel.cpp).
TEST(SimProgramWithFailingLibrary, EndsTheRunCleanlyWithOneLine)
{
    // The first word is passed as --ch and selects the misbehaviour; the second is the whole of
    // stderr. In "wrong-row" the row is 3, the first one past the three variables, which are
    // counted from 0.
    const std::pair<std::string, std::string> cases[] = {
        {"throw-step",
         "harmonode-sim: the time-step callback passed out an error: the fake model fails on "
         "purpose\n"},
        {"refuse-step", "harmonode-sim: the time-step callback returned 0\n"},
        {"no-output", "harmonode-sim: the library set no value of the output \"dI\" at t = 0\n"},
        {"undeclared",
         "harmonode-sim: the library set a value at the matrix position (0, 0), which it did not "
         "declare\n"},
        {"nan-source", "harmonode-sim: the library wrote the right side -nan in row 2 at t = 0\n"},
        {"wrong-row",
         "harmonode-sim: the library wrote a right side in row 3, outside the instance's three "
         "variables\n"},
    };
    for (const auto& [behaviour, message] : cases) {
        TempDir dir;
        const std::string trace = (dir.path() / "t.txt").string();
        const ProgramResult r = run_program_of_test(
            {sim_program(), "--lib", fake_library(), "--ch", behaviour, "--trace", trace});
        EXPECT_EQ(r.status, 1) << behaviour;
        EXPECT_EQ(r.err, message) << behaviour;
        // The trace must contain a matrix declaration in each case. It shows that the run got past
        // the declaration before failing, and that the trace is kept when the run fails.
        EXPECT_NE(file_text(trace).find("\nSetSymbolicGSEntry 0 2\n"), std::string::npos)
            << behaviour;
    }
}

}  // namespace
