// fuzz_file_name: the input is a file name as an instance's "CH" gives it and a host
// directory as getPATH gives it; ResolveMDXFileName rewrites the name in its buffer of 260
// characters under the Windows or the POSIX rules.
//
// The first byte chooses: bit 0 the rules (0 Windows, 1 POSIX), bit 1 whether the host has
// a directory to give. Then come the name (up to the first zero byte, at most 259
// characters, as the initialisation copies it) and the host directory (up to the next zero
// byte or the end).
//
// Oracle, on every input: the buffer stays terminated within its 260 characters; the host
// is asked for its directory only for a name without a directory (Windows: or without a
// drive); after success the pair flag says whether the extension is ".mdk" or ".mda"
// (exactly under Windows, in any case under POSIX), the resolved name ends in the given
// file name and extension (lower-cased under Windows, ".mda" turned into ".mdk"), a name
// that needed no host directory is otherwise unchanged, and the pair's data file name is
// the header's with its last letter made "a".
#include "fuzz/FuzzSupport.h"
#include "mdx/MDXFileName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct HostDirectory {
    bool present = false;
    std::string text;
    int requests = 0;
};

std::int32_t give_host_directory(void* context, char* buffer, std::int32_t size)
{
    auto* host = static_cast<HostDirectory*>(context);
    ++host->requests;
    if (!host->present || size <= 0) return 0;
    // A host writes at most size bytes, terminating zero included.
    const std::size_t copied = std::min(host->text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, host->text.data(), copied);
    buffer[copied] = '\0';
    return 1;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool has_drive(const std::string& name, bool windows)
{
    return windows && name.size() >= 2 && name[1] == ':';
}

// The file name and extension: what follows the drive (Windows) and the last slash or
// backslash.
std::string last_part(const std::string& name, bool windows)
{
    const std::size_t start = has_drive(name, windows) ? 2 : 0;
    const std::size_t separator = name.find_last_of("/\\");
    if (separator == std::string::npos || separator < start) return name.substr(start);
    return name.substr(separator + 1);
}

bool has_directory(const std::string& name, bool windows)
{
    const std::size_t start = has_drive(name, windows) ? 2 : 0;
    return name.find_first_of("/\\", start) != std::string::npos;
}

std::string extension_of(const std::string& part)
{
    const std::size_t point = part.rfind('.');
    return point == std::string::npos ? std::string() : part.substr(point);
}

bool is_pair_extension(const std::string& extension, bool windows)
{
    if (windows) return extension == ".mdk" || extension == ".mda";
    std::string folded = extension;
    for (char& c : folded) c = lower(c);
    return folded == ".mdk" || folded == ".mda";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool windows = (data[0] & 1) == 0;
    HostDirectory host;
    host.present = (data[0] & 2) != 0;

    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t text_size = size - 1;
    const char* name_end = static_cast<const char*>(std::memchr(text, '\0', text_size));
    std::string given(text, name_end ? static_cast<std::size_t>(name_end - text) : text_size);
    if (name_end != nullptr) {
        const std::size_t rest = text_size - given.size() - 1;
        host.text.assign(name_end + 1, rest);
        host.text.resize(std::strlen(host.text.c_str()));
    }
    if (given.size() > kMaxPath - 1) given.resize(kMaxPath - 1);

    char buffer[kMaxPath] = {};
    std::memcpy(buffer, given.c_str(), given.size() + 1);
    bool pair = false;
    const ePathRules rules = windows ? PATH_RULES_WINDOWS : PATH_RULES_POSIX;
    const bool resolved = ResolveMDXFileName(buffer, rules, &give_host_directory, &host, &pair);

    FUZZ_EXPECT(std::memchr(buffer, '\0', sizeof buffer) != nullptr);
    const bool needs_host = !has_directory(given, windows) || (windows && !has_drive(given, true));
    FUZZ_EXPECT(host.requests == (needs_host ? 1 : 0) || (!resolved && host.requests == 0));
    if (!resolved) return 0;

    std::string expected = given;
    if (windows) {
        for (char& c : expected) c = lower(c);
    }
    std::string part = last_part(expected, windows);
    const std::string extension = extension_of(part);
    FUZZ_EXPECT(pair == is_pair_extension(extension, windows));
    if (pair && !part.empty() && (part.back() == 'a' || part.back() == 'A')) {
        part.back() = part.back() == 'a' ? 'k' : 'K';
        expected.back() = part.back();
    }
    const std::string result(buffer);
    FUZZ_EXPECT(result.size() >= part.size() &&
                result.compare(result.size() - part.size(), part.size(), part) == 0);
    if (!needs_host || !host.present) FUZZ_EXPECT(result == expected);

    if (pair) {
        ToMDXDataFileName(buffer);
        const std::string data_name(buffer);
        FUZZ_EXPECT(data_name.size() == result.size());
        FUZZ_EXPECT(data_name.compare(0, result.size() - 1, result, 0, result.size() - 1) == 0);
        FUZZ_EXPECT(data_name.back() == (result.back() == 'K' ? 'A' : 'a'));
    }
    return 0;
}
