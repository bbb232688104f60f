#include "hosts/codemodel/FileNameCase.h"

#include "hosts/program_kit/LetterCase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using program_kit::same_ignoring_case;

namespace codemodel {

namespace fs = std::filesystem;

namespace {

bool is_there(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The one entry of folder named part without regard to case, or "" (none, or several).
std::string entry_matching(const fs::path& folder, const std::string& part)
{
    std::string found;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        if (!same_ignoring_case(candidate, part)) continue;
        // Mains.mdx and MAINS.mdx both match mains.mdx; choosing one would depend on the
        // directory's order, so neither is taken.
        if (!found.empty()) return "";
        found = candidate;
    }
    return found;
}

}  // namespace

std::string with_case_on_disk(const std::string& name, const std::string& folder)
{
    const fs::path given(name);
    const fs::path base = given.is_absolute() ? fs::path() : fs::path(folder);
    if (name.empty() || is_there(base / given)) return name;

    fs::path written;  // the name as handed on: relative stays relative
    // For sub/mains.mdx with Sub/Mains.MDX on disk, written grows from Sub to Sub/Mains.MDX: each
    // folder is searched under its corrected name.
    for (const fs::path& part : given) {
        const fs::path next = written / part;
        if (part == given.root_path() || part.string() == "." || part.string() == ".." ||
            is_there(base / next)) {
            written = next;
            continue;
        }
        const std::string match = entry_matching(base / written, part.string());
        if (match.empty()) return name;
        written /= match;
    }
    return written.string();
}

}  // namespace codemodel
