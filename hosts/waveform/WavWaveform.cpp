#include "hosts/waveform/WavWaveform.h"

#include "hosts/program_kit/WorkerThreads.h"
#include "hosts/waveform/RecordError.h"
#include "platform/CCharacters.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

namespace waveform {

namespace {

std::uint32_t little_endian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint32_t little_endian16(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The sample formats read here: PCM, IEEE float, A-law, mu-law and the two ADPCMs, which
// libsndfile decodes itself (other codecs, MPEG among them, go to libraries that write
// their complaints to stderr), and the extensible form of PCM and float.
bool known_sample_format(std::string_view bytes, std::size_t chunk, std::uint64_t size)
{
    if (size < 16) return false;
    std::uint32_t tag = little_endian16(bytes, chunk + 8);
    if (tag == 0xFFFE && size >= 40) tag = little_endian16(bytes, chunk + 8 + 24);
    return tag == 1 || tag == 2 || tag == 3 || tag == 6 || tag == 7 || tag == 0x11;
}

// Walks the chunks after the RIFF header up to the data chunk; throws when a chunk, the
// data chunk in particular, claims more bytes than the file holds, or when the format
// chunk names a sample format not read here.
void check_chunks(std::string_view bytes, const std::string& file_name)
{
    if (bytes.substr(0, 4) == "RF64") return;  // sizes in a ds64 chunk: libsndfile checks them
    std::size_t at = 12;
    bool format_seen = false;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = little_endian32(bytes, at + 4);
        const std::uint64_t available = bytes.size() - at - 8;
        if (id == "data") {
            if (size > available) {
                throw record_error(file_name + ": WAV file cut short: its data chunk holds " +
                                   std::to_string(available) + " of " + std::to_string(size) +
                                   " bytes");
            }
            if (!format_seen)
                throw record_error(file_name + ": WAV file without a format chunk before its data");
            return;
        }
        if (size > available) break;
        if (id == "fmt ") {
            if (!known_sample_format(bytes, at, size)) {
                throw record_error(file_name +
                                   ": WAV samples in a format not read here (PCM, float, A-law, "
                                   "mu-law or ADPCM are)");
            }
            format_seen = true;
        }
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    throw record_error(file_name + ": WAV file cut short: it ends before its data chunk");
}

// libsndfile's virtual I/O over the bytes in memory.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t memory_length(void* data)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t memory_seek(sf_count_t offset, int whence, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target += file->position;
    if (whence == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    file->position = target;
    return target;
}

sf_count_t memory_read(void* destination, sf_count_t count, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t available = size - file->position;
    const sf_count_t taken = count < available ? count : available;
    if (taken <= 0) return 0;
    std::memcpy(destination, file->bytes.data() + file->position, static_cast<std::size_t>(taken));
    file->position += taken;
    return taken;
}

sf_count_t memory_write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t memory_tell(void* data)
{
    return static_cast<MemoryFile*>(data)->position;
}

int chosen_channel(const std::string& channel, int channels, const std::string& file_name)
{
    if (channel.empty()) return 0;
    bool digits = channel.size() <= 9;
    for (const char c : channel) digits = digits && IsCDigit(c);
    const long number = digits ? std::stol(channel) : 0;
    if (number < 1 || number > channels) {
        throw column_refused(file_name, channel,
                             ": a WAV file's channels are 1 to " + std::to_string(channels));
    }
    return static_cast<int>(number - 1);
}

}  // namespace

bool looks_like_wav(std::string_view bytes)
{
    return bytes.size() >= 12 && (bytes.substr(0, 4) == "RIFF" || bytes.substr(0, 4) == "RF64") &&
           bytes.substr(8, 4) == "WAVE";
}

Waveform read_wav_waveform(std::string_view bytes, const std::string& file_name,
                           const std::string& channel)
{
    MultiChannelWaveform wave = read_wav_channels(bytes, file_name, {{channel}});
    return take_channel(wave, 0);
}

namespace {

// libsndfile's reading of the bytes, closed when it goes out of scope.
class OpenWav {
public:
    OpenWav(std::string_view bytes, const std::string& file_name) : memory_{bytes, 0}
    {
        check_chunks(bytes, file_name);
        SF_VIRTUAL_IO io{&memory_length, &memory_seek, &memory_read, &memory_write, &memory_tell};
        file_ = sf_open_virtual(&io, SFM_READ, &info_, &memory_);
        if (file_ == nullptr) {
            throw record_error(file_name +
                               ": not a WAV file libsndfile reads: " + sf_strerror(nullptr));
        }
        if (info_.samplerate <= 0 || info_.channels <= 0) {
            sf_close(file_);
            throw record_error(file_name + ": WAV file without a sample rate or channels");
        }
    }
    OpenWav(const OpenWav&) = delete;
    OpenWav& operator=(const OpenWav&) = delete;
    ~OpenWav() { sf_close(file_); }

    SNDFILE* file() const { return file_; }
    const SF_INFO& info() const { return info_; }

private:
    MemoryFile memory_;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

// The channels (from 0) the choice names, each once.
std::vector<std::size_t> chosen_channels(const SF_INFO& info, const std::string& file_name,
                                         const ChannelChoice& choice)
{
    std::vector<std::size_t> chosen;
    for (int i = 0; choice.all && i < info.channels; ++i)
        chosen.push_back(static_cast<std::size_t>(i));
    const std::vector<std::string> named =
        choice.columns.empty() ? std::vector<std::string>{""} : choice.columns;
    for (std::size_t k = 0; !choice.all && k < named.size(); ++k) {
        chosen.push_back(
            static_cast<std::size_t>(chosen_channel(named[k], info.channels, file_name)));
        for (std::size_t j = 0; j < k; ++j) {
            if (chosen[j] == chosen[k]) {
                throw same_column_twice(file_name, named[j], named[k], "channel");
            }
        }
    }
    return chosen;
}

}  // namespace

std::vector<std::string> wav_channel_columns(std::string_view bytes, const std::string& file_name,
                                             const ChannelChoice& choice)
{
    const OpenWav wav(bytes, file_name);
    std::vector<std::string> columns;
    for (const std::size_t index : chosen_channels(wav.info(), file_name, choice))
        columns.push_back(std::to_string(index + 1));
    return columns;
}

namespace {

// Frames of one read of libsndfile, and of one thread's share of the decoding: whole
// blocks from the first frame on, so that the blocks, and so the first sample found
// wrong, are the same whatever the number of threads.
constexpr std::size_t kBlockFrames = 4096;
constexpr std::size_t kChunkFrames = 256 * kBlockFrames;
constexpr unsigned kMostThreads = 8;

// Sample formats libsndfile seeks in frame by frame (no blocks of encoded frames): a
// chunk of their frames is read by a handle of its own from its first frame on.
bool seeks_to_any_frame(const SF_INFO& info)
{
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return true;
        default:
            return false;
    }
}

// Frames [from, to) of the file (opened at frame from) into outputs[c] for the chosen
// channels, and their times n / rate into time where it is given; empty, or what went wrong.
std::string decode_frames(SNDFILE* file, const SF_INFO& info,
                          const std::vector<std::size_t>& chosen, double* const* outputs,
                          double* time, std::size_t from, std::size_t to,
                          const std::string& file_name)
{
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    const double rate = static_cast<double>(info.samplerate);
    std::vector<double> block(kBlockFrames * channels);
    std::size_t done = from;
    while (done < to) {
        const sf_count_t wanted =
            static_cast<sf_count_t>(std::min<std::size_t>(kBlockFrames, to - done));
        const sf_count_t got = sf_readf_double(file, block.data(), wanted);
        if (got <= 0) {
            return file_name + ": WAV file cut short: " + std::to_string(done) + " of " +
                   std::to_string(info.frames) + " frames could be read";
        }
        for (std::size_t c = 0; c < chosen.size(); ++c) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
                const double sample = block[i * channels + chosen[c]];
                if (!std::isfinite(sample)) {
                    return file_name + ": sample " + std::to_string(done + i + 1) +
                           " is not a finite number";
                }
                outputs[c][done + i] = sample;
            }
        }
        if (time != nullptr) {
            for (std::size_t i = done; i < done + static_cast<std::size_t>(got); ++i)
                time[i] = static_cast<double>(i) / rate;
        }
        done += static_cast<std::size_t>(got);
    }
    return "";
}

// Every frame of the chosen channels into outputs (and the times into time where it is
// given): in chunks of kChunkFrames on several threads, each by a handle of its own, where
// the format seeks to any frame; else in one sweep by wav's handle. What went wrong first
// in the frames' order is thrown, whichever thread found it.
void decode_all_frames(const OpenWav& wav, std::string_view bytes, const std::string& file_name,
                       const std::vector<std::size_t>& chosen, double* const* outputs, double* time)
{
    const SF_INFO& info = wav.info();
    const std::size_t frames = static_cast<std::size_t>(info.frames);
    const bool in_chunks = seeks_to_any_frame(info) && frames > kChunkFrames;
    if (!in_chunks) {
        const std::string wrong =
            decode_frames(wav.file(), info, chosen, outputs, time, 0, frames, file_name);
        if (!wrong.empty()) throw record_error(wrong);
        return;
    }
    const std::size_t chunks = (frames + kChunkFrames - 1) / kChunkFrames;
    std::vector<std::string> wrong(chunks);
    std::vector<std::exception_ptr> failures(chunks);
    // Each chunk keeps its own failure, so that the first one in the file is told.
    program_kit::run_spread(chunks, program_kit::usable_threads(kMostThreads), [&](std::size_t k) {
        try {
            const std::size_t from = k * kChunkFrames;
            const std::size_t to = std::min(frames, from + kChunkFrames);
            const OpenWav own(bytes, file_name);
            if (sf_seek(own.file(), static_cast<sf_count_t>(from), SEEK_SET) !=
                static_cast<sf_count_t>(from)) {
                wrong[k] = file_name + ": WAV file cut short: " + std::to_string(from) + " of " +
                           std::to_string(frames) + " frames could be read";
                return;
            }
            wrong[k] =
                decode_frames(own.file(), own.info(), chosen, outputs, time, from, to, file_name);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    });
    for (std::size_t k = 0; k < chunks; ++k) {
        if (failures[k]) std::rethrow_exception(failures[k]);
        if (!wrong[k].empty()) throw record_error(wrong[k]);
    }
}

// The frame count of a file a fit can take, refused as read_wav_channels refuses it.
std::size_t checked_frames(const OpenWav& wav, std::string_view bytes, const std::string& file_name)
{
    const SF_INFO& info = wav.info();
    if (info.frames < static_cast<sf_count_t>(kWaveformMinimumSamples)) {
        throw record_error(file_name + ": " + std::to_string(info.frames) +
                           " samples, fewer than the " + std::to_string(kWaveformMinimumSamples) +
                           " a fit needs");
    }
    const std::size_t frames = static_cast<std::size_t>(info.frames);
    if (frames > bytes.size()) throw record_error(file_name + ": WAV file cut short");
    return frames;
}

}  // namespace

std::size_t wav_frame_count(std::string_view bytes, const std::string& file_name)
{
    const OpenWav wav(bytes, file_name);
    return wav.info().frames > 0 ? static_cast<std::size_t>(wav.info().frames) : 0;
}

MultiChannelWaveform read_wav_channels(std::string_view bytes, const std::string& file_name,
                                       const ChannelChoice& choice)
{
    const OpenWav wav(bytes, file_name);
    const std::vector<std::size_t> chosen = chosen_channels(wav.info(), file_name, choice);
    const std::size_t frames = checked_frames(wav, bytes, file_name);
    MultiChannelWaveform wave;
    wave.time.resize(frames);
    std::vector<double*> outputs;
    for (const std::size_t index : chosen)
        wave.channels.push_back(
            {"channel " + std::to_string(index + 1), std::vector<double>(frames), {}});
    for (WaveformChannel& channel : wave.channels) outputs.push_back(channel.values.data());
    decode_all_frames(wav, bytes, file_name, chosen, outputs.data(), wave.time.data());
    return wave;
}

void read_wav_channel_into(std::string_view bytes, const std::string& file_name,
                           const std::string& channel, Waveform& wave)
{
    const OpenWav wav(bytes, file_name);
    const std::vector<std::size_t> chosen = chosen_channels(wav.info(), file_name, {{channel}});
    const std::size_t frames = checked_frames(wav, bytes, file_name);
    const bool times_kept = wave.time.size() == frames;
    if (!times_kept) wave.time = std::vector<double>(frames);
    if (wave.value.size() != frames) wave.value = std::vector<double>(frames);
    wave.value_name = "channel " + std::to_string(chosen[0] + 1);
    wave.value_unit.clear();
    double* output = wave.value.data();
    decode_all_frames(wav, bytes, file_name, chosen, &output,
                      times_kept ? nullptr : wave.time.data());
}

}  // namespace waveform
