#include "hosts/waveform/ComtradeText.h"

#include "platform/CCharacters.h"
#include "platform/NumberConversion.h"

#include <cmath>

namespace waveform {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view without_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string_view comtrade_text_body(std::string_view text)
{
    while (!text.empty() && (text.back() == '\x1A' || text.back() == '\n' || text.back() == '\r' ||
                             is_blank(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string_view> ComtradeLines::next()
{
    // The body ends without a line end: an empty rest is the end, not an empty line.
    if (ended_ || rest_.empty()) return std::nullopt;
    ++line_;
    // A line ends in LF, CR LF or (as old instruments write) CR alone.
    const std::size_t end = rest_.find_first_of("\r\n");
    const std::string_view line = rest_.substr(0, end);
    if (end == std::string_view::npos) {
        ended_ = true;
        rest_ = {};
    } else {
        const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

std::vector<std::string_view> comtrade_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    comtrade_fields(line, fields);
    return fields;
}

void comtrade_fields(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    while (true) {
        const std::size_t comma = line.find(',');
        fields.push_back(without_blanks(line.substr(0, comma)));
        if (comma == std::string_view::npos) return;
        line.remove_prefix(comma + 1);
    }
}

std::optional<double> comtrade_number(std::string_view field)
{
    if (field.empty()) return std::nullopt;
    const char* stop = nullptr;
    double value = 0.0;
    const char* begin = field.data();
    const char* end = begin + field.size();
    if (!AtofFromChars(begin, end, &value, &stop)) {
        // A form the decimal way does not take (an exponent beyond range, inf, nan, hex):
        // none of them is a finite decimal number.
        return std::nullopt;
    }
    if (stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> comtrade_count(std::string_view field)
{
    if (field.empty() || field.size() > 15) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field) {
        if (!IsCDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace waveform
