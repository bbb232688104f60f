#include "hosts/mdxfiles/HeaderFindings.h"

#include "hosts/mdxfiles/FindingWords.h"
#include "mdx/MDXLineText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mdxfiles {

namespace {

// A key that is no key of the header: letters right before ":=".
std::string unknown_key(std::string_view upper)
{
    const std::size_t at = upper.find(":=");
    if (at == std::string_view::npos) return {};
    std::size_t begin = at;
    while (begin > 0 && begin + 8 > at && upper[begin - 1] >= 'A' && upper[begin - 1] <= 'Z') {
        --begin;
    }
    return std::string(upper.substr(begin, at - begin + 2));
}

// The known key that an unknown one is most likely a slip of: the same letters in
// another order, or one letter different.
std::string likely_key(const std::string& key)
{
    for (std::size_t k = 0; k < kMDXHeaderKeys; ++k) {
        const std::string known = key_name(static_cast<eMDXHeaderKey>(k));
        if (key.size() != known.size()) continue;
        std::string a = key, b = known;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a == b || differing == 1) return known;
    }
    return {};
}

}  // namespace

HeaderFindings::HeaderFindings(ReadPosition& position, Findings& findings)
    : position_(position), findings_(findings)
{
}

void HeaderFindings::on_key_line(const CMDXHeaderLine& line, const CMDXHeader& header)
{
    const std::string& file = position_.result.file;
    if (line.m_eKey == MDX_KEY_NONE) {
        const std::string unknown = unknown_key(line.m_strText);
        if (!unknown.empty()) {
            const std::string likely = likely_key(unknown);
            findings_.warning(file, line.m_nLine,
                              "unknown key " + unknown + ": the library skips this line" +
                                  (likely.empty() ? "" : " (" + likely + " meant?)"));
        }
        return;
    }
    any_key_ = true;
    const eMDXHeaderKey key = line.m_eKey;
    for (std::size_t other = key + 1; other < kMDXHeaderKeys; ++other) {
        const auto other_key = static_cast<eMDXHeaderKey>(other);
        if (FindMDXHeaderKey(line.m_strText, other_key) != std::string_view::npos) {
            findings_.warning(file, line.m_nLine,
                              key_name(other_key) + " on the same line as " + key_name(key) +
                                  " is not read (one key per line)");
        }
    }
    std::uint64_t* const key_line = position_.key_line;
    if (key_line[key] != 0 && key != MDX_KEY_END) {
        findings_.warning(file, line.m_nLine,
                          key_name(key) + " given again (first on line " +
                              std::to_string(key_line[key]) + "): this one counts");
    }
    key_line[key] = line.m_nLine;
    last_count_read_ = line.m_bCountRead;
    switch (key) {
        case MDX_KEY_DIM:
        case MDX_KEY_LEN:
            if (line.m_bCountRead) count_followed_by(line, key);
            break;
        case MDX_KEY_SEP:
            if (header.m_cSeparator == '\0') {
                findings_.error(file, line.m_nLine,
                                kSep +
                                    " at the end of its line: no data line can hold the "
                                    "separator it makes");
            }
            break;
        default:
            break;
    }
}

bool HeaderFindings::header_over()
{
    if (header_checked_) return header_gives_rows_;
    header_checked_ = true;
    const std::string& file = position_.result.file;
    const std::uint64_t* const key_line = position_.key_line;
    if (!any_key_) {
        std::string keys;
        for (std::size_t k = 0; k < kMDXHeaderKeys; ++k) {
            keys += (k == 0 ? "" : ", ") + key_name(static_cast<eMDXHeaderKey>(k));
        }
        findings_.error(file, 0, "no header keys (" + keys + "): the library loads no rows");
        return false;
    }
    if (key_line[MDX_KEY_LEN] == 0) {
        findings_.error(file, 0, "no " + kLen + ": the library loads no rows");
        return false;
    }
    const std::uint32_t channels = position_.header.m_nChannels;
    if (position_.is_binary() && channels > 3) {
        findings_.warning(file, key_line[MDX_KEY_DIM],
                          kDim + std::to_string(channels) +
                              (channels == 4 ? std::string(": value 4")
                                             : ": values 4 to " + std::to_string(channels)) +
                              " of each row skipped");
    }
    if (!position_.pair && key_line[MDX_KEY_END] == 0) {
        findings_.warning(file, 0,
                          "no " + kEnd + " line: the data start at the first line of the file");
    }
    header_gives_rows_ = true;
    return true;
}

void HeaderFindings::count_followed_by(const CMDXHeaderLine& line, eMDXHeaderKey key)
{
    const std::size_t end = std::min(line.m_nCountEnd, line.m_strText.size());
    const std::string_view after =
        TrimMDXField(line.m_strAsRead.substr(end, line.m_strText.size() - end));
    if (after.empty()) return;
    const CMDXHeader& header = position_.header;
    const std::uint32_t number = key == MDX_KEY_DIM ? header.m_nChannels : header.m_nCount;
    findings_.warning(position_.result.file, line.m_nLine,
                      key_name(key) + " is followed by '" + shown(after) + "': the library reads " +
                          std::to_string(number));
}

}  // namespace mdxfiles
