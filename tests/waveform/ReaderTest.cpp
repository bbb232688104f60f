// The waveform and table readers on the files people have: oscilloscope exports with their
// header lines, simulator CSVs, ngspice wrdata, WAV files; and on what they must refuse,
// with the file and line in one message.
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/waveform/NumberTable.h"
#include "hosts/waveform/WavWaveform.h"
#include "hosts/waveform/Waveform.h"
#include "tests/waveform/WavBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using mdxtool::read_refusing;
using program_kit::HostError;
using program_kit::kExitUsage;
using waveform::looks_like_wav;
using waveform::MultiChannelWaveform;
using waveform::NumberTable;
using waveform::read_number_table;
using waveform::read_text_waveform;
using waveform::read_wav_channel_into;
using waveform::read_wav_channels;
using waveform::read_wav_waveform;
using waveform::Waveform;

namespace {

TEST(TextWaveform, OscilloscopeExportWithHeaderLines)
{
    const std::string text =
        "Model,DSO-X 2024A\r\nSerial,MY1234\r\n\r\nx-axis,1,2\r\nsecond,Volt,Volt\r\n"
        "-1.000e-03,0.5,1.5\r\n-0.999e-03,0.6,1.6\r\n-0.998e-03,0.7,1.7,\r\n-0.997e-03, 0.8 "
        ",1.8\r\n";
    const Waveform second = read_text_waveform(text, "scope.csv", "3");
    EXPECT_EQ(second.value_name, "Volt");
    EXPECT_EQ(second.time, (std::vector<double>{-1.000e-03, -0.999e-03, -0.998e-03, -0.997e-03}));
    EXPECT_EQ(second.value, (std::vector<double>{1.5, 1.6, 1.7, 1.8}));
    EXPECT_EQ(read_text_waveform(text, "scope.csv", "").value,
              (std::vector<double>{0.5, 0.6, 0.7, 0.8}));
}

TEST(TextWaveform, ColumnsByName)
{
    const std::string sim =
        "time,EMF,IS,V,I,dV,dI\n0,1,2,3,4,5,6\n1,1,2,3,4,5,6\n2,1,2,3,4,5,6\n3,1,2,3,4,5,6\n";
    const Waveform v = read_text_waveform(sim, "run.csv", "v");
    EXPECT_EQ(v.value_name, "V");
    EXPECT_EQ(v.value, (std::vector<double>{3, 3, 3, 3}));
    EXPECT_EQ(read_text_waveform(sim, "run.csv", "").value_name, "EMF");
}

TEST(TextWaveform, NgspiceWrdata)
{
    const std::string text =
        " 0.00000000e+00  1.75607530e-27 \n 2.00000000e-07  7.51791711e-20 \n"
        " 4.00000000e-07  1.20745100e-16 \n 1.40000000e-06  -3.5e-15 \n";
    const Waveform wave = read_text_waveform(text, "out.txt", "");
    EXPECT_EQ(wave.value_name, "column 2");
    EXPECT_EQ(wave.time, (std::vector<double>{0.0, 2e-7, 4e-7, 1.4e-6}));
    EXPECT_EQ(wave.value.back(), -3.5e-15);
    // A time point repeated where ngspice restarts its step: the later value holds.
    const Waveform restarted = read_text_waveform("0 1\n1 2\n1 2.5\n2 3\n3 4\n", "out.txt", "");
    EXPECT_EQ(restarted.time, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(restarted.value, (std::vector<double>{1, 2.5, 3, 4}));
}

struct BadText {
    const char* name;
    std::string text;
    const char* column;
    const char* message;  // the whole message
};

class BadWaveformText : public testing::TestWithParam<BadText> {};

TEST_P(BadWaveformText, OneMessageWithFileAndLine)
{
    const BadText& c = GetParam();
    try {
        read_refusing([&] { return read_text_waveform(c.text, "w.csv", c.column); });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadWaveformText,
    testing::Values(
        BadText{"OneColumn", "v\n1\n2\n3\n4\n", "",
                "w.csv:2: one column only: a time column and a value column are needed"},
        BadText{"NaNSample", "t,v\n0,1\n1,nan\n2,3\n3,4\n", "",
                "w.csv:3: field 2 is not a finite number: 'nan'"},
        BadText{"NaNInTheFirstRow", "t,v\n0,NaN\n1,2\n", "",
                "w.csv:2: field 2 is not a finite number: 'NaN'"},
        BadText{"Infinity", "0 1\n1 -inf\n", "", "w.csv:2: field 2 is not a finite number: '-inf'"},
        BadText{"BeyondDouble", "0;1\n1;1e999\n", "",
                "w.csv:2: field 2 is beyond the range of a double: '1e999'"},
        BadText{"TextInTheNumbers", "0,1\n1,2\n2,3 V\n", "",
                "w.csv:3: field 2 is not a number: '3 V'"},
        BadText{"MissingField", "0,1,2\n1,2,3\n2,3\n", "",
                "w.csv:3: 2 fields where the lines of numbers before have 3"},
        BadText{"EmptyField", "0,1,2\n1,,3\n", "", "w.csv:2: field 2 is empty"},
        BadText{"TimeGoingBack", "0,1\n1,2\n0.5,3\n2,4\n", "",
                "w.csv:3: time 0.5 is before 1 of the line before: the times must increase"},
        BadText{"TooFewDistinctTimes", "0,1\n1,2\n1,3\n2,4\n", "",
                "w.csv: 4 lines of numbers, but their time column (column 1) holds 3 distinct "
                "times, fewer than the 4 samples a fit needs"},
        BadText{"TooFewSamples", "0,1\n1,2\n", "",
                "w.csv: 2 samples, fewer than the 4 a fit needs"},
        BadText{"NoNumbers", "time,value\nabc,def\n", "",
                "w.csv:2: no line of numbers: the last line's field 1 is not a number: 'abc', "
                "and it has 0 of the 2 numbers a line beside text columns needs (read as fields "
                "separated by commas, decimal points)"},
        BadText{"Empty", "", "", "w.csv: no line of numbers (the file is empty)"},
        BadText{"BinaryGarbage",
                std::string("\x7f"
                            "ELF\x02\x01\x01\x00\x00\x00",
                            10),
                "", "w.csv:1: binary data (a zero byte), not a table of numbers"},
        BadText{"ColumnOutOfRange", "0,1\n1,2\n2,3\n3,4\n", "3",
                "w.csv: --column 3: the table has columns 1 to 2, the first of them the time; the "
                "values are in 2 to 2"},
        BadText{"UnknownName", "t,a\n0,1\n1,2\n2,3\n3,4\n", "b",
                "w.csv: no column named 'b' (the value columns are a)"},
        BadText{"TimeByName", "t,a\n0,1\n1,2\n2,3\n3,4\n", "T",
                "w.csv: --column T is the time column"}),
    [](const testing::TestParamInfo<BadText>& case_info) {
        return std::string(case_info.param.name);
    });

TEST(WavWaveform, SamplesAtTheSampleRate)
{
    // Two channels of 16-bit PCM at 8 kHz: channel 2 holds n * 1000.
    std::vector<std::int16_t> samples;
    for (int n = 0; n < 16; ++n) {
        samples.push_back(static_cast<std::int16_t>(-n));
        samples.push_back(static_cast<std::int16_t>(n * 1000));
    }
    const std::string bytes = wav_bytes(8000, 2, samples);
    ASSERT_TRUE(looks_like_wav(bytes));
    const Waveform wave = read_wav_waveform(bytes, "two.wav", "2");
    ASSERT_EQ(wave.time.size(), 16u);
    EXPECT_EQ(wave.value_name, "channel 2");
    EXPECT_EQ(wave.time[3], 3.0 / 8000.0);
    EXPECT_EQ(wave.value[3], 3000.0 / 32768.0);
}

TEST(WavWaveform, LongRecordsFrameByFrame)
{
    // Records longer than the reader's share of frames a thread (2^20): each frame in its
    // place however the frames were split, each channel whether read with the others, on its
    // own, or into the arrays of the channel read before it.
    struct Case {
        const char* name;
        std::size_t frames;
        std::uint16_t channels;
    };
    const Case cases[] = {
        {"OneChannelJustOverAShare", (std::size_t{1} << 20) + 1, 1},
        {"ThreeChannelsOfTwoSharesAndAHalf", 5 * (std::size_t{1} << 19) + 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sample = [](std::size_t frame, std::size_t channel) {
            return static_cast<std::int16_t>(
                static_cast<int>((frame * 7 + channel * 4099) % 65536) - 32768);
        };
        std::vector<std::int16_t> interleaved;
        interleaved.reserve(c.frames * c.channels);
        for (std::size_t n = 0; n < c.frames; ++n)
            for (std::size_t k = 0; k < c.channels; ++k) interleaved.push_back(sample(n, k));
        const std::string bytes = wav_bytes(48000, c.channels, interleaved);
        MultiChannelWaveform all = read_wav_channels(bytes, "long.wav", {{}, true});
        ASSERT_EQ(all.channels.size(), c.channels);
        Waveform reused;
        for (std::size_t k = 0; k < c.channels; ++k) {
            read_wav_channel_into(bytes, "long.wav", std::to_string(k + 1), reused);
            const Waveform alone = read_wav_waveform(bytes, "long.wav", std::to_string(k + 1));
            ASSERT_EQ(reused.value.size(), c.frames);
            EXPECT_EQ(reused.value_name, "channel " + std::to_string(k + 1));
            EXPECT_EQ(reused.time, all.time);
            EXPECT_EQ(alone.time, all.time);
            EXPECT_EQ(reused.value, all.channels[k].values);
            EXPECT_EQ(alone.value, all.channels[k].values);
            std::size_t wrong = 0;
            for (std::size_t n = 0; n < c.frames; ++n) {
                if (all.channels[k].values[n] != sample(n, k) / 32768.0 ||
                    all.time[n] != static_cast<double>(n) / 48000.0)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0u) << "channel " << k + 1;
        }
    }
}

TEST(WavWaveform, CutShortOrNotAWav)
{
    const std::string whole = wav_bytes(8000, 1, std::vector<std::int16_t>(100, 5));
    struct Case {
        std::string bytes;
        const char* channel;
        const char* message;
    };
    const Case cases[] = {
        {whole.substr(0, whole.size() - 7), "",
         "a.wav: WAV file cut short: its data chunk holds 193 of 200 bytes"},
        {whole.substr(0, 30), "", "a.wav: WAV file cut short: it ends before its data chunk"},
        {whole, "2", "a.wav: --column 2: a WAV file's channels are 1 to 1"},
        {whole.substr(0, 12) + std::string(40, 'x'), "",
         "a.wav: WAV file cut short: it ends before its data chunk"},
    };
    for (const Case& c : cases) {
        try {
            read_refusing([&] { return read_wav_waveform(c.bytes, "a.wav", c.channel); });
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const HostError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(NumberTable, SeparatorsAndNames)
{
    const NumberTable semicolons =
        read_number_table("# title\n\"h\"; \"mag\" ;phase\n1;100;0\n3; 5.5 ;-30\n", "t.csv");
    EXPECT_EQ(semicolons.names, (std::vector<std::string>{"h", "mag", "phase"}));
    EXPECT_EQ(semicolons.names_line, 2u);
    EXPECT_EQ(semicolons.columns[1], (std::vector<double>{100, 5.5}));
    EXPECT_EQ(semicolons.row_line(0), 3u);
    EXPECT_EQ(semicolons.row_line(1), 4u);
    const NumberTable blanks = read_number_table(
        "\xEF\xBB\xBF"
        "1\t2  3\n+4 5e0 .6\n",
        "t.txt");
    EXPECT_TRUE(blanks.names.empty());
    EXPECT_EQ(blanks.columns[0], (std::vector<double>{1, 4}));
    EXPECT_EQ(blanks.columns[2], (std::vector<double>{3, 0.6}));
    // Blank lines between the numbers.
    const NumberTable gaps = read_number_table("t v\n0 1\n\n\n1 2\n2 3\n\n3 4\n", "t.txt");
    EXPECT_EQ(gaps.row_count(), 4u);
    EXPECT_EQ(gaps.row_line(0), 2u);
    EXPECT_EQ(gaps.row_line(1), 5u);
    EXPECT_EQ(gaps.row_line(2), 6u);
    EXPECT_EQ(gaps.row_line(3), 8u);
    // The numbers begin on the last line, which has no line feed.
    EXPECT_EQ(read_number_table("a,b\n1,2", "t.csv").columns[1], (std::vector<double>{2}));
}

// A file large enough to be read in pieces by several threads: the rows in order, and the
// line of a fault far into it, behind a blank line in another piece.
TEST(NumberTable, LargeFilesReadInPieces)
{
    std::string text = "time,value\n";
    for (int i = 0; i < 300000; ++i) {
        text += std::to_string(i) + "," + std::to_string(2 * i) + "\n";
        if (i == 1000) text += "\n";
    }
    const NumberTable table = read_number_table(text, "big.csv");
    ASSERT_EQ(table.row_count(), 300000u);
    EXPECT_EQ(table.columns[1][299999], 599998.0);
    EXPECT_EQ(table.row_line(1000), 1002u);
    EXPECT_EQ(table.row_line(1001), 1004u);
    EXPECT_EQ(table.row_line(299999), 300002u);
    const std::size_t at = text.find("\n250000,");
    try {
        read_refusing([&] {
            return read_number_table(text.substr(0, at + 1) + "250000,x\n" + text.substr(at + 1),
                                     "big.csv");
        });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()), "big.csv:250003: field 2 is not a number: 'x'");
    }
}

}  // namespace
