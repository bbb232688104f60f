#include "hosts/mdxtool/FormatOption.h"

using mdxfiles::mdx_format_names;
using mdxfiles::MdxFormat;
using mdxfiles::parse_mdx_format;
using program_kit::CommandLine;

namespace mdxtool {

std::optional<MdxFormat> format_option(const CommandLine& line)
{
    const std::optional<std::string> given = line.text("--format");
    if (!given) return std::nullopt;
    const std::optional<MdxFormat> format = parse_mdx_format(*given);
    if (!format) {
        throw line.usage("--format needs one of " + std::string(mdx_format_names()) + ", not \"" +
                         *given + "\"");
    }
    return format;
}

}  // namespace mdxtool
