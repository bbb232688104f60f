#include "hosts/mdxtool/PictureOption.h"

#include "hosts/mdxtool/MdxWriteReport.h"
#include "hosts/pictures/PictureError.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/OutputFile.h"

#include <cstdio>

using pictures::draw_with_gnuplot;
using pictures::kLargestPictureSide;
using pictures::kSmallestPicture;
using pictures::parse_picture_size;
using pictures::parse_spectrum_scale;
using pictures::picture_format_of;
using pictures::PictureError;
using pictures::PictureFormat;
using pictures::PictureSize;
using pictures::require_gnuplot;
using pictures::SpectrumScale;
using program_kit::CommandLine;
using program_kit::OutputFile;
using program_kit::OutputSet;
using program_kit::run_failure;
using program_kit::usage_error;

namespace mdxtool {

std::optional<PictureTarget> picture_option(const CommandLine& line, const std::string& option)
{
    const std::optional<std::string> path = line.text(option);
    const std::optional<std::string> size_text = line.text("--size");
    if (!path) {
        if (size_text) throw line.usage("--size is the size of the picture of " + option);
        return std::nullopt;
    }
    PictureTarget target;
    target.path = *path;
    const std::optional<PictureFormat> format = picture_format_of(*path);
    if (!format) throw line.usage(*path + ": the picture must end in .png or .svg");
    target.format = *format;
    if (size_text) {
        const std::optional<PictureSize> parsed = parse_picture_size(*size_text);
        if (!parsed) {
            const std::string side = std::to_string(kLargestPictureSide);
            throw line.usage("--size needs WxH, at least " +
                             std::to_string(kSmallestPicture.width) + "x" +
                             std::to_string(kSmallestPicture.height) +
                             " (gnuplot draws no smaller picture legibly) and at most " + side +
                             "x" + side + ", not \"" + *size_text + "\"");
        }
        target.size = *parsed;
    }
    // No gnuplot is a tool that is not installed: a usage error, before any work is done.
    try {
        require_gnuplot(*path);
    } catch (const PictureError& error) {
        throw usage_error(error.what());
    }
    return target;
}

namespace {

// A picture that can not be had now is an output that can not be written (1).
void draw_into(OutputFile& picture, const PictureTarget& target, const std::string& commands)
{
    try {
        draw_with_gnuplot(picture, target.format, target.size, commands);
    } catch (const PictureError& error) {
        throw run_failure(error.what());
    }
}

}  // namespace

void write_picture(const PictureTarget& target, const std::string& commands)
{
    write_tool_output([&] {
        OutputFile picture(target.path);
        draw_into(picture, target, commands);
        picture.commit();
    });
    std::printf("picture written to %s\n", target.path.c_str());
}

void draw_picture_into(OutputSet& set, const PictureTarget& target, const std::string& commands)
{
    write_tool_output([&] { draw_into(set.add(target.path), target, commands); });
}

std::optional<SpectrumScale> spectrum_scale_option(const CommandLine& line)
{
    const std::optional<std::string> text = line.text("--scale");
    if (!text) return std::nullopt;
    const std::optional<SpectrumScale> scale = parse_spectrum_scale(*text);
    if (!scale) throw line.usage("--scale needs linear, log or db, not \"" + *text + "\"");
    return scale;
}

}  // namespace mdxtool
