// A WAV file of 16-bit PCM samples in memory, written as the RIFF layout says, for tests
// of the WAV reader and of fit on WAV files.
#ifndef HARMONODE_TESTS_WAVEFORM_WAVBYTES_H
#define HARMONODE_TESTS_WAVEFORM_WAVBYTES_H

#include <cstdint>
#include <string>
#include <vector>

// interleaved: channels samples per frame.
inline std::string wav_bytes(std::uint32_t rate, std::uint16_t channels,
                             const std::vector<std::int16_t>& interleaved)
{
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const std::uint32_t data_size = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::string out = "RIFF";
    put(out, 36 + data_size, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, channels, 2);
    put(out, rate, 4);
    put(out, rate * channels * 2u, 4);
    put(out, channels * 2u, 2);
    put(out, 16, 2);
    out += "data";
    put(out, data_size, 4);
    for (const std::int16_t sample : interleaved) put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

#endif
