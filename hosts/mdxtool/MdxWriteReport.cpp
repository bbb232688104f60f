#include "hosts/mdxtool/MdxWriteReport.h"

#include "hosts/program_kit/NumberText.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

using mdxfiles::MdxWriteResult;
using program_kit::brief_text;

namespace mdxtool {

void print_files_written(const MdxWriteResult& written)
{
    std::printf(" written to %s", written.files.front().c_str());
    for (std::size_t i = 1; i < written.files.size(); ++i)
        std::printf(" and %s", written.files[i].c_str());
    std::printf("\n");
    print_single_precision_losses(written);
}

void print_single_precision_losses(const MdxWriteResult& written)
{
    if (!written.single_precision) return;
    const auto count = [](std::uint64_t n) { return static_cast<unsigned long long>(n); };
    std::printf("%llu of %llu values lost precision in 4 bytes\n", count(written.values_rounded),
                count(written.values_written));
    if (written.values_zeroed == 0) return;
    const std::string smallest = brief_text(std::numeric_limits<float>::denorm_min());
    std::printf("%llu of %llu values became 0 in 4 bytes (below the smallest 4-byte float %s)\n",
                count(written.values_zeroed), count(written.values_written), smallest.c_str());
    std::fflush(stdout);
    std::fprintf(stderr,
                 "harmonode-mdx: warning: %s: %s is below the smallest 4-byte float %s and is "
                 "written as 0 (%llu %s in all)\n",
                 written.files.front().c_str(), written.first_zeroed.c_str(), smallest.c_str(),
                 count(written.values_zeroed), written.values_zeroed == 1 ? "value" : "values");
}

}  // namespace mdxtool
