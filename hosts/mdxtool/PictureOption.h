// The picture a command draws: its name (the value of -o or --plot), its format by the
// extension and its size (--size WxH), all checked before any work is done, so that a
// name gnuplot can not write, a size it can not draw or a missing gnuplot ends the command
// before it writes anything.
#ifndef HARMONODE_HOSTS_MDXTOOL_PICTUREOPTION_H
#define HARMONODE_HOSTS_MDXTOOL_PICTUREOPTION_H

#include "hosts/pictures/GnuplotPipe.h"
#include "hosts/pictures/SeriesPicture.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/OutputSet.h"

#include <optional>
#include <string>

namespace mdxtool {

struct PictureTarget {
    std::string path;
    pictures::PictureFormat format = pictures::PictureFormat::png;
    pictures::PictureSize size;
};

// The picture named by option (with --size, when given); none when option is not given
// (then --size is refused). Throws the line's usage error for a name that does not end in
// .png or .svg or a size out of range, and HostError (status 2) when gnuplot is not installed.
std::optional<PictureTarget> picture_option(const program_kit::CommandLine& line,
                                            const std::string& option);

// Draws commands into the target, whole or not at all (status 1 when it can not be
// written), and says so on stdout.
void write_picture(const PictureTarget& target, const std::string& commands);

// Draws commands into a file of the caller's set, which puts it in place with the others
// (status 1 when it can not be written).
void draw_picture_into(program_kit::OutputSet& set, const PictureTarget& target,
                       const std::string& commands);

// The value of --scale; none when it is not given. Throws the line's usage error for any
// other value.
std::optional<pictures::SpectrumScale> spectrum_scale_option(const program_kit::CommandLine& line);

}  // namespace mdxtool

#endif
