#include "tests/sim/Examples.h"

#include "host/HarmonodeModel.h"
#include "tests/sim/RunProgram.h"

#include <algorithm>
#include <filesystem>

std::string examples_dir()
{
    return (std::filesystem::path(source_dir()) / "examples").string();
}

namespace {
std::vector<std::filesystem::path> examples_with(const std::vector<std::string>& extensions)
{
    std::vector<std::filesystem::path> files;
    // With the error code, a directory that can't be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(examples_dir(), error)) {
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

std::vector<std::string> example_names()
{
    std::vector<std::string> names;
    // Only .mdx counts here, so a pair of NAME.mdx and NAME.mdk yields NAME once.
    for (const auto& file : examples_with({".mdx"})) names.push_back(file.stem().string());
    return names;
}

std::vector<std::string> example_files()
{
    std::vector<std::string> names;
    for (const auto& file : examples_with({".mdx", ".mdk"}))
        names.push_back(file.filename().string());
    return names;
}

std::vector<std::string> reference_options(const std::string& file, const std::string& examples)
{
    return {"--ch", file, "--type", kKindVoltage, "--host-dir", examples};
}
