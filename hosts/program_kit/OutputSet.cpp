#include "hosts/program_kit/OutputSet.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InterruptCleanup.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace program_kit {

namespace fs = std::filesystem;

namespace {

// A target of the set and, for putting it back, its old file kept under a second name
// beside it: a hard link, or where the file system allows no second name the file moved
// aside.
struct KeptTarget {
    std::string target;
    std::string kept;    // empty: none kept (no file there, or the set's only one)
    bool moved = false;  // the target was moved to kept, not linked
    bool replaced = false;
};

std::string folder_of(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string() : parent.string() + "/";
}

// Keeps the regular file at target under a new name beside it.
KeptTarget keep(const std::string& target)
{
    KeptTarget kept{target, "", false, false};
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(target, error))) return kept;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string name = folder_of(target) + random_temporary_name();
        fs::create_hard_link(target, name, error);
        if (!error) {
            kept.kept = name;
            return kept;
        }
        if (error == std::errc::file_exists) continue;
        // A file system without hard links: the target is moved aside instead.
        if (fs::exists(fs::symlink_status(name, error))) continue;
        fs::rename(target, name, error);
        if (error) break;
        kept.kept = name;
        kept.moved = true;
        return kept;
    }
    throw run_failure(target +
                      ": can not be written: the file there can not be kept while "
                      "the set is put in place: " +
                      error.message());
}

void put_back(const KeptTarget& kept)
{
    std::error_code ignored;
    if (!kept.kept.empty() && (kept.replaced || kept.moved)) {
        fs::rename(kept.kept, kept.target, ignored);
    } else if (kept.replaced) {
        fs::remove(kept.target, ignored);
    } else if (!kept.kept.empty()) {
        fs::remove(kept.kept, ignored);
    }
}

}  // namespace

std::string file_identity_key(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    std::string key = absolute.lexically_normal().string();
#ifdef _WIN32
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '\\') c = '/';
    }
#endif
    return key;
}

void refuse_nameless_set(const std::string& out, const std::string& what)
{
    bool nameless = out == "-";
    std::error_code error;
    const fs::file_status status = fs::status(out, error);
    if (!error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status))
        nameless = true;
    if (nameless) {
        throw usage_error(out + ": " + what + " need names of their own, which " +
                          (out == "-" ? "standard output" : "a FIFO or a device") +
                          " can not give them");
    }
}

OutputFile& OutputSet::add(const std::string& target)
{
    const std::string key = file_identity_key(target);
    const auto [found, added] = identities_.emplace(key, target);
    if (!added) throw usage_error(target + ": the same file as " + found->second);
    files_.push_back(std::make_unique<OutputFile>(target));
    return *files_.back();
}

std::vector<std::string> OutputSet::names() const
{
    std::vector<std::string> names;
    for (const auto& file : files_) names.push_back(file->name());
    return names;
}

void OutputSet::commit()
{
    try {
        for (const auto& file : files_) file->finish_writing();
    } catch (...) {
        for (const auto& file : files_) file->discard();
        throw;
    }
    const auto held = hold_interrupts();
    std::vector<KeptTarget> kept;
    // One rename is all or nothing by itself: only a set of several needs the old files.
    std::size_t replacing = 0;
    for (const auto& file : files_) replacing += file->replaces_a_file() ? 1 : 0;
    try {
        for (const auto& file : files_) {
            if (!file->replaces_a_file()) continue;
            kept.push_back(replacing > 1 ? keep(file->replaced_path())
                                         : KeptTarget{file->replaced_path(), "", false, false});
        }
        std::size_t next = 0;
        for (const auto& file : files_) {
            if (!file->replaces_a_file()) continue;
            file->put_in_place();
            kept[next++].replaced = true;
        }
    } catch (...) {
        for (const KeptTarget& one : kept) put_back(one);
        for (const auto& file : files_) file->discard();
        throw;
    }
    for (const KeptTarget& one : kept) {
        std::error_code ignored;
        if (!one.kept.empty()) fs::remove(one.kept, ignored);
    }
}

}  // namespace program_kit
