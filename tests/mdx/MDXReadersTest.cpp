// The data block readers on real files: text rows and their separators, raw 4-byte and
// 8-byte values, short files, file faults; one message per failure, none on success, the
// file released on every path.
#include "hosts/recording/RecordingHost.h"
#include "plugin/MDXLoading.h"
#include "tests/mdx/MDXTestFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/FaultPlan.h"
#include "tests/support/OtherProgram.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using recording::RecordingInstance;
using recording::Trace;

namespace {

// Runs ReadMDXTextData and ReadMDXBinaryData on files written to a temporary directory and checks
// what they leave behind: the return value, the reported messages, the table and a file that can
// be written again. Table-driven cases give the file's bytes and the rows expected from them. A
// test allocates the table's rows first, because the row count goes to the reader as a separate
// argument, and then makes the call. Planned faults cover failing opens, reads and closes, and a
// generated large file is compared with values decoded one by one in the test itself.
const std::string kInvalid = "Fourier: The file {dir}data.mdx is invalid in the data line ";
const std::string kAccess = "Fourier: Error when the file {dir}data.mdx is accessed.";

// The number of rows must equal count, since expect_rows compares the table's size as well as its
// fields.
struct TextCase {
    const char* name;
    // Held as a std::string so that a case can contain zero bytes; such cases pass the length,
    // because a plain literal would end at the first one.
    std::string bytes;
    // Counted in bytes from the start of the file: 7 skips "END:=\r\n", five characters and the
    // two of the line end.
    std::uint32_t offset;
    std::uint32_t count;
    char separator;
    std::string message;    // "" for success
    std::vector<Row> rows;  // the whole table afterwards (unset fields are 0)
};
HX_PRINTS_AS_NAME(TextCase)

struct ReaderRun {
    // Must stay above instance: members are built in declaration order, and the initialiser of
    // instance uses trace.
    Trace trace;
    RecordingInstance instance{trace};
    CMDXData table;
    std::string prefix;
    std::string path;
};

class TextReaderTest : public ::testing::TestWithParam<TextCase> {};

// The empty message doubles as the success flag: it selects result 1 and no messages, while other
// text selects result 0 and exactly that one message.
TEST_P(TextReaderTest, FillsRowsFromLines)
{
    const TextCase& c = GetParam();
    TempDir dir;
    ReaderRun run;
    run.path = dir.write("data.mdx", c.bytes);
    ASSERT_TRUE(run.table.Allocate(c.count));
    const std::int32_t result = ReadMDXTextData(&run.instance, run.path.c_str(), &run.table,
                                                c.offset, c.count, c.separator);
    EXPECT_EQ(result, c.message.empty() ? 1 : 0);
    if (c.message.empty()) {
        EXPECT_TRUE(run.instance.messages.empty());
    } else {
        // Comparing the whole vector catches a second message as well as a wrong text.
        EXPECT_EQ(run.instance.messages,
                  std::vector<std::string>{in_directory(c.message, directory_prefix(dir))});
    }
    // Checked after a refusal too, because the fields read before the bad line stay in the table:
    // "4;5;6" without its last separator leaves 4, 5, 0.
    expect_rows(run.table, c.rows);
    // run is still alive here, so the release has to come from the reader itself and not from a
    // destructor at the end of the test.
    EXPECT_TRUE(writer_can_take(run.path));
}

// The number in a refusal is the row counted from 0: with two lines for four rows it is 2, the
// first row without a line. A field is stored only once its separator is found, and reading stops
// at the first bad line, so in EmptyLine the row 7, 8, 9 is not reached. In
// ZeroByteEndsTheLinesText the line counts as "1;2", which keeps 1 and refuses the 2. The literal
// of ZeroSeparatorIsNeverFound is split because "\02" in one piece would be a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Reader, TextReaderTest,
    ::testing::Values(
        TextCase{"ThreeFieldsEachWithSeparator",
                 "0;1.5;0;\n50;10;0.5;",
                 0,
                 2,
                 ';',
                 "",
                 {{0, 1.5, 0}, {50, 10, 0.5}}},
        TextCase{"FromTheDataOffset", "END:=\r\n1;2;3;\r\n", 7, 1, ';', "", {{1, 2, 3}}},
        TextCase{"BlanksAroundFieldsAndFurtherChannels",
                 " 1 ;\t2\t; 3 ;4;5;junk\n",
                 0,
                 1,
                 ';',
                 "",
                 {{1, 2, 3}}},
        TextCase{"NoNumberReadsAsZero", "x;;2e;\n", 0, 1, ';', "", {{0, 0, 2}}},
        TextCase{"NumbersAsTheCLibraryReadsThem",
                 "0x10;-inf;1,5;\n",
                 0,
                 1,
                 ';',
                 "",
                 {{16, -std::numeric_limits<double>::infinity(), 1}}},
        TextCase{"LinesAfterTheRowsAreNotRead", "1;2;3;\nnot a row\n", 0, 1, ';', "", {{1, 2, 3}}},
        TextCase{"NoSeparatorAfterThirdField",
                 "1;2;3;\n4;5;6\n",
                 0,
                 2,
                 ';',
                 kInvalid + "1.",
                 {{1, 2, 3}, {4, 5, 0}}},
        TextCase{"EmptyLine",
                 "1;2;3;\n\n7;8;9;\n",
                 0,
                 3,
                 ';',
                 kInvalid + "1.",
                 {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}},
        TextCase{"FewerLinesThanRows",
                 "1;2;3;\n4;5;6;\n",
                 0,
                 4,
                 ';',
                 kInvalid + "2.",
                 {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {0, 0, 0}}},
        TextCase{"NoRowsReadsNothing", "garbage", 0, 0, ';', "", {}},
        TextCase{"ZeroSeparatorIsNeverFound",
                 std::string("1\0"
                             "2\0"
                             "3\0\n",
                             7),
                 0,
                 1,
                 '\0',
                 kInvalid + "0.",
                 {{0, 0, 0}}},
        TextCase{"ZeroByteEndsTheLinesText",
                 std::string("1;2\0;3;\n", 8),
                 0,
                 1,
                 ';',
                 kInvalid + "0.",
                 {{1, 0, 0}}},
        TextCase{"ZeroByteAfterTheThirdSeparator",
                 std::string("1;2;3;\0x\n", 9),
                 0,
                 1,
                 ';',
                 "",
                 {{1, 2, 3}}},
        TextCase{"LetterSeparatorIsCaseSensitive",
                 "1X2X3X\n1x2x3x\n",
                 0,
                 2,
                 'X',
                 kInvalid + "1.",
                 {{1, 2, 3}, {0, 0, 0}}},
        TextCase{"OffsetPastTheEnd", "1;2;3;\n", 100, 1, ';', kInvalid + "0.", {{0, 0, 0}}}),
    CaseName());

// The padding stands in two places that need different handling: after the third separator of the
// first line, where it must be skipped to find the next line, and before the 5, where it is
// leading blanks of a field.
TEST(TextReader, ReadsALineLongerThanAnyBuffer)
{
    TempDir dir;
    ReaderRun run;
    const std::string padding(3000000, ' ');
    run.path = dir.write("data.mdx", "1;2;3;" + padding + "\n4;" + padding + "5;6;\n");
    ASSERT_TRUE(run.table.Allocate(2));
    EXPECT_EQ(ReadMDXTextData(&run.instance, run.path.c_str(), &run.table, 0, 2, ';'), 1);
    expect_rows(run.table, {{1, 2, 3}, {4, 5, 6}});
}

// There is no message field: these cases succeed, including those whose file ends before the rows
// are filled.
struct BinaryCase {
    const char* name;
    std::string bytes;
    std::uint32_t offset;
    std::uint32_t count;
    // Values per row in the file, of which the first three are kept. With 5 channels, row 1 starts
    // at value 5 of the block.
    std::uint32_t channels;
    // '4' selects 4-byte values; the case with 'N' shows that another kind is read as 8-byte
    // values.
    std::int32_t kind;
    std::vector<Row> rows;
};
HX_PRINTS_AS_NAME(BinaryCase)

class BinaryReaderTest : public ::testing::TestWithParam<BinaryCase> {};

// Expects result 1 and no message throughout, so short data has to show up only as zeros in the
// rows.
TEST_P(BinaryReaderTest, FillsRowsFromRawValues)
{
    const BinaryCase& c = GetParam();
    TempDir dir;
    ReaderRun run;
    run.path = dir.write("data.mdx", c.bytes);
    ASSERT_TRUE(run.table.Allocate(c.count));
    EXPECT_EQ(ReadMDXBinaryData(&run.instance, run.path.c_str(), &run.table, c.offset, c.count,
                                c.channels, c.kind),
              1);
    EXPECT_TRUE(run.instance.messages.empty());
    expect_rows(run.table, c.rows);
    EXPECT_TRUE(writer_can_take(run.path));
}

// A NaN never equals itself, so only the comparison of bits in expect_rows can check it. Its low
// bits would also reveal a reader that replaced it by another NaN.
const double kPayloadNaN = from_bits(0x7FF0000000000123u);

// In CutValueKeepsItsBytes the file holds only the last four bytes of -2.5, which in little-endian
// order are its upper half. The reader takes them as the first four bytes of the value and zeros
// for the rest, so the upper half lands in the lower one: bits(-2.5) >> 32. In
// HugeChannelCountOnATinyFile the fourth value still belongs to row 0 and is dropped, which leaves
// row 1 at zero.
INSTANTIATE_TEST_SUITE_P(
    Reader, BinaryReaderTest,
    ::testing::Values(
        BinaryCase{"EightByteValuesBitForBit",
                   doubles({50, 1e-300, kPayloadNaN, -0.0, 2, 3}),
                   0,
                   2,
                   3,
                   '8',
                   {{50, 1e-300, kPayloadNaN}, {-0.0, 2, 3}}},
        BinaryCase{"AnyOtherKindReadsEightBytes", doubles({1, 2, 3}), 0, 1, 3, 'N', {{1, 2, 3}}},
        BinaryCase{"FourByteValuesWidenedExactly",
                   floats({0.1f, 1e-45f, -3.5f}),
                   0,
                   1,
                   3,
                   '4',
                   {{double(0.1f), double(1e-45f), -3.5}}},
        BinaryCase{"FromTheDataOffset", "END:=\n" + doubles({1, 2, 3}), 6, 1, 3, '8', {{1, 2, 3}}},
        BinaryCase{"FifthChannelsAreDropped",
                   doubles({1, 2, 3, 97, 98, 4, 5, 6, 99, 100}),
                   0,
                   2,
                   5,
                   '8',
                   {{1, 2, 3}, {4, 5, 6}}},
        BinaryCase{"ShortDataReadAsZero",
                   doubles({1, 2, 3, 4}),
                   0,
                   3,
                   3,
                   '8',
                   {{1, 2, 3}, {4, 0, 0}, {0, 0, 0}}},
        // The value cut by the end of the file keeps the bytes that are there.
        BinaryCase{"CutValueKeepsItsBytes",
                   doubles({1, 2}) + doubles({-2.5}).substr(4),
                   0,
                   1,
                   3,
                   '8',
                   {{1, 2, from_bits(bits(-2.5) >> 32)}}},
        BinaryCase{"NoChannelsReadsNoValue", doubles({1, 2, 3}), 0, 1, 0, '8', {{0, 0, 0}}},
        BinaryCase{"NoRowsReadsNothing", doubles({1, 2, 3}), 0, 0, 3, '8', {}},
        // Reading stops at the end of the file: three billion channels cost nothing here.
        BinaryCase{"HugeChannelCountOnATinyFile",
                   floats({1, 2, 3, 4}),
                   0,
                   2,
                   3000000000u,
                   '4',
                   {{1, 2, 3}, {0, 0, 0}}}),
    CaseName());

struct FaultCase {
    const char* name;
    // Selects both the file's content and the reader, which have to match.
    bool text;
    // The third number, where given, is the byte position at which reading fails.
    FaultPlan plan;
    std::string message;
    std::vector<Row> rows;
};
HX_PRINTS_AS_NAME(FaultCase)

class ReaderFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The rows are compared after the failure as well: what was read before the fault stays in the
// table, although the result is 0.
TEST_P(ReaderFaultTest, ReportsOnceAndReleasesTheFile)
{
    const FaultCase& c = GetParam();
    TempDir dir;
    ReaderRun run;
    run.path = dir.write("data.mdx",
                         c.text ? std::string("1;2;3;\n4;5;6;\n") : doubles({1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(run.table.Allocate(2));
    std::int32_t result = -1;
    {
        // The inner block ends the plan's life before writer_can_take uses the file below.
        const ScopedFaultPlan plan(c.plan);
        result = c.text
                     ? ReadMDXTextData(&run.instance, run.path.c_str(), &run.table, 0, 2, ';')
                     : ReadMDXBinaryData(&run.instance, run.path.c_str(), &run.table, 0, 2, 3, '8');
        // Shows that the planned fault was really met, and met once; it has to be asked while the
        // plan still exists.
        EXPECT_EQ(plan.faults(), 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.instance.messages,
              std::vector<std::string>{in_directory(c.message, directory_prefix(dir))});
    expect_rows(run.table, c.rows);
    // Holds after a failed close too: the reader reports the error but must not keep the file.
    EXPECT_TRUE(writer_can_take(run.path));
}

// Used for planned open faults and for a file that does not exist, so both must give the same
// text.
const std::string kCannotOpen = "Fourier: The file {dir}data.mdx can not be opend.";

// The text fault at byte 7 falls right after "1;2;3;\n", so row 0 is complete and row 1 untouched.
// The binary fault at byte 32 comes after four 8-byte values, so row 1 keeps its 4. A failed close
// comes after the reading: the table is full, yet the result is a failure.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReaderFaultTest,
    ::testing::Values(
        FaultCase{"TextCannotBeOpened",
                  true,
                  {FILE_OPERATION_OPEN, 1},
                  kCannotOpen,
                  {{0, 0, 0}, {0, 0, 0}}},
        FaultCase{"TextReadFailsHalfWay",
                  true,
                  {FILE_OPERATION_READ, 1, 7},
                  kAccess,
                  {{1, 2, 3}, {0, 0, 0}}},
        FaultCase{
            "TextCloseFails", true, {FILE_OPERATION_CLOSE, 1}, kAccess, {{1, 2, 3}, {4, 5, 6}}},
        FaultCase{"BinaryCannotBeOpened",
                  false,
                  {FILE_OPERATION_OPEN, 1},
                  kCannotOpen,
                  {{0, 0, 0}, {0, 0, 0}}},
        FaultCase{"BinaryReadFailsHalfWay",
                  false,
                  {FILE_OPERATION_READ, 1, 32},
                  kAccess,
                  {{1, 2, 3}, {4, 0, 0}}},
        FaultCase{
            "BinaryCloseFails", false, {FILE_OPERATION_CLOSE, 1}, kAccess, {{1, 2, 3}, {4, 5, 6}}}),
    CaseName());

// Files far larger than the read buffer, from an offset that puts values across its ends:
// value k of the file is k + 0.5, row i holds values 4i to 4i + 3. A fault planned at a
// byte position deep in the file fails the read of the value there.
struct LargeBinaryCase {
    const char* name;
    std::int32_t kind;
    std::size_t values_in_file;  // the file's values; the last one cut when cut_bytes > 0
    // The bytes of the last value that remain, not those removed: 3 with 8-byte values leaves 3
    // and drops 5.
    std::size_t cut_bytes;
    // Because 0 means no fault, a fault at the very first value cannot be expressed here.
    std::uint64_t fault_at_value;  // 0: no fault
};
HX_PRINTS_AS_NAME(LargeBinaryCase)

class LargeBinaryTest : public ::testing::TestWithParam<LargeBinaryCase> {};

// Builds the expected table from the file's own bytes with a simple decoder, then compares it with
// what the reader's buffered path produced.
TEST_P(LargeBinaryTest, ReadsEveryValueAsOneByOne)
{
    const LargeBinaryCase& c = GetParam();
    const std::uint32_t rows = 40000, channels = 4, offset = 5;
    const std::size_t width = c.kind == '4' ? 4 : 8;
    std::vector<double> values(c.values_in_file);
    // Each value is distinct, so a shifted or repeated read shows up, and small enough for a float
    // to hold exactly, so the 4-byte files lose nothing.
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k) + 0.5;
    std::string bytes;
    if (width == 4) {
        bytes = floats(std::vector<float>(values.begin(), values.end()));
    } else {
        bytes = doubles(values);
    }
    // For 90001 values of 8 bytes with cut_bytes 3: 720008 - 8 + 3 = 720003 bytes. The cut value
    // is number 90000, channel 0 of row 22500, and so one that the table keeps.
    if (c.cut_bytes > 0) bytes.resize(bytes.size() - width + c.cut_bytes);
    // What value k reads as: its bytes as far as the file has them, zero bytes after.
    auto value_read = [&](std::size_t k) {
        std::string value(width, '\0');
        // Past the end the value stays all zero bytes; the check also keeps substr from throwing
        // for a position beyond the string.
        if (k * width < bytes.size()) {
            // substr returns fewer bytes for a cut value, and the resize after it fills up with
            // zeros.
            value = bytes.substr(k * width, width);
            value.resize(width, '\0');
        }
        std::uint64_t bits = 0;
        for (std::size_t b = 0; b < width; ++b) {
            // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and
            // set the higher bits.
            bits |= std::uint64_t{static_cast<unsigned char>(value[b])} << (8 * b);
        }
        if (width == 8) return from_bits(bits);
        float single;
        const auto bits32 = static_cast<std::uint32_t>(bits);
        std::memcpy(&single, &bits32, sizeof single);
        return static_cast<double>(single);
    };
    // With a fault, only the values before it are expected: 100001 is 4 * 25000 + 1, so row 25000
    // keeps its frequency and its amplitude stays 0.
    const std::size_t values_read =
        c.fault_at_value > 0 ? c.fault_at_value : std::size_t{rows} * channels;
    std::vector<Row> expected(rows, Row{0, 0, 0});
    for (std::size_t k = 0; k < values_read; ++k) {
        // The order of the pointers is the order of the channels; the fourth channel has no field
        // and is skipped below.
        double* fields[3] = {&expected[k / channels].frequency, &expected[k / channels].amplitude,
                             &expected[k / channels].phase};
        if (k % channels < 3) *fields[k % channels] = value_read(k);
    }
    TempDir dir;
    ReaderRun run;
    run.path = dir.write("data.mdx", std::string(offset, 'x') + bytes);
    ASSERT_TRUE(run.table.Allocate(rows));
    std::int32_t result = -1;
    {
        // Without a plan the file layer takes its path without the seam's questions.
        std::optional<ScopedFaultPlan> plan;
        if (c.fault_at_value > 0) {
            // The position counts from the start of the file, so the offset is added: 5 + 100001 *
            // 8 = 800013.
            plan.emplace(FaultPlan{FILE_OPERATION_READ, 1, offset + c.fault_at_value * width});
        }
        result = ReadMDXBinaryData(&run.instance, run.path.c_str(), &run.table, offset, rows,
                                   channels, c.kind);
        if (plan) {
            EXPECT_EQ(plan->faults(), 1);
        }
    }
    EXPECT_EQ(result, c.fault_at_value > 0 ? 0 : 1);
    // Only the number of messages is checked here; ReaderFaultTest compares the text.
    EXPECT_EQ(run.instance.messages.size(), c.fault_at_value > 0 ? 1u : 0u);
    expect_rows(run.table, expected);
}

// The whole files hold 160000 values, exactly 40000 rows of 4. The cut ones end early, so their
// remaining rows must read as zero without an error.
INSTANTIATE_TEST_SUITE_P(Reader, LargeBinaryTest,
                         ::testing::Values(LargeBinaryCase{"EightByteWhole", '8', 160000, 0, 0},
                                           LargeBinaryCase{"FourByteWhole", '4', 160000, 0, 0},
                                           LargeBinaryCase{"EightByteCut", '8', 90001, 3, 0},
                                           LargeBinaryCase{"FourByteCut", '4', 70001, 1, 0},
                                           LargeBinaryCase{"FaultDeepInTheFile", '8', 160000, 0,
                                                           100001}),
                         CaseName());

// Zero rows do not excuse the reader from opening the file: both readers must fail and report it.
TEST(Reader, MissingFileCannotBeOpenedEvenForNoRows)
{
    TempDir dir;
    ReaderRun run;
    // Only the name is formed; nothing is written, so the file is missing.
    const std::string path = directory_prefix(dir) + "data.mdx";
    ASSERT_TRUE(run.table.Allocate(0));
    EXPECT_EQ(ReadMDXTextData(&run.instance, path.c_str(), &run.table, 0, 0, ';'), 0);
    EXPECT_EQ(ReadMDXBinaryData(&run.instance, path.c_str(), &run.table, 0, 0, 3, '8'), 0);
    // Both calls share one instance, so its list holds the same message twice, once from each
    // reader.
    const std::string message = in_directory(kCannotOpen, directory_prefix(dir));
    EXPECT_EQ(run.instance.messages, (std::vector<std::string>{message, message}));
}

}  // namespace
