#include "hosts/mdxfiles/FindingWords.h"

namespace mdxfiles {

std::string shown(std::string_view text)
{
    std::string out;
    for (const char c : text.substr(0, 40)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    if (text.size() > 40) out += "...";
    return out;
}

std::string key_name(eMDXHeaderKey key)
{
    return MDXHeaderKeyName(key);
}

}  // namespace mdxfiles
