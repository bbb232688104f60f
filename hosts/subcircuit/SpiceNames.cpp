#include "hosts/subcircuit/SpiceNames.h"

namespace subcircuit {

namespace {

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_name_character(char c)
{
    return is_letter(c) || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool is_spice_name(std::string_view name)
{
    if (name.empty() || !is_letter(name.front())) return false;
    for (const char c : name) {
        if (!is_name_character(c)) return false;
    }
    return true;
}

std::string spice_name_for_file(std::string_view file)
{
    const std::size_t folder_end = file.find_last_of("/\\");
    std::string_view stem =
        folder_end == std::string_view::npos ? file : file.substr(folder_end + 1);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
    std::string name;
    for (const char c : stem) name += is_name_character(c) ? c : '_';
    if (name.empty()) return "harmonode";
    if (!is_letter(name.front())) name.insert(0, "mdx_");
    return name;
}

std::string comment_text(std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f) c = '?';
    }
    return shown;
}

}  // namespace subcircuit
