// A private temporary directory for one test, removed with everything in it afterwards.
#ifndef HARMONODE_TESTS_SUPPORT_TEMPDIR_H
#define HARMONODE_TESTS_SUPPORT_TEMPDIR_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (bytes exactly as given) and returns its full path as text.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

#endif
