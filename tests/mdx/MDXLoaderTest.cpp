// LoadMDXFile end to end on real files through the recording host: name resolution,
// header keys and their tests, both layouts, every failure with exactly one message and
// none on success, the table attached as soon as it exists, every file released.
#include "hosts/recording/RecordingHost.h"
#include "platform/Allocation.h"
#include "plugin/MDXLoading.h"
#include "tests/mdx/MDXTestFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FaultPlan.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using recording::RecordingInstance;
using recording::Trace;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A load as the initialisation makes it: the name in a 260-character buffer, an empty
// place for the table, the recording host as the instance.
struct Load {
    // Must stand before the instance, which is built with a reference to it; members are
    // initialised in the order of their declaration.
    Trace trace;
    RecordingInstance instance{trace};
    char file_name[260] = {};
    CMDXData* table = nullptr;
    // Neither of the loader's answers, 1 and 0, so a load that was never run cannot pass for
    // either.
    std::int32_t result = -1;

    // std::string::copy writes no terminator. The zeroed buffer supplies it, as at most 259
    // characters are copied; a longer name is cut.
    explicit Load(const std::string& name) { name.copy(file_name, sizeof file_name - 1); }
    // The load owns whatever table was attached, also after a failure, since the loader leaves the
    // table in place when only the data could not be read.
    ~Load() { delete table; }
    // A copy would delete the same table a second time.
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // Passes the address of the pointer, so that a table attached before a later failure can be
    // seen by the test.
    void run() { result = LoadMDXFile(&instance, file_name, &table); }
    int host_questions() const
    {
        int questions = 0;
        for (const std::string& line : trace.lines()) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test.
            if (line.rfind("getPATH 1 ", 0) == 0) ++questions;
        }
        return questions;
    }
};

// Under the POSIX rules names keep their case; the Windows rules lower-case them.
#ifdef _WIN32
const std::string kPairHeader = "set.mdk";
const std::string kPairData = "set.mda";
#else
// The pair cases ask for "{dir}SET.MDK" or "{dir}SET.MDA". Where names keep their case, the files
// must be written in capitals too, or a case-sensitive file system would not find them.
const std::string kPairHeader = "SET.MDK";
const std::string kPairData = "SET.MDA";
#endif

// The fault cases below count bytes in this text: 14 is the end of the DIM line and 43 the end of
// the first data line. Changing the text means working out those offsets again.
const std::string kWave = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n";
const std::vector<Row> kWaveRows = {{0, 1.5, 0}, {50, 10, 0.5}};
// The header has no END line, as the values start at byte 0 of the data file. They are three
// 8-byte numbers, so a read that fails at byte 8 leaves exactly one of them.
const Files kPairFiles = {{kPairHeader, "TYP:=8\nDIM:=3\nLEN:=1\n"},
                          {kPairData, doubles({1, 2, 3})}};
// Messages are compared letter for letter, so the spelling is part of what is expected.
const std::string kOpend = "Fourier: The file {dir}wave.mdx can not be opend.";
// The cases append the row number and a full stop. Rows count from 0, so "2." means the third data
// line.
const std::string kLine = "Fourier: The file {dir}wave.mdx is invalid in the data line ";

// Tells whether a table hangs on the load afterwards, which is separate from success: a failure in
// the data leaves it attached, one in the header does not.
enum class Table { none, attached };

// One load and what it must leave. A case names the files it writes (or the text of the
// single file wave.mdx) and states only what differs from a load of "{dir}wave.mdx"
// without a host directory that succeeds, keeps the name and attaches a table of no rows.
struct LoaderCase {
    LoaderCase(const char* case_name, Files case_files)
        : name(case_name), files(std::move(case_files))
    {
    }
    // Shorthand for the usual case of a single file, which gets the name that the default of given
    // asks for.
    LoaderCase(const char* case_name, std::string wave_text)
        : LoaderCase(case_name, Files{{"wave.mdx", std::move(wave_text)}})
    {
    }

    // The name handed to the loader; "{dir}": the temporary directory as written.
    LoaderCase given_as(std::string value) &&
    {
        given = std::move(value);
        // These setters work on a temporary and hand it on by value, so a chain never ends in a
        // reference to a dead object. Without std::move, *this would be copied with its files and
        // rows.
        return std::move(*this);
    }
    // The host's directory; "{dir}": the temporary directory.
    LoaderCase with_host(std::string value) &&
    {
        host = std::move(value);
        return std::move(*this);
    }
    // The one message of a failure; "{dir}" as resolved.
    LoaderCase reporting(std::string value) &&
    {
        message = std::move(value);
        return std::move(*this);
    }
    // The buffer afterwards when it differs from the name given; "{dir}" as resolved,
    // "{host}" the host's directory.
    LoaderCase leaving_name(std::string value) &&
    {
        name_after = std::move(value);
        return std::move(*this);
    }
    // For failures that come before the table exists. The rows of such a case are not looked at.
    LoaderCase with_no_table() &&
    {
        table = Table::none;
        return std::move(*this);
    }
    // The rows of the attached table.
    LoaderCase with_rows(std::vector<Row> value) &&
    {
        rows = std::move(value);
        return std::move(*this);
    }
    // A file operation made to fail.
    LoaderCase under_fault(FaultPlan value) &&
    {
        fault = value;
        return std::move(*this);
    }

    const char* name;
    Files files;  // written into the temporary directory
    std::string given = "{dir}wave.mdx";
    std::optional<std::string> host;
    // Empty means success: the test then expects the result 1 and no message at all, otherwise the
    // result 0 and exactly this message.
    std::string message;
    // Without a value the buffer must still hold the given name. Pairs need one, since the loader
    // moves on from the header's name to that of the data file in the same buffer.
    std::optional<std::string> name_after;
    Table table = Table::attached;
    // Left empty, it demands an attached table without rows, not that the rows go unchecked.
    std::vector<Row> rows;
    std::optional<FaultPlan> fault;
};
HX_PRINTS_AS_NAME(LoaderCase)

class MDXLoaderTest : public ::testing::TestWithParam<LoaderCase> {};

// Writes the files, runs one load, with a fault if the case plans one, and then checks in turn the
// result, the messages, the name buffer, the table and the release of the files.
TEST_P(MDXLoaderTest, LoadsOrReportsOnce)
{
    const LoaderCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> paths;
    // The paths are kept for the last check, which tries each written file as a writer.
    for (const auto& [file, bytes] : c.files) paths.push_back(dir.write(file, bytes));

    // The host answers with its directory as it holds it; the name gets it in front.
    const std::string host_prefix = directory_prefix(dir);
    // Fills in an expected text. "{dir}" becomes the directory as the resolved name shows it,
    // while "{host}" keeps the host's own spelling, because resolving a name does not change the
    // case of the host's part.
    const auto expected = [&](const std::string& pattern) {
        std::string text = in_directory(pattern, resolved_prefix(dir));
        for (std::size_t at = text.find("{host}"); at != std::string::npos;
             at = text.find("{host}"))
            text.replace(at, 6, host_prefix);
        return text;
    };
    // The name goes in with the directory as written; only the expected texts use the resolved
    // form.
    Load load(in_directory(c.given, directory_prefix(dir)));
    // The bare path, without a separator at its end: resolving the name always puts one behind the
    // host's directory, and a second would show in the result.
    if (c.host) load.instance.host_path = in_directory(*c.host, dir.path().string());
    if (c.fault) {
        // The plan lives only for this block, so the file checks further down run without faults.
        const ScopedFaultPlan plan(*c.fault);
        load.run();
        // Makes sure that the planned fault really struck, and once. A load that never reached the
        // operation would otherwise be tested as an undisturbed one.
        EXPECT_EQ(plan.faults(), 1);
    } else {
        load.run();
    }

    EXPECT_EQ(load.result, c.message.empty() ? 1 : 0);
    if (c.message.empty()) {
        EXPECT_TRUE(load.instance.messages.empty());
    } else {
        // Comparing the whole list also catches a second message, such as a general one sent after
        // the particular one.
        EXPECT_EQ(load.instance.messages, std::vector<std::string>{expected(c.message)});
    }
    EXPECT_EQ(std::string(load.file_name), expected(c.name_after.value_or(c.given)));
    if (c.table == Table::none) {
        EXPECT_EQ(load.table, nullptr);
    } else {
        // Stops here on a null pointer, since the next line dereferences it.
        ASSERT_NE(load.table, nullptr);
        expect_rows(*load.table, c.rows);
    }
    // Holds after failures as well: whichever way the load ended, a writer must be able to take
    // each file again.
    for (const std::string& path : paths) EXPECT_TRUE(writer_can_take(path)) << path;
}

// Without an END line the data start at byte 0, so the header is read again as rows: "LEN:=2;3;4;"
// sets two rows and is also row 0, where "LEN:=2" counts as 0. With "LEN:=1" alone on its line,
// row 0 lacks values and is refused. In binary data the channel count is the stride: with four
// channels the first three values are taken and the 9 is passed over. With three billion channels
// row 1 lies far behind the end of the file and stays zero.
INSTANTIATE_TEST_SUITE_P(
    Loader, MDXLoaderTest,
    ::testing::Values(
        LoaderCase("TextSingleFile", kWave).with_host("/elsewhere").with_rows(kWaveRows),
        LoaderCase("BinaryOffsetCountsCarriageReturns",
                   "TYP:=8\r\nDIM:=3\r\nLEN:=1\r\nEND:=\r\n" + doubles({1, 2, 3}))
            .with_rows({{1, 2, 3}}),
        LoaderCase("FourByteValuesAsO",
                   {{"wave.mdx",
                     "typ:=o\ndim:=4\nlen:=2\nend:=\n" + floats({0.5f, 2, 0.25f, 9, 50, 1, 3, 9})}})
            .with_rows({{0.5, 2, 0.25}, {50, 1, 3}}),
        LoaderCase("EightByteValuesAsN", "TYP:=N\nDIM:=3\nLEN:=1\nEND:=\n" + doubles({60, 2, 1}))
            .with_rows({{60, 2, 1}}),
        LoaderCase("ShortBinaryDataReadAsZero",
                   "TYP:=8\nDIM:=3\nLEN:=1000000\nEND:=\n" + doubles({1, 2}))
            .with_rows([] {
                // Of the three million values that the header promises, only two are in the file.
                // Row 0 gets 1 and 2, and everything after them must be zero.
                std::vector<Row> rows(1000000, Row{0, 0, 0});
                rows[0] = {1, 2, 0};
                return rows;
            }()),
        LoaderCase("ThreeBillionChannelsOnATinyFile",
                   "TYP:=4\nDIM:=3000000000\nLEN:=2\nEND:=\n" + floats({1, 2, 3}))
            .with_rows({{1, 2, 3}, {0, 0, 0}}),
        LoaderCase("BinaryWithoutChannelCountReadsNoValue",
                   "TYP:=8\nLEN:=1\nEND:=\n" + doubles({1, 2, 3}))
            .with_rows({{0, 0, 0}}),
        LoaderCase("TextWithoutChannelCount", "LEN:=1\nEND:=\n1;2;3;\n").with_rows({{1, 2, 3}}),
        LoaderCase("WithoutEndDataStartAtByteZero", "LEN:=2;3;4;\n5;6;7;\n")
            .with_rows({{0, 3, 4}, {5, 6, 7}}),
        LoaderCase("WithoutEndFirstHeaderLineIsRowZero", "LEN:=1\n1;2;3;\n")
            .reporting(kLine + "0.")
            .with_rows({{0, 0, 0}}),
        LoaderCase("WithoutLenNoRowsAndSuccess", "TYP:=A\nEND:=\n1;2;3;\n"),
        LoaderCase("LenAndDimOnOneLineSetsChannelsOnly", "LEN:=1 DIM:=3\nEND:=\n1;2;3;\n"),
        LoaderCase("KeyInTheMiddleOfALine", "two rows: len:= 2 rows\nEND:= here\n1;2;3;\n4;5;6;\n")
            .with_rows({{1, 2, 3}, {4, 5, 6}}),
        LoaderCase("SecondLenCounts", "LEN:=5\nLEN:=1\nEND:=\n1;2;3;\n").with_rows({{1, 2, 3}}),
        LoaderCase("EveryLenIsTested", "LEN:=0\nLEN:=1\nEND:=\n1;2;3;\n")
            .reporting("Fourier: The file {dir}wave.mdx contains no data.")
            .with_no_table(),
        LoaderCase("LenOfLetters", "LEN:=many\n")
            .reporting("Fourier: The file {dir}wave.mdx contains no data.")
            .with_no_table(),
        LoaderCase("NegativeLen", "LEN:=-1\n")
            .reporting("Fourier: The file {dir}wave.mdx contains no data.")
            .with_no_table(),
        LoaderCase("LenBeyond32Bits", "LEN:=4294967296\n")
            .reporting("Fourier: The file {dir}wave.mdx contains no data.")
            .with_no_table(),
        LoaderCase("TwoChannelsEvenForText", "DIM:=2\nLEN:=1\nEND:=\n1;2;3;\n")
            .reporting("Fourier: The file {dir}wave.mdx contains too less channels.")
            .with_no_table(),
        LoaderCase("NegativeChannels", "DIM:=-3\n")
            .reporting("Fourier: The file {dir}wave.mdx contains too less channels.")
            .with_no_table(),
        LoaderCase("UnknownType", "TYP:=x\n")
            .reporting("Fourier: The file {dir}wave.mdx Has the invalid type X.")
            .with_no_table(),
        LoaderCase("BlankBeforeType", "TYP:= A\n")
            .reporting("Fourier: The file {dir}wave.mdx Has the invalid type  .")
            .with_no_table(),
        LoaderCase("TypeAtEndOfLine", "TYP:=\r\n")
            .reporting("Fourier: The file {dir}wave.mdx Has the invalid type ")
            .with_no_table(),
        LoaderCase("SeparatorAtEndOfLineIsZero", "LEN:=1\nSEP:=\nEND:=\n1;2;3;\n")
            .reporting(kLine + "0.")
            .with_rows({{0, 0, 0}}),
        LoaderCase("LetterSeparatorInCapitals", "LEN:=2\nSEP:=x\nEND:=\n1X2X3X\n1x2x3x\n")
            .reporting(kLine + "1.")
            .with_rows({{1, 2, 3}, {0, 0, 0}}),
        LoaderCase("FewerLinesThanRows", "LEN:=3\nEND:=\n1;2;3;\n4;5;6;")
            .reporting(kLine + "2.")
            .with_rows({{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}),
        LoaderCase("MissingFile", Files{}).reporting(kOpend).with_no_table(),
        LoaderCase("LongerExtensionIsSingleFile", {{"wave.mdkx", kWave}})
            .given_as("{dir}wave.mdkx")
            .with_rows(kWaveRows),
        LoaderCase("NoExtensionIsSingleFile", {{"wave", kWave}})
            .given_as("{dir}wave")
            .with_rows(kWaveRows),
        LoaderCase("PairByHeaderName",
                   {{kPairHeader, "TYP:=8\nDIM:=3\nLEN:=1\n"}, {kPairData, doubles({7, 8, 9})}})
            .given_as("{dir}SET.MDK")
            .leaving_name("{dir}" + kPairData)
            .with_rows({{7, 8, 9}}),
        LoaderCase("PairByDataName",
                   {{kPairHeader, "TYP:=8\nDIM:=3\nLEN:=1\n"}, {kPairData, doubles({7, 8, 9})}})
            .given_as("{dir}SET.MDA")
            .leaving_name("{dir}" + kPairData)
            .with_rows({{7, 8, 9}}),
        LoaderCase("PairEndLineDoesNotMoveTheData",
                   {{kPairHeader, "LEN:=1\nEND:=\n9;9;9;\n"}, {kPairData, "1;2;3;\n"}})
            .given_as("{dir}SET.MDK")
            .leaving_name("{dir}" + kPairData)
            .with_rows({{1, 2, 3}}),
        LoaderCase("PairWithoutDataFile", {{kPairHeader, "LEN:=1\n"}})
            .given_as("{dir}SET.MDK")
            .reporting("Fourier: The file {dir}" + kPairData + " can not be opend.")
            .leaving_name("{dir}" + kPairData)
            .with_rows({{0, 0, 0}}),
        LoaderCase("PairWithoutHeaderFile", {{kPairData, "1;2;3;\n"}})
            .given_as("{dir}SET.MDA")
            .reporting("Fourier: The file {dir}" + kPairHeader + " can not be opend.")
            .leaving_name("{dir}" + kPairHeader)
            .with_no_table(),
        LoaderCase("BareNameGetsHostDirectory", kWave)
            .given_as("wave.mdx")
            .with_host("{dir}")
            .leaving_name("{host}wave.mdx")
            .with_rows(kWaveRows),
        LoaderCase("BareNameWithoutHostDirectoryStaysRelative", kWave)
            .given_as("no-such-wave.mdx")
            .reporting("Fourier: The file no-such-wave.mdx can not be opend.")
            .with_no_table(),
        LoaderCase("HostDirectoryWithoutRoomForSeparator", Files{})
            .given_as("wave.mdx")
            .with_host(std::string(259, 'h'))
            .reporting("Fourier: The file wave.mdx can not be opend.")
            .with_no_table()),
    CaseName());

TEST(Loader, AsksTheHostOnlyForANameWithoutDirectory)
{
    TempDir dir;
    dir.write("wave.mdx", kWave);
    Load bare("wave.mdx");
    // The file exists only in this directory, so the bare name can be loaded only with the host's
    // answer.
    bare.instance.host_path = dir.path().string();
    bare.run();
    EXPECT_EQ(bare.result, 1);
    EXPECT_EQ(bare.host_questions(), 1);
    const std::vector<std::string>& lines = bare.trace.lines();
    ASSERT_FALSE(lines.empty());
    // The question must be the first thing traced, and its last part is the size of the buffer
    // offered to the host: 260, the full length of the name buffer.
    EXPECT_EQ(lines.front().substr(lines.front().size() - 4), " 260") << lines.front();

    // The same file by its full name: the loader has no reason to ask, and so the trace must stay
    // empty.
    Load full(directory_prefix(dir) + "wave.mdx");
    full.run();
    EXPECT_EQ(full.result, 1);
    EXPECT_EQ(full.host_questions(), 0);
    EXPECT_TRUE(full.trace.lines().empty()) << "success sends nothing";
}

#ifdef _WIN32
TEST(Loader, WindowsRulesLowerCaseTheWholeName)
{
    TempDir dir;
    dir.write("wave.mdx", kWave);
    std::string given = directory_prefix(dir) + "WAVE.MDX";
    // Puts the directory in capitals as well, so the test covers the whole path and not just the
    // file name. The cast to unsigned char is needed because std::toupper is undefined for
    // negative values other than EOF.
    for (char& c : given) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Load load(given);
    load.run();
    EXPECT_EQ(load.result, 1);
    EXPECT_EQ(std::string(load.file_name), resolved_prefix(dir) + "wave.mdx");
}
#else
TEST(Loader, PosixRulesKeepTheCaseOfTheName)
{
    TempDir dir;
    // Both file and name are in mixed case; a loader that changed the case would miss the file on
    // a case-sensitive file system.
    dir.write("Wave.MDX", kWave);
    Load load(directory_prefix(dir) + "Wave.MDX");
    load.run();
    EXPECT_EQ(load.result, 1);
    EXPECT_EQ(std::string(load.file_name), directory_prefix(dir) + "Wave.MDX");
}
#endif

TEST(Loader, NameFillingItsWholeBufferIsShownCut)
{
    Load load("");
    // Overwrites the terminator too, which the constructor cannot do: all 260 bytes are letters
    // and the name has no end.
    std::memset(load.file_name, 'a', sizeof load.file_name);
    load.run();
    EXPECT_EQ(load.result, 0);
    // The message shows 259 of the 260 letters, the most that fit in a buffer of that size with a
    // terminator. The name itself is not compared, as it cannot be read as a string.
    EXPECT_EQ(load.instance.messages,
              std::vector<std::string>{"Fourier: The file " + std::string(259, 'a') +
                                       " can not be opend."});
    EXPECT_EQ(load.table, nullptr);
}

// kWave: the header ends at byte 34, the data lines at 43 and 54.
const std::string kWaveAccess = "Fourier: Error when the file {dir}wave.mdx is accessed.";

// The first open, read or close concerns the header, the second the data, even when both are in
// one file; the last number is the byte at which reading fails. Up to the closing of the header a
// failure leaves no table. From the second opening on the table exists with its full row count,
// and rows not reached are zero: failing at byte 43 keeps row 0, {0, 1.5, 0}, and leaves row 1
// empty.
INSTANTIATE_TEST_SUITE_P(
    Faults, MDXLoaderTest,
    ::testing::Values(
        LoaderCase("HeaderReadFailsHalfWay", {{"wave.mdx", kWave}})
            .reporting(kWaveAccess)
            .with_no_table()
            .under_fault(FaultPlan{FILE_OPERATION_READ, 1, 14}),
        LoaderCase("HeaderCloseFails", kWave)
            .reporting(kWaveAccess)
            .with_no_table()
            .under_fault(FaultPlan{FILE_OPERATION_CLOSE, 1}),
        LoaderCase("DataFileCannotBeOpened", kWave)
            .reporting(kOpend)
            .with_rows({{0, 0, 0}, {0, 0, 0}})
            .under_fault(FaultPlan{FILE_OPERATION_OPEN, 2}),
        LoaderCase("DataReadFailsHalfWay", kWave)
            .reporting(kWaveAccess)
            .with_rows({{0, 1.5, 0}, {0, 0, 0}})
            .under_fault(FaultPlan{FILE_OPERATION_READ, 2, 43}),
        LoaderCase("DataCloseFails", kWave)
            .reporting(kWaveAccess)
            .with_rows(kWaveRows)
            .under_fault(FaultPlan{FILE_OPERATION_CLOSE, 2}),
        LoaderCase("PairHeaderReadFails", kPairFiles)
            .given_as("{dir}SET.MDK")
            .reporting("Fourier: Error when the file {dir}" + kPairHeader + " is accessed.")
            .leaving_name("{dir}" + kPairHeader)
            .with_no_table()
            .under_fault(FaultPlan{FILE_OPERATION_READ, 1, 7}),
        LoaderCase("PairDataReadFailsHalfWay", kPairFiles)
            .given_as("{dir}SET.MDK")
            .reporting("Fourier: Error when the file {dir}" + kPairData + " is accessed.")
            .leaving_name("{dir}" + kPairData)
            .with_rows({{1, 0, 0}})
            .under_fault(FaultPlan{FILE_OPERATION_READ, 2, 8}),
        LoaderCase("PairDataCloseFails", kPairFiles)
            .given_as("{dir}SET.MDK")
            .reporting("Fourier: Error when the file {dir}" + kPairData + " is accessed.")
            .leaving_name("{dir}" + kPairData)
            .with_rows({{1, 2, 3}})
            .under_fault(FaultPlan{FILE_OPERATION_CLOSE, 2})),
    CaseName());

TEST(Loader, FileThatAWriterHoldsCannotBeOpened)
{
    TempDir dir;
    const std::string path = dir.write("wave.mdx", kWave);
    const WriterHold writer(path);
    // If the writer does not hold the file, the load would simply succeed and the test would say
    // nothing about sharing.
    ASSERT_TRUE(writer.held());
    Load load(directory_prefix(dir) + "wave.mdx");
    load.run();
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.instance.messages,
              std::vector<std::string>{in_directory(kOpend, resolved_prefix(dir))});
    // The header could not be opened either, so there was no row count to make a table from.
    EXPECT_EQ(load.table, nullptr);
}

// A refusal found in a file reaches the host while the file is still held (writing by
// others denied), as the reading reports it before it lets the file go.
TEST(Loader, RefusalIsReportedWhileTheFileIsHeld)
{
    // One refusal from each reading: an invalid type in the header, and a second data line with
    // two values instead of three.
    for (const char* content : {"TYP:=x\n", "LEN:=2\nEND:=\n50;1;0;\n50;1\n"}) {
        TempDir dir;
        const std::string path = dir.write("wave.mdx", content);
        Load load(directory_prefix(dir) + "wave.mdx");
        // Gets one entry for each message, so comparing it with a single false proves both that
        // the file was held and that there was one message.
        std::vector<bool> writer_could_take;
        // Runs inside load.run(), at the moment the host receives the message, which is the only
        // time the hold can be observed.
        load.instance.message_callback = [&](const std::string&) {
            writer_could_take.push_back(writer_can_take(path));
        };
        load.run();
        EXPECT_EQ(load.result, 0) << content;
        EXPECT_EQ(writer_could_take, std::vector<bool>{false}) << content;
        // The same question after the load has returned: now the file must be free.
        EXPECT_TRUE(writer_can_take(path)) << content;
    }
}

// Refuses every allocation above a limit (the arrays of a huge table), or of one size.
std::size_t g_refused_above = 0;
// Both limits are globals because the hook is a plain function that is given nothing but the byte
// count.
std::size_t g_refused_size = 0;
// True lets the allocation pass. A limit of 0 switches the first test off; a size of 0 matches
// only a request for zero bytes.
bool refuse_planned(std::size_t bytes)
{
    return !((g_refused_above != 0 && bytes > g_refused_above) || bytes == g_refused_size);
}

// Keeps the refusals to one scope, so that only the load inside it meets them and not the checks
// that follow.
class RefusedAllocations {
public:
    RefusedAllocations(std::size_t above, std::size_t size)
    {
        // The plan is set before the hook goes in, so no allocation is judged by the values of an
        // earlier test.
        g_refused_above = above;
        g_refused_size = size;
        SetAllocationHook(&refuse_planned);
    }
    ~RefusedAllocations() { SetAllocationHook(nullptr); }
};

TEST(Loader, ArraysThatCannotBeHadReportTheirFullByteCount)
{
    TempDir dir;
    dir.write("wave.mdx", "LEN:=4294967295\nEND:=\n1;2;3;\n");
    Load load(directory_prefix(dir) + "wave.mdx");
    {
        // The limit is 1 GiB. One array for 4294967295 rows of 8-byte values needs about 34 GB and
        // is refused, while the small table object passes.
        const RefusedAllocations refused(std::size_t{1} << 30, 0);
        load.run();
    }
    EXPECT_EQ(load.result, 0);
    // The count is for all three arrays together: 4294967295 rows * 3 values * 8 bytes =
    // 103079215080. It exceeds 32 bits, so the product must be formed in 64.
    EXPECT_EQ(
        load.instance.messages,
        std::vector<std::string>{"Fourier: Insufficient memory (103079215080 bytes needed)."});
    ASSERT_NE(load.table, nullptr) << "the table stays attached";
    // The row count must not stay at the value from the header: with no arrays behind it, any walk
    // over the rows would follow a null pointer.
    EXPECT_EQ(load.table->m_nCount, 0u);
    EXPECT_EQ(load.table->m_pdFrequency, nullptr);
}

// The table object on a 64-bit target: its class's table of virtual functions, the row
// count (padded), three array references and two values.
constexpr std::size_t kTableObjectBytes = 56;

TEST(Loader, TableThatCannotBeCreatedIsReportedWithItsSize)
{
    static_assert(sizeof(void*) == 8, "the size of the table object is that of a 64-bit target");
    TempDir dir;
    dir.write("wave.mdx", kWave);
    Load load(directory_prefix(dir) + "wave.mdx");
    {
        // No upper limit here, only the one size: 8 + 8 + 3 * 8 + 2 * 8 = 56 bytes. If the table's
        // members change, this number must follow, or nothing is refused and the load succeeds.
        const RefusedAllocations refused(0, kTableObjectBytes);
        load.run();
    }
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.instance.messages,
              std::vector<std::string>{"Fourier: Insufficient memory (56 bytes needed)."});
    // Unlike a failure to get the arrays, this one comes before there is an object to attach.
    EXPECT_EQ(load.table, nullptr);
}

TEST(Loader, ReadsPointDecimalsWhateverTheHostsLocale)
{
    const CommaLocale locale;
    // Without the locale the numbers would be read with a point anyway and the test would prove
    // nothing.
    if (!locale.active()) HX_SKIP_OR_FAIL("the de_DE.UTF-8 locale is not installed");
    TempDir dir;
    // Each value shows the point rule: "2.5e1" must give 25 and not stop at 2, and "0,75" must
    // stop at the comma and give 0, not 0.75.
    dir.write("wave.mdx", "LEN:=1\nEND:=\n2.5e1;1.5;0,75;\n");
    Load load(directory_prefix(dir) + "wave.mdx");
    load.run();
    // Text left over behind a number, here ",75", is no reason to refuse the line.
    EXPECT_EQ(load.result, 1);
    ASSERT_NE(load.table, nullptr);
    expect_rows(*load.table, {{25, 1.5, 0}});
}

}  // namespace
