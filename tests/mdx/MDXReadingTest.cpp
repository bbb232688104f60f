// The MDX reading without a host (this program links no host at all): the result of each
// refusal with its arguments and line, what an observer hears of the lines and fields the
// library takes silently, and that listening changes nothing in the table.
#include "mdx/MDXLoader.h"
#include "mdx/MDXMessageText.h"
#include "mdx/MDXObserver.h"
#include "platform/Allocation.h"
#include "tests/mdx/MDXTestFiles.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Writes down every callback, one word each.
class HeardObserver : public CMDXObserver {
public:
    std::string heard;

    void OnOpen(const char*, eOpenFailure failure, int) override
    {
        add(failure == OPEN_FAILURE_NONE ? "open" : "open-failed:" + std::to_string(failure));
    }
    void OnHeaderLine(const CMDXHeaderLine& line, const CMDXHeader&) override
    {
        const std::string key = line.m_eKey == MDX_KEY_NONE ? "-" : MDXHeaderKeyName(line.m_eKey);
        add(std::string("h") + std::to_string(line.m_nLine) + ":" + key);
    }
    void OnTextLine(std::uint32_t row, std::string_view) override
    {
        add(std::string("r") + std::to_string(row));
    }
    void OnTextField(std::uint32_t row, std::uint32_t field, std::string_view text, double,
                     std::size_t number_length) override
    {
        add(std::string("f") + std::to_string(row) + "." + std::to_string(field) + "=" +
            std::string(text) + "/" + std::to_string(number_length));
    }
    void OnLineAfterRows(std::string_view line) override { add("after:" + std::string(line)); }
    void OnBinaryEnd(std::uint64_t read, std::uint64_t after) override
    {
        add("bin:" + std::to_string(read) + "+" + std::to_string(after));
    }

private:
    void add(const std::string& word) { heard += (heard.empty() ? "" : " ") + word; }
};

struct ReadingCase {
    const char* name;
    std::string content;  // of wave.mdx; none is written when empty
    eMDXMessage message;
    std::uint64_t line;  // of a header refusal
    std::uint32_t row;   // of an invalid data line
    bool end_of_file;
    std::uint32_t separators;
    std::string heard;
};
HX_PRINTS_AS_NAME(ReadingCase)

const std::string kBinaryHeader = "TYP:=8\nDIM:=3\nLEN:=1\nEND:=\n";

const ReadingCase kReadingCases[] = {
    {"fields_and_lines_after", "LEN:=1\nEND:=\n25O;1 V; 0 ;x\nmore\n", MDX_MESSAGE_NONE, 0, 0,
     false, 0, "open h1:LEN:= h2:END:= open r0 f0.0=25O/2 f0.1=1 V/1 f0.2=0/1 after:more"},
    {"missing_separator", "LEN:=2\nEND:=\n50;1;\n", MDX_MESSAGE_INVALID_DATA_LINE, 0, 0, false, 2,
     "open h1:LEN:= h2:END:= open r0 f0.0=50/2 f0.1=1/1"},
    {"missing_line", "LEN:=2\nEND:=\n50;1;0;\n", MDX_MESSAGE_INVALID_DATA_LINE, 0, 1, true, 0,
     "open h1:LEN:= h2:END:= open r0 f0.0=50/2 f0.1=1/1 f0.2=0/1"},
    {"too_few_channels", "DIM:=2\nLEN:=1\n", MDX_MESSAGE_TOO_FEW_CHANNELS, 1, 0, false, 0,
     "open h1:DIM:="},
    {"invalid_type", "x\nTYP:=x\n", MDX_MESSAGE_INVALID_TYPE, 2, 0, false, 0, "open h1:- h2:TYP:="},
    {"no_data", "LEN:=abc\n", MDX_MESSAGE_NO_DATA, 1, 0, false, 0, "open h1:LEN:="},
    {"binary_with_bytes_after", kBinaryHeader + doubles({50, 1, 0}) + "xyz", MDX_MESSAGE_NONE, 0, 0,
     false, 0, "open h1:TYP:= h2:DIM:= h3:LEN:= h4:END:= open bin:24+3"},
    {"binary_ending_early", "TYP:=4\nDIM:=3\nLEN:=2\nEND:=\n" + floats({50, 1, 0, 7}) + "ab",
     MDX_MESSAGE_NONE, 0, 0, false, 0, "open h1:TYP:= h2:DIM:= h3:LEN:= h4:END:= open bin:18+0"},
    {"missing_file", "", MDX_MESSAGE_CANNOT_OPEN, 0, 0, false, 0,
     "open-failed:" + std::to_string(OPEN_FAILURE_MISSING)},
};

// One reading of a file by name, in its buffer of 260 characters, and the table it left.
struct Reading {
    Reading(const std::string& file_name, CMDXObserver* observer)
    {
        file_name.copy(name, kMaxPath - 1);
        CMDXData* loaded = nullptr;
        result = LoadMDXTable(name, nullptr, nullptr, &loaded, observer, nullptr);
        table.reset(loaded);
    }
    char name[kMaxPath] = {};
    CMDXResult result;
    std::unique_ptr<CMDXData> table;
};

class MDXReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(MDXReadingTest, ResultAndWhatTheObserverHears)
{
    const ReadingCase& c = GetParam();
    TempDir directory;
    if (!c.content.empty()) directory.write("wave.mdx", c.content);
    const std::string name = directory_prefix(directory) + "wave.mdx";

    HeardObserver observer;
    const Reading heard(name, &observer);
    const CMDXResult& result = heard.result;
    EXPECT_EQ(result.m_eMessage, c.message);
    EXPECT_EQ(result.m_nLine, c.line);
    EXPECT_EQ(result.m_nRow, c.row);
    EXPECT_EQ(result.m_bEndOfFile, c.end_of_file);
    EXPECT_EQ(result.m_nSeparators, c.separators);
    EXPECT_EQ(observer.heard, c.heard);

    // Without an observer: the same result and, row for row, the same table.
    const Reading plain(name, nullptr);
    EXPECT_EQ(plain.result.m_eMessage, result.m_eMessage);
    ASSERT_EQ(plain.table == nullptr, heard.table == nullptr);
    if (plain.table && result.IsLoaded()) {
        std::vector<Row> rows;
        for (std::uint32_t i = 0; i < plain.table->m_nCount; ++i) {
            rows.push_back({plain.table->m_pdFrequency[i], plain.table->m_pdAmplitude[i],
                            plain.table->m_pdPhase[i]});
        }
        expect_rows(*heard.table, rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MDXReadingTest, ::testing::ValuesIn(kReadingCases), CaseName());

bool refuses_large_blocks(std::size_t bytes)
{
    return bytes <= 1000;
}

// Rows that cannot be had: the table stays attached, and the message names the bytes of
// its three arrays.
TEST(MDXReading, RowsWithoutMemory)
{
    TempDir directory;
    const std::string name = directory.write("wave.mdx", "LEN:=200\nEND:=\n");
    const AllocationHook previous = SetAllocationHook(&refuses_large_blocks);
    const Reading reading(name, nullptr);
    SetAllocationHook(previous);
    EXPECT_EQ(reading.result.m_eMessage, MDX_MESSAGE_INSUFFICIENT_MEMORY);
    EXPECT_EQ(reading.result.m_nBytes, 4800u);
    ASSERT_NE(reading.table, nullptr);
    EXPECT_EQ(reading.table->m_nCount, 0u);
    char text[kMDXMessageSize];
    FormatMDXMessage(reading.result, text, sizeof text);
    EXPECT_STREQ(text, "Fourier: Insufficient memory (4800 bytes needed).");
}

}  // namespace
