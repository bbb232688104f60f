#include "hosts/pictures/GnuplotPipe.h"

#include "hosts/pictures/PictureError.h"
#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/OutputFile.h"
#include "hosts/program_kit/PrivateFolder.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

using program_kit::data_file_text;
using program_kit::InputBound;
using program_kit::InputFile;
using program_kit::kGibibyte;
using program_kit::lower_case;
using program_kit::OutputFile;
using program_kit::PrivateFolder;

namespace pictures {

#ifdef _WIN32
#define HARMONODE_POPEN _popen
#define HARMONODE_PCLOSE _pclose
#else
#define HARMONODE_POPEN popen
#define HARMONODE_PCLOSE pclose
#endif

namespace {
namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
constexpr const char* kGnuplotNames[] = {"gnuplot.exe"};
// Windows has no package manager that every user has: gnuplot's own installer.
constexpr char kWhereGnuplotComesFrom[] =
    "on Windows: install gnuplot from www.gnuplot.info and put its bin folder, e.g. "
    "C:\\Program Files\\gnuplot\\bin, in PATH";
#else
constexpr char kPathListSeparator = ':';
constexpr const char* kGnuplotNames[] = {"gnuplot"};
constexpr char kWhereGnuplotComesFrom[] = "on Debian: apt install gnuplot-nox";
#endif

// True when the picture gnuplot wrote ends as a whole picture does: a PNG with its IEND
// chunk, an SVG with its closing tag. gnuplot ends with status 0 also when its output was
// cut short (a full disk, a file size limit).
bool whole_picture(std::string_view bytes, PictureFormat format)
{
    if (format == PictureFormat::png) {
        static constexpr std::string_view kEnd("IEND\xae\x42\x60\x82", 8);
        return bytes.size() >= kEnd.size() && bytes.substr(bytes.size() - kEnd.size()) == kEnd;
    }
    const std::size_t last = bytes.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && bytes.substr(0, last + 1).ends_with("</svg>");
}

// Runs gnuplot with the script on its standard input; true when it ended with status 0.
bool run_gnuplot(const std::string& script)
{
#ifndef _WIN32
    // A gnuplot that ends early must not end us with SIGPIPE; its status tells.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
#endif
#ifndef _WIN32
    // The script is UTF-8 ("set encoding utf8"): under a locale of another character set
    // gnuplot 6 warns on every picture ("iconv failed to convert degree sign").
    std::FILE* pipe = HARMONODE_POPEN("LC_ALL=C.UTF-8 gnuplot", "w");
#else
    std::FILE* pipe = HARMONODE_POPEN("gnuplot", "w");
#endif
    bool written = false;
    int status = -1;
    if (pipe != nullptr) {
        written = std::fwrite(script.data(), 1, script.size(), pipe) == script.size();
        status = HARMONODE_PCLOSE(pipe);
    }
#ifndef _WIN32
    std::signal(SIGPIPE, previous);
#endif
    return written && status == 0;
}

}  // namespace

std::optional<PictureFormat> picture_format_of(const std::string& path)
{
    const std::string extension = lower_case(fs::path(path).extension().string());
    if (extension == ".png") return PictureFormat::png;
    if (extension == ".svg") return PictureFormat::svg;
    return std::nullopt;
}

std::optional<PictureSize> parse_picture_size(const std::string& text)
{
    int width = 0;
    int height = 0;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') {
        return std::nullopt;
    }
    if (width < kSmallestPicture.width || height < kSmallestPicture.height ||
        width > kLargestPictureSide || height > kLargestPictureSide) {
        return std::nullopt;
    }
    return PictureSize{width, height};
}

int picture_font_points(PictureSize size)
{
    // 10 points from 600x450 up; below, in proportion to the smaller side's share, down to 6.
    const int by_width = size.width / 60;
    const int by_height = size.height / 45;
    return std::clamp(std::min(by_width, by_height), 6, 10);
}

bool compact_picture(PictureSize size)
{
    return size.height < 450;
}

PanelArea panel_area(PictureSize size, int panels)
{
    const double points = picture_font_points(size);
    const double lines = compact_picture(size) ? 3.5 : 5.0;
    return {size.width - 13.0 * 0.7 * points,
            size.height / static_cast<double>(panels) - lines * 1.4 * points};
}

std::string tics_command(char axis, double span, double pixels, PictureSize size,
                         double label_chars)
{
    if (!(span > 0.0) || !std::isfinite(span) || !(pixels > 0.0)) {
        return std::string("set ") + axis + "tics autofreq\n";
    }
    // A character of the picture's text is about 1.4 points high and 0.7 wide, in pixels;
    // labels want a gap of their own size between them.
    const double points = picture_font_points(size);
    const double label = axis == 'x' ? 0.7 * points * (label_chars + 2.0) : 2.8 * points;
    const double most = std::max(2.0, std::floor(pixels / label));
    const double rough = span / most;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10.0 * decade;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * decade >= rough) {
            step = factor * decade;
            break;
        }
    }
    return std::string("set ") + axis + "tics " + data_file_text(step) + "\n";
}

std::string panel_title(const std::string& title, PictureSize size)
{
    return compact_picture(size) ? "unset title\n"
                                 : "set title " + gnuplot_quoted(title) + " noenhanced\n";
}

std::string gnuplot_quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "''";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            quoted += '?';
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

bool gnuplot_available()
{
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string list = path;
    for (std::size_t begin = 0; begin <= list.size();) {
        std::size_t end = list.find(kPathListSeparator, begin);
        if (end == std::string::npos) end = list.size();
        const std::string directory = list.substr(begin, end - begin);
        for (const char* name : kGnuplotNames) {
            std::error_code error;
            const fs::path candidate = fs::path(directory.empty() ? "." : directory) / name;
            if (fs::is_regular_file(candidate, error)) return true;
        }
        begin = end + 1;
    }
    return false;
}

void require_gnuplot(const std::string& path)
{
    if (!gnuplot_available()) {
        throw PictureError(PictureProblem::gnuplot_missing, path,
                           path + ": gnuplot is not installed, so no picture can be drawn (" +
                               kWhereGnuplotComesFrom + ")");
    }
}

void draw_with_gnuplot(OutputFile& picture, PictureFormat format, PictureSize size,
                       const std::string& commands)
{
    require_gnuplot(picture.name());
    // gnuplot opens its output by name: a name in a folder only we can reach, never one
    // beside the picture or in the shared temporary folder.
    const PrivateFolder folder;
    const fs::path drawn_file = folder.path() / (format == PictureFormat::png ? "p.png" : "p.svg");
    const std::string size_text = std::to_string(size.width) + "," + std::to_string(size.height) +
                                  " font 'sans," + std::to_string(picture_font_points(size)) + "'";
    std::string script = "set encoding utf8\n";
    script += format == PictureFormat::png
                  ? "set terminal pngcairo size " + size_text + "\n"
                  : "set terminal svg size " + size_text + " background '#ffffff'\n";
    script += "set output " + gnuplot_quoted(drawn_file.string()) + "\n";
    script += commands;
    script += "\nunset output\nexit\n";
    const bool drawn = run_gnuplot(script);
    std::optional<InputFile> drawn_picture;
    std::error_code error;
    if (drawn && fs::is_regular_file(drawn_file, error)) {
        drawn_picture.emplace(drawn_file.string(), InputBound{"a picture", kGibibyte});
    }
    if (!drawn || !drawn_picture || drawn_picture->bytes().empty()) {
        throw PictureError(
            PictureProblem::nothing_drawn, picture.name(),
            picture.name() + ": gnuplot did not draw the picture (see its messages above)");
    }
    if (!whole_picture(drawn_picture->bytes(), format)) {
        throw PictureError(PictureProblem::drawn_in_part, picture.name(),
                           picture.name() +
                               ": gnuplot wrote only part of the picture (a full disk or a file "
                               "size limit?)");
    }
    picture.write(drawn_picture->bytes());
}

}  // namespace pictures
