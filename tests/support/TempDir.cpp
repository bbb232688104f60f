/*
 * The constructor claims a new directory under the system's temporary path, the writes put files
 * beneath it, and the destructor deletes the tree. The byte-vector write converts its data and
 * hands over to the string one.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The shared counter keeps names apart when two objects read the same clock value.
        fs::path candidate =
            fs::temp_directory_path() /
            ("harmonode-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
        // An existing directory gives false, so a taken name leads to another attempt.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary directory could be made");
}

TempDir::~TempDir()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

std::string TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    return write(name, std::string(bytes.begin(), bytes.end()));
}
