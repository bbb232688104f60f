// LoadMDXFile end to end on real files through the recording host: name resolution,
// header keys and their tests, both layouts, every failure with exactly one message and
// none on success, the table attached as soon as it exists, every file released.
#include "hosts/recording/RecordingHost.h"
#include "mdx/MDXLoader.h"
#include "platform/Allocation.h"
#include "tests/mdx/MDXTestFiles.h"
#include "tests/platform/CaseName.h"
#include "tests/platform/CommaLocale.h"
#include "tests/platform/FaultPlan.h"
#include "tests/platform/OtherProgram.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A load as the initialisation makes it: the name in a 260-character buffer, an empty
// place for the table, the recording host as the instance.
struct Load {
    Trace trace;
    RecordingInstance instance{trace};
    char file_name[260] = {};
    CMDXData* table = nullptr;
    std::int32_t result = -1;

    explicit Load(const std::string& name) { name.copy(file_name, sizeof file_name - 1); }
    ~Load() { delete table; }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    void run() { result = LoadMDXFile(&instance, file_name, &table); }
    int host_questions() const
    {
        int questions = 0;
        for (const std::string& line : trace.lines()) {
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
const std::string kPairHeader = "SET.MDK";
const std::string kPairData = "SET.MDA";
#endif

const std::string kWave = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n";
const std::vector<Row> kWaveRows = {{0, 1.5, 0}, {50, 10, 0.5}};
const Files kPairFiles = {{kPairHeader, "TYP:=8\nDIM:=3\nLEN:=1\n"},
                          {kPairData, doubles({1, 2, 3})}};
const std::string kOpend = "Fourier: The file {dir}wave.mdx can not be opend.";
const std::string kLine = "Fourier: The file {dir}wave.mdx is invalid in the data line ";

enum class Table { none, attached };

struct LoaderCase {
    const char* name;
    Files files;                      // written into the temporary directory
    std::string given;                // "{dir}": the temporary directory as written
    std::optional<std::string> host;  // "{dir}": the temporary directory; nullopt: none
    std::string message;              // "" for success; "{dir}" as resolved
    std::string name_after;           // the buffer afterwards; "{dir}" as resolved
    Table table;
    std::vector<Row> rows;
    std::optional<FaultPlan> fault = std::nullopt;  // a file operation made to fail
};

class MDXLoaderTest : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(MDXLoaderTest, LoadsOrReportsOnce)
{
    const LoaderCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> paths;
    for (const auto& [file, bytes] : c.files) paths.push_back(dir.write(file, bytes));

    // The host answers with its directory as it holds it; the name gets it in front.
    const std::string host_prefix = directory_prefix(dir);
    const auto expected = [&](const std::string& pattern) {
        std::string text = in_directory(pattern, resolved_prefix(dir));
        for (std::size_t at = text.find("{host}"); at != std::string::npos;
             at = text.find("{host}"))
            text.replace(at, 6, host_prefix);
        return text;
    };
    Load load(in_directory(c.given, directory_prefix(dir)));
    if (c.host) load.instance.host_path = in_directory(*c.host, dir.path().string());
    if (c.fault) {
        const ScopedFaultPlan plan(*c.fault);
        load.run();
        EXPECT_EQ(plan.faults(), 1);
    } else {
        load.run();
    }

    EXPECT_EQ(load.result, c.message.empty() ? 1 : 0);
    if (c.message.empty()) {
        EXPECT_TRUE(load.instance.messages.empty());
    } else {
        EXPECT_EQ(load.instance.messages, std::vector<std::string>{expected(c.message)});
    }
    EXPECT_EQ(std::string(load.file_name), expected(c.name_after));
    if (c.table == Table::none) {
        EXPECT_EQ(load.table, nullptr);
    } else {
        ASSERT_NE(load.table, nullptr);
        EXPECT_EQ(load.table->m_ppAttachedTo, &load.table);
        expect_rows(*load.table, c.rows);
    }
    for (const std::string& path : paths) EXPECT_TRUE(writer_can_take(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Loader, MDXLoaderTest,
    ::testing::Values(
        LoaderCase{"TextSingleFile",
                   {{"wave.mdx", kWave}},
                   "{dir}wave.mdx",
                   "/elsewhere",
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   kWaveRows},
        LoaderCase{"BinaryOffsetCountsCarriageReturns",
                   {{"wave.mdx", "TYP:=8\r\nDIM:=3\r\nLEN:=1\r\nEND:=\r\n" + doubles({1, 2, 3})}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}}},
        LoaderCase{"FourByteValuesAsO",
                   {{"wave.mdx",
                     "typ:=o\ndim:=4\nlen:=2\nend:=\n" + floats({0.5f, 2, 0.25f, 9, 50, 1, 3, 9})}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{0.5, 2, 0.25}, {50, 1, 3}}},
        LoaderCase{"EightByteValuesAsN",
                   {{"wave.mdx", "TYP:=N\nDIM:=3\nLEN:=1\nEND:=\n" + doubles({60, 2, 1})}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{60, 2, 1}}},
        LoaderCase{"ShortBinaryDataReadAsZero",
                   {{"wave.mdx", "TYP:=8\nDIM:=3\nLEN:=1000000\nEND:=\n" + doubles({1, 2})}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   [] {
                       std::vector<Row> rows(1000000, Row{0, 0, 0});
                       rows[0] = {1, 2, 0};
                       return rows;
                   }()},
        LoaderCase{"ThreeBillionChannelsOnATinyFile",
                   {{"wave.mdx", "TYP:=4\nDIM:=3000000000\nLEN:=2\nEND:=\n" + floats({1, 2, 3})}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}, {0, 0, 0}}},
        LoaderCase{"BinaryWithoutChannelCountReadsNoValue",
                   {{"wave.mdx", "TYP:=8\nLEN:=1\nEND:=\n" + doubles({1, 2, 3})}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{0, 0, 0}}},
        LoaderCase{"TextWithoutChannelCount",
                   {{"wave.mdx", "LEN:=1\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}}},
        LoaderCase{"WithoutEndDataStartAtByteZero",
                   {{"wave.mdx", "LEN:=2;3;4;\n5;6;7;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{0, 3, 4}, {5, 6, 7}}},
        LoaderCase{"WithoutEndFirstHeaderLineIsRowZero",
                   {{"wave.mdx", "LEN:=1\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   kLine + "0.",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{0, 0, 0}}},
        LoaderCase{"WithoutLenNoRowsAndSuccess",
                   {{"wave.mdx", "TYP:=A\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {}},
        LoaderCase{"LenAndDimOnOneLineSetsChannelsOnly",
                   {{"wave.mdx", "LEN:=1 DIM:=3\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {}},
        LoaderCase{"KeyInTheMiddleOfALine",
                   {{"wave.mdx", "two rows: len:= 2 rows\nEND:= here\n1;2;3;\n4;5;6;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}, {4, 5, 6}}},
        LoaderCase{"SecondLenCounts",
                   {{"wave.mdx", "LEN:=5\nLEN:=1\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}}},
        LoaderCase{"EveryLenIsTested",
                   {{"wave.mdx", "LEN:=0\nLEN:=1\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx contains no data.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"LenOfLetters",
                   {{"wave.mdx", "LEN:=many\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx contains no data.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"NegativeLen",
                   {{"wave.mdx", "LEN:=-1\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx contains no data.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"LenBeyond32Bits",
                   {{"wave.mdx", "LEN:=4294967296\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx contains no data.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"TwoChannelsEvenForText",
                   {{"wave.mdx", "DIM:=2\nLEN:=1\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx contains too less channels.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"NegativeChannels",
                   {{"wave.mdx", "DIM:=-3\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx contains too less channels.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"UnknownType",
                   {{"wave.mdx", "TYP:=x\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx Has the invalid type X.",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"BlankBeforeType",
                   {{"wave.mdx", "TYP:= A\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx Has the invalid type  .",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"TypeAtEndOfLine",
                   {{"wave.mdx", "TYP:=\r\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   "Fourier: The file {dir}wave.mdx Has the invalid type ",
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"SeparatorAtEndOfLineIsZero",
                   {{"wave.mdx", "LEN:=1\nSEP:=\nEND:=\n1;2;3;\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   kLine + "0.",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{0, 0, 0}}},
        LoaderCase{"LetterSeparatorInCapitals",
                   {{"wave.mdx", "LEN:=2\nSEP:=x\nEND:=\n1X2X3X\n1x2x3x\n"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   kLine + "1.",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}, {0, 0, 0}}},
        LoaderCase{"FewerLinesThanRows",
                   {{"wave.mdx", "LEN:=3\nEND:=\n1;2;3;\n4;5;6;"}},
                   "{dir}wave.mdx",
                   std::nullopt,
                   kLine + "2.",
                   "{dir}wave.mdx",
                   Table::attached,
                   {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}},
        LoaderCase{"MissingFile",
                   {},
                   "{dir}wave.mdx",
                   std::nullopt,
                   kOpend,
                   "{dir}wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"LongerExtensionIsSingleFile",
                   {{"wave.mdkx", kWave}},
                   "{dir}wave.mdkx",
                   std::nullopt,
                   "",
                   "{dir}wave.mdkx",
                   Table::attached,
                   kWaveRows},
        LoaderCase{"NoExtensionIsSingleFile",
                   {{"wave", kWave}},
                   "{dir}wave",
                   std::nullopt,
                   "",
                   "{dir}wave",
                   Table::attached,
                   kWaveRows},
        LoaderCase{"PairByHeaderName",
                   {{kPairHeader, "TYP:=8\nDIM:=3\nLEN:=1\n"}, {kPairData, doubles({7, 8, 9})}},
                   "{dir}SET.MDK",
                   std::nullopt,
                   "",
                   "{dir}" + kPairData,
                   Table::attached,
                   {{7, 8, 9}}},
        LoaderCase{"PairByDataName",
                   {{kPairHeader, "TYP:=8\nDIM:=3\nLEN:=1\n"}, {kPairData, doubles({7, 8, 9})}},
                   "{dir}SET.MDA",
                   std::nullopt,
                   "",
                   "{dir}" + kPairData,
                   Table::attached,
                   {{7, 8, 9}}},
        LoaderCase{"PairEndLineDoesNotMoveTheData",
                   {{kPairHeader, "LEN:=1\nEND:=\n9;9;9;\n"}, {kPairData, "1;2;3;\n"}},
                   "{dir}SET.MDK",
                   std::nullopt,
                   "",
                   "{dir}" + kPairData,
                   Table::attached,
                   {{1, 2, 3}}},
        LoaderCase{"PairWithoutDataFile",
                   {{kPairHeader, "LEN:=1\n"}},
                   "{dir}SET.MDK",
                   std::nullopt,
                   "Fourier: The file {dir}" + kPairData + " can not be opend.",
                   "{dir}" + kPairData,
                   Table::attached,
                   {{0, 0, 0}}},
        LoaderCase{"PairWithoutHeaderFile",
                   {{kPairData, "1;2;3;\n"}},
                   "{dir}SET.MDA",
                   std::nullopt,
                   "Fourier: The file {dir}" + kPairHeader + " can not be opend.",
                   "{dir}" + kPairHeader,
                   Table::none,
                   {}},
        LoaderCase{"BareNameGetsHostDirectory",
                   {{"wave.mdx", kWave}},
                   "wave.mdx",
                   "{dir}",
                   "",
                   "{host}wave.mdx",
                   Table::attached,
                   kWaveRows},
        LoaderCase{"BareNameWithoutHostDirectoryStaysRelative",
                   {{"wave.mdx", kWave}},
                   "no-such-wave.mdx",
                   std::nullopt,
                   "Fourier: The file no-such-wave.mdx can not be opend.",
                   "no-such-wave.mdx",
                   Table::none,
                   {}},
        LoaderCase{"HostDirectoryWithoutRoomForSeparator",
                   {},
                   "wave.mdx",
                   std::string(259, 'h'),
                   "Fourier: The file wave.mdx can not be opend.",
                   "wave.mdx",
                   Table::none,
                   {}}),
    CaseName());

TEST(Loader, AsksTheHostOnlyForANameWithoutDirectory)
{
    TempDir dir;
    dir.write("wave.mdx", kWave);
    Load bare("wave.mdx");
    bare.instance.host_path = dir.path().string();
    bare.run();
    EXPECT_EQ(bare.result, 1);
    EXPECT_EQ(bare.host_questions(), 1);
    const std::vector<std::string>& lines = bare.trace.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(lines.front().size() - 4), " 260") << lines.front();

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
    std::memset(load.file_name, 'a', sizeof load.file_name);
    load.run();
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.instance.messages,
              std::vector<std::string>{"Fourier: The file " + std::string(259, 'a') +
                                       " can not be opend."});
    EXPECT_EQ(load.table, nullptr);
}

// kWave: the header ends at byte 34, the data lines at 43 and 54.
const std::string kWaveAccess = "Fourier: Error when the file {dir}wave.mdx is accessed.";

INSTANTIATE_TEST_SUITE_P(
    Faults, MDXLoaderTest,
    ::testing::Values(LoaderCase{"HeaderReadFailsHalfWay",
                                 {{"wave.mdx", kWave}},
                                 "{dir}wave.mdx",
                                 std::nullopt,
                                 kWaveAccess,
                                 "{dir}wave.mdx",
                                 Table::none,
                                 {},
                                 FaultPlan{FILE_OPERATION_READ, 1, 14}},
                      LoaderCase{"HeaderCloseFails",
                                 {{"wave.mdx", kWave}},
                                 "{dir}wave.mdx",
                                 std::nullopt,
                                 kWaveAccess,
                                 "{dir}wave.mdx",
                                 Table::none,
                                 {},
                                 FaultPlan{FILE_OPERATION_CLOSE, 1}},
                      LoaderCase{"DataFileCannotBeOpened",
                                 {{"wave.mdx", kWave}},
                                 "{dir}wave.mdx",
                                 std::nullopt,
                                 kOpend,
                                 "{dir}wave.mdx",
                                 Table::attached,
                                 {{0, 0, 0}, {0, 0, 0}},
                                 FaultPlan{FILE_OPERATION_OPEN, 2}},
                      LoaderCase{"DataReadFailsHalfWay",
                                 {{"wave.mdx", kWave}},
                                 "{dir}wave.mdx",
                                 std::nullopt,
                                 kWaveAccess,
                                 "{dir}wave.mdx",
                                 Table::attached,
                                 {{0, 1.5, 0}, {0, 0, 0}},
                                 FaultPlan{FILE_OPERATION_READ, 2, 43}},
                      LoaderCase{"DataCloseFails",
                                 {{"wave.mdx", kWave}},
                                 "{dir}wave.mdx",
                                 std::nullopt,
                                 kWaveAccess,
                                 "{dir}wave.mdx",
                                 Table::attached,
                                 kWaveRows,
                                 FaultPlan{FILE_OPERATION_CLOSE, 2}},
                      LoaderCase{
                          "PairHeaderReadFails",
                          kPairFiles,
                          "{dir}SET.MDK",
                          std::nullopt,
                          "Fourier: Error when the file {dir}" + kPairHeader + " is accessed.",
                          "{dir}" + kPairHeader,
                          Table::none,
                          {},
                          FaultPlan{FILE_OPERATION_READ, 1, 7}},
                      LoaderCase{"PairDataReadFailsHalfWay",
                                 kPairFiles,
                                 "{dir}SET.MDK",
                                 std::nullopt,
                                 "Fourier: Error when the file {dir}" + kPairData + " is accessed.",
                                 "{dir}" + kPairData,
                                 Table::attached,
                                 {{1, 0, 0}},
                                 FaultPlan{FILE_OPERATION_READ, 2, 8}},
                      LoaderCase{"PairDataCloseFails",
                                 kPairFiles,
                                 "{dir}SET.MDK",
                                 std::nullopt,
                                 "Fourier: Error when the file {dir}" + kPairData + " is accessed.",
                                 "{dir}" + kPairData,
                                 Table::attached,
                                 {{1, 2, 3}},
                                 FaultPlan{FILE_OPERATION_CLOSE, 2}}),
    CaseName());

TEST(Loader, FileThatAWriterHoldsCannotBeOpened)
{
    TempDir dir;
    const std::string path = dir.write("wave.mdx", kWave);
    const WriterHold writer(path);
    ASSERT_TRUE(writer.held());
    Load load(directory_prefix(dir) + "wave.mdx");
    load.run();
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.instance.messages,
              std::vector<std::string>{in_directory(kOpend, resolved_prefix(dir))});
    EXPECT_EQ(load.table, nullptr);
}

// Refuses every allocation above a limit (the arrays of a huge table), or of one size.
std::size_t g_refused_above = 0;
std::size_t g_refused_size = 0;
bool refuse_planned(std::size_t bytes)
{
    return !((g_refused_above != 0 && bytes > g_refused_above) || bytes == g_refused_size);
}

class RefusedAllocations {
public:
    RefusedAllocations(std::size_t above, std::size_t size)
    {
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
        const RefusedAllocations refused(std::size_t{1} << 30, 0);
        load.run();
    }
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(
        load.instance.messages,
        std::vector<std::string>{"Fourier: Insufficient memory (103079215080 bytes needed)."});
    ASSERT_NE(load.table, nullptr) << "the table stays attached";
    EXPECT_EQ(load.table->m_nCount, 0u);
    EXPECT_EQ(load.table->m_pdFrequency, nullptr);
}

TEST(Loader, TableThatCannotBeCreatedIsReportedWithItsSize)
{
    TempDir dir;
    dir.write("wave.mdx", kWave);
    Load load(directory_prefix(dir) + "wave.mdx");
    {
        const RefusedAllocations refused(0, sizeof(CMDXData));
        load.run();
    }
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.instance.messages,
              std::vector<std::string>{"Fourier: Insufficient memory (" +
                                       std::to_string(sizeof(CMDXData)) + " bytes needed)."});
    EXPECT_EQ(load.table, nullptr);
}

TEST(Loader, ReadsPointDecimalsWhateverTheHostsLocale)
{
    const CommaLocale locale;
    if (!locale.active()) HX_SKIP_OR_FAIL("the de_DE.UTF-8 locale is not installed");
    TempDir dir;
    dir.write("wave.mdx", "LEN:=1\nEND:=\n2.5e1;1.5;0,75;\n");
    Load load(directory_prefix(dir) + "wave.mdx");
    load.run();
    EXPECT_EQ(load.result, 1);
    ASSERT_NE(load.table, nullptr);
    expect_rows(*load.table, {{25, 1.5, 0}});
}

}  // namespace
