// The MDX files of a fit of several channels: one a channel, named after the channel.
//
// OUT-<channel>.mdx from -o OUT: OUT's extension (.mdx; for a pair .mdk or .mda) is taken
// off and put back after the channel, ".mdx" appended when OUT has none (nothing for a
// pair, whose writer adds .mdk and .mda). The channel's name is made safe for a file name:
// ASCII letters, digits, '-', '_' and '.' are kept, every other character (a blank, a
// slash, a colon, a byte of UTF-8) becomes '_', and the name is cut to 64 characters.
#ifndef HARMONODE_HOSTS_MDXTOOL_CHANNELFILES_H
#define HARMONODE_HOSTS_MDXTOOL_CHANNELFILES_H

#include "hosts/mdxfiles/MdxWriter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mdxtool {

// The channel's name as a part of a file name.
std::string file_name_part(const std::string& channel);

// The files one run writes at most unless told otherwise (--max-files).
inline constexpr std::size_t kMostChannelFiles = 1000;

// The file for each channel, in order. Throws HostError (kExitUsage) "file: channels 'A'
// and 'B' both give the file F" when two names are one file for the file system once made
// safe (on Windows names differing only in case), and when the channels would write more
// than most_files files; names that differ only in case are told to warn.
std::vector<std::string> channel_files(const std::string& output, mdxfiles::MdxFormat format,
                                       const std::vector<std::string>& channels,
                                       const std::string& input,
                                       std::size_t most_files = kMostChannelFiles,
                                       const std::function<void(const std::string&)>& warn = {});

// The picture of a channel: PICTURE's extension (.png or .svg) put back after the
// channel's name made safe as above (fit.png: fit-U1.png).
std::string channel_picture_file(const std::string& picture, const std::string& channel);

}  // namespace mdxtool

#endif
