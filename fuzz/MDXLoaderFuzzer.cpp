// fuzz_mdx_loader: the input becomes an MDX file, or a .mdk/.mda pair, in a private
// temporary directory, and LoadMDXFile reads it through the recording host.
//
// The input's first byte chooses the name the instance gives (selector below, bits 0 to 3)
// and a fault (bits 4 to 7: 0 none, n the nth file operation or allocation of the load
// fails); the rest is the file. For a pair the rest is split at the first "@@MDA@@": the header
// before it, the data after it, and without the marker there is no data file at all.
//
// A body that begins with "@@PAD@@" and one byte p gets, in front of the rest of its
// header (or single) file, a line without a key of 128 KiB - 128 + p bytes: the lines after
// it, and a single file's data block, then straddle the end of the file layer's first
// buffer of 128 KiB, which no input of at most 8 KiB reaches otherwise.
//
// Oracle, on every input: the result is 1 and no message was sent, or it is 0 and exactly
// one message was sent, beginning "Fourier: "; a fault that happened gives 0; a table left in the
// caller's place is destroyed without fault (AddressSanitizer checks the release, LeakSanitizer
// that nothing else stays behind); the name buffer stays terminated; no file handle stays open.
#include "fuzz/FuzzSupport.h"
#include "hosts/recording/RecordingHost.h"
#include "mdx/MDXData.h"
#include "plugin/MDXLoading.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

using recording::RecordingInstance;
using recording::Trace;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPairMarker = "@@MDA@@";
constexpr std::string_view kPaddingMarker = "@@PAD@@";
constexpr std::size_t kPaddingBase = 128 * 1024 - 128;

// What the instance names, chosen by the low three bits of the first byte, and the files
// on disk under the names the loader opens on POSIX: as given (names keep their case), a
// pair's header with the extension ending in k or K, its data file in a or A.
struct NameChoice {
    const char* name;    // as the "CH" parameter gives it
    bool absolute;       // the private directory in front of it
    const char* header;  // the single file, or a pair's header file
    const char* data;    // a pair's data file; null for a single file
};
constexpr NameChoice kNames[8] = {
    {"wave.mdx", false, "wave.mdx", nullptr}, {"WAVE.MDX", false, "WAVE.MDX", nullptr},
    {"wave", false, "wave", nullptr},         {"wave.mdkx", false, "wave.mdkx", nullptr},
    {"wave.mdx", true, "wave.mdx", nullptr},  {"set.mdk", false, "set.mdk", "set.mda"},
    {"SET.MDA", false, "SET.MDK", "SET.MDA"}, {"Set.Mdk", true, "Set.Mdk", "Set.Mda"},
};

// The private directory the files are written to.
std::string g_directory;

void remove_directory()
{
    fs::remove_all(g_directory);
}

// Named after the libFuzzer seed, so that runs with the same seed see the same names (the
// fuzzer learns from the bytes the library compares); the process number takes its place
// when another process holds that name.
void make_directory(int argc, char** argv)
{
    std::string seed = "0";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-seed=", 6) == 0) seed = argv[i] + 6;
    }
    const fs::path base = fs::temp_directory_path();
    g_directory = (base / ("harmonode-fuzz-seed-" + seed)).string();
    if (!fs::create_directory(g_directory)) {
        g_directory = (base / ("harmonode-fuzz-process-" + std::to_string(getpid()))).string();
        fs::remove_all(g_directory);
        fs::create_directories(g_directory);
    }
    std::atexit(&remove_directory);
}

void write_all(int fd, const void* bytes, std::size_t size)
{
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(fd, next, size);
        if (written <= 0) std::abort();
        next += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The file: `padding` bytes of a line without a key (0: none), then the bytes.
void write_file(const std::string& path, std::size_t padding, const std::uint8_t* bytes,
                std::size_t size)
{
    static const std::string padding_line = std::string(kPaddingBase + 255, 'x') + "\n";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    if (padding > 0) write_all(fd, padding_line.data() + padding_line.size() - padding, padding);
    write_all(fd, bytes, size);
    close(fd);
}

std::size_t open_file_handles()
{
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) std::abort();
    std::size_t count = 0;
    while (readdir(fds) != nullptr) ++count;
    closedir(fds);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    limit_allocations();
    make_directory(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t selector = size > 0 ? data[0] : 0;
    const NameChoice& choice = kNames[selector & 7];
    // Bit 3: the host has no directory to give; only absolute names are then found.
    const bool host_has_path = !choice.absolute || (selector & 8) == 0;
    const std::uint8_t* body = size > 0 ? data + 1 : data;
    std::size_t body_size = size > 0 ? size - 1 : 0;
    std::size_t padding = 0;
    const std::size_t padded = kPaddingMarker.size() + 1;
    if (body_size >= padded && std::memcmp(body, kPaddingMarker.data(), padded - 1) == 0) {
        padding = kPaddingBase + body[padded - 1];
        body += padded;
        body_size -= padded;
    }

    const std::string header_path = g_directory + "/" + choice.header;
    std::string data_path;
    if (choice.data != nullptr) {
        const std::string_view text(reinterpret_cast<const char*>(body), body_size);
        const std::size_t marker = text.find(kPairMarker);
        write_file(header_path, padding, body,
                   marker == std::string_view::npos ? body_size : marker);
        if (marker != std::string_view::npos) {
            data_path = g_directory + "/" + choice.data;
            const std::size_t data_begin = marker + kPairMarker.size();
            write_file(data_path, 0, body + data_begin, body_size - data_begin);
        }
    } else {
        write_file(header_path, padding, body, body_size);
    }

    Trace trace;
    trace.set_on(false);
    RecordingInstance instance(trace);
    if (host_has_path) instance.host_path = g_directory;

    char file_name[260] = {};
    const std::string given = choice.absolute ? g_directory + "/" + choice.name : choice.name;
    std::memcpy(file_name, given.c_str(), given.size() + 1);

    const std::size_t handles_before = open_file_handles();
    CMDXData* table = nullptr;
    plan_fault(selector >> 4);
    const std::int32_t result = LoadMDXFile(&instance, file_name, &table);
    const bool faulted = fault_happened();
    plan_fault(0);

    FUZZ_EXPECT(result == 0 || result == 1);
    if (result == 1) {
        FUZZ_EXPECT(instance.messages.empty());
        FUZZ_EXPECT(!faulted);
        FUZZ_EXPECT(table != nullptr);
        FUZZ_EXPECT(table->m_nCount == 0 ||
                    (table->m_pdFrequency != nullptr && table->m_pdAmplitude != nullptr &&
                     table->m_pdPhase != nullptr));
    } else {
        FUZZ_EXPECT(instance.messages.size() == 1);
        FUZZ_EXPECT(instance.messages[0].rfind("Fourier: ", 0) == 0);
    }
    FUZZ_EXPECT(std::memchr(file_name, '\0', sizeof file_name) != nullptr);
    // What the close callback does with the instance's table.
    delete table;
    FUZZ_EXPECT(open_file_handles() == handles_before);

    unlink(header_path.c_str());
    if (!data_path.empty()) unlink(data_path.c_str());
    return 0;
}
