#include "tests/sim/Examples.h"

#include "tests/sim/RunProgram.h"

#include <algorithm>
#include <filesystem>

std::string examples_dir()
{
    return (std::filesystem::path(source_dir()) / "examples").string();
}

std::vector<std::string> example_names()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(examples_dir(), error)) {
        if (entry.path().extension() == ".mdx") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> reference_options(const std::string& name, const std::string& examples)
{
    return {"--ch", name + ".mdx", "--type", "V_Src", "--host-dir", examples};
}
