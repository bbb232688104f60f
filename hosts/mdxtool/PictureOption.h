// The picture a command draws: its name (the value of -o or --plot), its format by the
// extension and its size (--size WxH), all checked before any work is done, so that a
// name gnuplot can not write, a size it can not draw or a missing gnuplot ends the command
// before it writes anything.
#ifndef HARMONODE_HOSTS_MDXTOOL_PICTUREOPTION_H
#define HARMONODE_HOSTS_MDXTOOL_PICTUREOPTION_H

#include "hosts/common/CommandLine.h"
#include "hosts/common/OutputSet.h"
#include "hosts/mdxtool/GnuplotPipe.h"

#include <optional>
#include <string>

struct PictureTarget {
    std::string path;
    PictureFormat format = PictureFormat::png;
    PictureSize size;
};

// The picture named by option (with --size, when given); none when option is not given
// (then --size is refused). Throws the line's usage error for a name that does not end in
// .png or .svg or a size out of range, and HostError (status 2) when gnuplot is not installed.
std::optional<PictureTarget> picture_option(const CommandLine& line, const std::string& option);

// Draws commands into the target, whole or not at all (status 1 when it can not be
// written), and says so on stdout.
void write_picture(const PictureTarget& target, const std::string& commands);

// Draws commands into a file of the caller's set, which puts it in place with the others
// (status 1 when it can not be written).
void draw_picture_into(OutputSet& set, const PictureTarget& target, const std::string& commands);

#endif
