#include "hosts/mdxtool/ChannelFiles.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/OutputSet.h"
#include "platform/CCharacters.h"

#include <map>

using mdxfiles::MdxFormat;
using program_kit::file_identity_key;
using program_kit::lower_case;
using program_kit::same_ignoring_case;
using program_kit::usage_error;

namespace mdxtool {

namespace {

// A channel name's longest part of a file name: far below any file system's limit.
constexpr std::size_t kMostNameCharacters = 64;

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           same_ignoring_case(std::string_view(text).substr(text.size() - end.size()), end);
}

}  // namespace

std::string file_name_part(const std::string& channel)
{
    std::string part;
    // The cut and the loop count bytes: a letter of two UTF-8 bytes gives two underscores.
    for (const char c : channel.substr(0, kMostNameCharacters)) {
        const bool kept = IsCDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          c == '-' || c == '_' || c == '.';
        part += kept ? c : '_';
    }
    return part;
}

std::vector<std::string> channel_files(const std::string& output, MdxFormat format,
                                       const std::vector<std::string>& channels,
                                       const std::string& input, std::size_t most_files,
                                       const std::function<void(const std::string&)>& warn)
{
    const bool pair = format == MdxFormat::pair;
    std::string stem = output;
    std::string extension = pair ? "" : ".mdx";
    for (const std::string& known :
         pair ? std::vector<std::string>{".mdk", ".mda"} : std::vector<std::string>{".mdx"}) {
        if (ends_with(output, known)) {
            stem = output.substr(0, output.size() - known.size());
            extension = output.substr(stem.size());
        }
    }
    const std::size_t file_count = channels.size() * (pair ? 2 : 1);
    if (file_count > most_files) {
        throw usage_error(input + ": " + std::to_string(channels.size()) +
                          " channels would write " + std::to_string(file_count) +
                          " files, more than the " + std::to_string(most_files) +
                          " one run writes (--max-files raises it)");
    }
    std::vector<std::string> files;
    // The channel each file's name (as the file system compares names) came from, and
    // each name without case, for the warning below.
    std::map<std::string, std::size_t> by_name;
    std::map<std::string, std::size_t> by_name_without_case;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        files.push_back(stem + "-" + file_name_part(channels[k]) + extension);
        const auto [same, added] = by_name.emplace(file_identity_key(files[k]), k);
        if (!added) {
            throw usage_error(input + ": channels '" + channels[same->second] + "' and '" +
                              channels[k] + "' both give the file " + files[k]);
        }
        const auto [alike, unlike] = by_name_without_case.emplace(lower_case(files[k]), k);
        if (!unlike && warn) {
            warn("channels '" + channels[alike->second] + "' and '" + channels[k] +
                 "' give the files " + files[alike->second] + " and " + files[k] +
                 ", which differ only in case: on a file system that ignores case (Windows, "
                 "macOS) one would replace the other");
        }
    }
    return files;
}

std::string channel_picture_file(const std::string& picture, const std::string& channel)
{
    // The picture's name ends in its extension (.png or .svg, checked before any work).
    const std::size_t dot = picture.rfind('.');
    const std::size_t slash = picture.find_last_of("/\\");
    // A dot before the last slash belongs to a folder. In out.d/fit.png the dot at 9 lies after
    // the slash at 5 and is the cut; out.d/fit is cut at its end.
    const std::size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                ? dot
                                : picture.size();
    return picture.substr(0, cut) + "-" + file_name_part(channel) + picture.substr(cut);
}

}  // namespace mdxtool
