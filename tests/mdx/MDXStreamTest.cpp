// The streamed reading (StreamMDXTable): the rows it tells its observer are the rows
// LoadMDXTable leaves in the table, row for row and bit for bit, in windows it holds one at
// a time; its results are LoadMDXTable's; and a table that cannot be had is refused alike
// although the reading never keeps it.
#include "mdx/MDXLoader.h"
#include "mdx/MDXObserver.h"
#include "mdx/MDXReaders.h"
#include "platform/Allocation.h"
#include "tests/mdx/MDXTestFiles.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Collects the rows told, and checks that they come in order, each once.
class RowsObserver : public CMDXObserver {
public:
    void OnRows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window) override
    {
        if (first_row != rows.size()) in_order = false;
        if (row_count > window.m_nCount) in_window = false;
        largest_window = std::max(largest_window, window.m_nCount);
        for (std::uint32_t k = 0; k < row_count; ++k) {
            rows.push_back({window.m_pdFrequency[k], window.m_pdAmplitude[k], window.m_pdPhase[k]});
        }
    }
    std::vector<Row> rows;
    bool in_order = true;
    bool in_window = true;
    std::uint32_t largest_window = 0;
};

struct StreamCase {
    const char* name;
    std::string content;
    // The rows told: the table's first rows_told rows (a binary block that ends early is
    // told up to its last row read in full).
    std::uint32_t rows_told;
};
HX_PRINTS_AS_NAME(StreamCase)

// A text file of row_count rows under LEN:=count (row_count when 0), then last_lines.
std::string text_rows(std::uint32_t row_count, std::uint32_t count = 0,
                      const std::string& last_lines = "")
{
    std::string text = "LEN:=" + std::to_string(count != 0 ? count : row_count) + "\nEND:=\n";
    for (std::uint32_t i = 0; i < row_count; ++i) {
        text += std::to_string(50 + i) + ";" + std::to_string(1.0 / (1 + i)) + ";0.5;\n";
    }
    return text + last_lines;
}

std::vector<double> values(std::uint32_t count)
{
    std::vector<double> out;
    for (std::uint32_t i = 0; i < count; ++i) out.push_back(0.25 * i - 3.0);
    return out;
}

std::vector<float> float_values(std::uint32_t count)
{
    std::vector<float> out;
    for (std::uint32_t i = 0; i < count; ++i) out.push_back(0.5f * static_cast<float>(i));
    return out;
}

std::string binary8(std::uint32_t row_count, std::uint32_t channels, std::uint32_t value_count)
{
    return "TYP:=8\nDIM:=" + std::to_string(channels) + "\nLEN:=" + std::to_string(row_count) +
           "\nEND:=\n" + doubles(values(value_count));
}

const StreamCase kStreamCases[] = {
    {"text_one_row", text_rows(1), 1},
    {"text_two_windows_and_a_bit", text_rows(2 * kMDXWindowRows + 5), 2 * kMDXWindowRows + 5},
    {"text_one_window_exactly", text_rows(kMDXWindowRows), kMDXWindowRows},
    {"binary8_many_blocks", binary8(20000, 3, 60000), 20000},
    {"binary8_five_channels", binary8(9000, 5, 45000), 9000},
    // Rows of more values than a block holds: each row crosses blocks.
    {"binary8_rows_across_blocks", binary8(3, 10000, 30000), 3},
    {"binary8_ends_inside_a_row", binary8(5000, 3, 3 * 4000 + 2), 4000},
    {"binary8_ends_inside_a_value", "TYP:=8\nDIM:=3\nLEN:=4\nEND:=\n" + doubles(values(7)) + "abc",
     2},
    {"binary8_longer_than_len", binary8(2, 3, 9), 2},
    {"binary4", "TYP:=4\nDIM:=4\nLEN:=3000\nEND:=\n" + floats(float_values(12000)), 3000},
    {"binary8_without_dim", "TYP:=8\nLEN:=2\nEND:=\n" + doubles(values(6)), 0},
};

// One file read twice, by LoadMDXTable and by StreamMDXTable, each with its own buffer
// for the name.
struct Readings {
    explicit Readings(const std::string& name)
    {
        name.copy(loaded_name, kMaxPath - 1);
        CMDXData* loaded = nullptr;
        load = LoadMDXTable(loaded_name, nullptr, nullptr, &loaded, nullptr, nullptr);
        table.reset(loaded);
        name.copy(streamed_name, kMaxPath - 1);
        live_before_stream = CountLiveAllocations();
        stream = StreamMDXTable(streamed_name, nullptr, nullptr, observer, nullptr);
        live_after_stream = CountLiveAllocations();
    }
    char loaded_name[kMaxPath] = {};
    char streamed_name[kMaxPath] = {};
    CMDXResult load;
    std::unique_ptr<CMDXData> table;
    CMDXResult stream;
    RowsObserver observer;
    std::size_t live_before_stream = 0;
    std::size_t live_after_stream = 0;
};

class MDXStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(MDXStreamTest, RowsToldAreTheLoadedTable)
{
    const StreamCase& c = GetParam();
    TempDir directory;
    const Readings readings(directory.write("wave.mdx", c.content));
    const CMDXResult& load = readings.load;
    const CMDXResult& stream = readings.stream;
    const RowsObserver& observer = readings.observer;
    const CMDXData* table = readings.table.get();
    EXPECT_EQ(readings.live_after_stream, readings.live_before_stream) << "the window is released";

    ASSERT_TRUE(load.IsLoaded());
    EXPECT_EQ(stream.m_eMessage, load.m_eMessage);
    EXPECT_TRUE(observer.in_order);
    EXPECT_TRUE(observer.in_window);
    EXPECT_LE(observer.largest_window, kMDXWindowRows);
    ASSERT_EQ(observer.rows.size(), c.rows_told);
    for (std::uint32_t i = 0; i < c.rows_told; ++i) {
        EXPECT_EQ(bits(observer.rows[i].frequency), bits(table->m_pdFrequency[i])) << i;
        EXPECT_EQ(bits(observer.rows[i].amplitude), bits(table->m_pdAmplitude[i])) << i;
        EXPECT_EQ(bits(observer.rows[i].phase), bits(table->m_pdPhase[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MDXStreamTest, ::testing::ValuesIn(kStreamCases), CaseName());

struct RefusalCase {
    const char* name;
    std::string content;
};
HX_PRINTS_AS_NAME(RefusalCase)

const RefusalCase kRefusalCases[] = {
    {"invalid_type", "TYP:=X\nLEN:=1\nEND:=\n"},
    {"too_few_channels", "TYP:=8\nDIM:=2\nLEN:=1\nEND:=\n"},
    {"no_data", "LEN:=0\nEND:=\n"},
    {"text_line_missing", "LEN:=3\nEND:=\n1;2;3;\n"},
    {"text_separator_missing_after_a_window",
     text_rows(kMDXWindowRows + 1, kMDXWindowRows + 2, "7;8\n")},
};

class MDXStreamRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MDXStreamRefusalTest, SameResultAsTheLoad)
{
    const RefusalCase& c = GetParam();
    TempDir directory;
    const Readings read(directory.write("wave.mdx", c.content));
    ASSERT_FALSE(read.load.IsLoaded());
    EXPECT_EQ(read.stream.m_eMessage, read.load.m_eMessage);
    EXPECT_EQ(read.stream.m_nLine, read.load.m_nLine);
    EXPECT_EQ(read.stream.m_nRow, read.load.m_nRow);
    EXPECT_EQ(read.stream.m_bEndOfFile, read.load.m_bEndOfFile);
    EXPECT_EQ(read.stream.m_nSeparators, read.load.m_nSeparators);
    EXPECT_TRUE(read.observer.in_order);
    EXPECT_EQ(read.live_after_stream, read.live_before_stream);
}

INSTANTIATE_TEST_SUITE_P(Files, MDXStreamRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         CaseName());

bool refuses_large_blocks(std::size_t bytes)
{
    return bytes <= 1000;
}

// The table for all rows is asked for as the load asks for it: refused alike, with the
// bytes of its three arrays, and nothing is left behind.
TEST(MDXStream, TableThatCannotBeHadIsRefusedAsByTheLoad)
{
    TempDir directory;
    const std::string name = directory.write("wave.mdx", text_rows(200));
    char streamed_name[kMaxPath] = {};
    name.copy(streamed_name, kMaxPath - 1);
    RowsObserver observer;
    const std::size_t live = CountLiveAllocations();
    const AllocationHook previous = SetAllocationHook(&refuses_large_blocks);
    const CMDXResult stream = StreamMDXTable(streamed_name, nullptr, nullptr, observer, nullptr);
    SetAllocationHook(previous);
    EXPECT_EQ(stream.m_eMessage, MDX_MESSAGE_INSUFFICIENT_MEMORY);
    EXPECT_EQ(stream.m_nBytes, 4800u);
    EXPECT_TRUE(observer.rows.empty());
    EXPECT_EQ(CountLiveAllocations(), live);
}

}  // namespace
