// Several channels read at once from a table or a WAV file, one time axis for all of them,
// and the file each channel's series is written to.
#include "hosts/mdxtool/ChannelFiles.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/waveform/WavWaveform.h"
#include "hosts/waveform/Waveform.h"
#include "tests/waveform/WavBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mdxfiles::MdxFormat;
using mdxtool::channel_files;
using mdxtool::read_refusing;
using program_kit::HostError;
using waveform::ChannelChoice;
using waveform::MultiChannelWaveform;
using waveform::read_text_channels;
using waveform::read_wav_channels;
using waveform::RecordError;
using waveform::WaveformChannel;

namespace {

const char kThreeChannels[] =
    "Zeit;Kanal;U1;I 1;U2\n0;A;1;10;100\n0,001;A;2;20;200\n0,001;A;2,5;25;250\n"
    "0,002;A;3;30;300\n0,003;A;4;40;400\n";

std::vector<std::string> names_of(const MultiChannelWaveform& wave)
{
    std::vector<std::string> names;
    for (const WaveformChannel& channel : wave.channels) names.push_back(channel.name);
    return names;
}

TEST(ChannelReading, ChosenColumnsInTheOrderGivenOnOneTimeAxis)
{
    struct Case {
        ChannelChoice choice;
        std::vector<std::string> names;
        std::vector<double> last_values;  // each channel's last value
    };
    const Case cases[] = {
        {{{"u2", "3"}}, {"U2", "U1"}, {400, 4}},
        {{{}, true}, {"U1", "I 1", "U2"}, {4, 40, 400}},
        {{}, {"U1"}, {4}},
    };
    for (const Case& c : cases) {
        const MultiChannelWaveform wave = read_text_channels(kThreeChannels, "w.csv", c.choice);
        EXPECT_EQ(names_of(wave), c.names);
        // The repeated time keeps every channel's later value.
        EXPECT_EQ(wave.time, (std::vector<double>{0, 0.001, 0.002, 0.003}));
        for (std::size_t k = 0; k < wave.channels.size(); ++k) {
            ASSERT_EQ(wave.channels[k].values.size(), 4u);
            EXPECT_EQ(wave.channels[k].values.back(), c.last_values[k]) << c.names[k];
            EXPECT_EQ(wave.channels[k].values[1], wave.channels[k].values[0] * 2.5) << c.names[k];
        }
    }
}

TEST(ChannelReading, ColumnsThatCanNotBeChannels)
{
    struct Case {
        std::vector<std::string> columns;
        const char* message;
    };
    const Case cases[] = {
        {{"3", "U1"}, "w.csv: --column 3 and --column U1 are the same column"},
        {{"2"}, "w.csv: --column 2 is a column of text"},
        {{"Kanal"}, "w.csv: --column Kanal is a column of text"},
        {{"zeit"}, "w.csv: --column zeit is the time column"},
        {{"U3"}, "w.csv: no column named 'U3' (the value columns are U1, I 1, U2)"},
    };
    for (const Case& c : cases) {
        try {
            read_refusing([&] { return read_text_channels(kThreeChannels, "w.csv", {c.columns}); });
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const HostError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// With --decimal-comma a comma-separated table is one column; the message says why.
TEST(ChannelReading, DecimalCommaAskedOfACommaTable)
{
    try {
        read_refusing([] {
            return read_text_channels("t,v\n0,1\n1,2\n", "w.csv", {{}, false, true});
        });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "w.csv:2: one column only: a time column and a value column are needed (with "
                  "--decimal-comma a comma separates no fields)");
    }
}

TEST(ChannelReading, EveryChannelOfAWavFile)
{
    std::vector<std::int16_t> samples;
    for (int n = 0; n < 8; ++n) {
        for (int channel = 0; channel < 3; ++channel)
            samples.push_back(static_cast<std::int16_t>(1000 * channel + n));
    }
    const std::string bytes = wav_bytes(8000, 3, samples);
    const MultiChannelWaveform all = read_wav_channels(bytes, "three.wav", {{}, true});
    EXPECT_EQ(names_of(all), (std::vector<std::string>{"channel 1", "channel 2", "channel 3"}));
    EXPECT_EQ(all.time.size(), 8u);
    EXPECT_EQ(all.channels[2].values[5], 2005.0 / 32768.0);
    const MultiChannelWaveform two = read_wav_channels(bytes, "three.wav", {{"3", "1"}});
    EXPECT_EQ(names_of(two), (std::vector<std::string>{"channel 3", "channel 1"}));
    EXPECT_EQ(two.channels[1].values[5], 5.0 / 32768.0);
    EXPECT_THROW(read_wav_channels(bytes, "three.wav", {{"2", "2"}}), RecordError);
}

TEST(ChannelFiles, OutputNamedAfterEachChannel)
{
    struct Case {
        const char* output;
        MdxFormat format;
        std::vector<std::string> channels;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"out/run.mdx",
         MdxFormat::text,
         {"U1", "I 1 [A]"},
         {"out/run-U1.mdx", "out/run-I_1__A_.mdx"}},
        {"run", MdxFormat::binary8, {"a/b:c", "x.y-z_"}, {"run-a_b_c.mdx", "run-x.y-z_.mdx"}},
        {"run.MDX", MdxFormat::binary4, {"\xC3\xBC"}, {"run-__.MDX"}},
        {"run.mdk", MdxFormat::pair, {"U1"}, {"run-U1.mdk"}},
        {"run", MdxFormat::pair, {"U1"}, {"run-U1"}},
        {"r", MdxFormat::text, {std::string(70, 'v')}, {"r-" + std::string(64, 'v') + ".mdx"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(channel_files(c.output, c.format, c.channels, "w.csv"), c.files) << c.output;
    }
    try {
        channel_files("run.mdx", MdxFormat::text, {"U 1", "U1", "U_1"}, "w.csv");
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "w.csv: channels 'U 1' and 'U_1' both give the file run-U_1.mdx");
    }
}

// Names that differ only in case are one file where the file system ignores case
// (Windows): refused there; elsewhere two files, with a warning.
TEST(ChannelFiles, NamesDifferingOnlyInCaseAreOneFileOnWindows)
{
    std::vector<std::string> warnings;
    const auto warn = [&warnings](const std::string& text) { warnings.push_back(text); };
#ifdef _WIN32
    try {
        channel_files("run.mdx", MdxFormat::text, {"Ia", "IA"}, "r.cfg", 10, warn);
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "r.cfg: channels 'Ia' and 'IA' both give the file run-IA.mdx");
    }
#else
    EXPECT_EQ(channel_files("run.mdx", MdxFormat::text, {"Ia", "IA"}, "r.cfg", 10, warn),
              (std::vector<std::string>{"run-Ia.mdx", "run-IA.mdx"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("channels 'Ia' and 'IA' give the files run-Ia.mdx and "
                                "run-IA.mdx, which differ only in case",
                                0),
              0u);
#endif
}

}  // namespace
