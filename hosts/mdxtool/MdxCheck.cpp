#include "hosts/mdxtool/MdxCheck.h"

#include "hosts/mdxtool/MdxFieldText.h"
#include "platform/BinaryFile.h"
#include "platform/CCharacters.h"
#include "platform/Exceptions.h"
#include "platform/MDXFileName.h"
#include "platform/NumberConversion.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

namespace {

constexpr std::size_t kFindingLimit = 200;
constexpr std::string_view kKeys[] = {"TYP:=", "DIM:=", "LEN:=", "SEP:=", "END:="};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
enum KeyIndex : std::size_t { kTyp, kDim, kLen, kSep, kEnd };
const char* const kFieldNames[3] = {"frequency", "amplitude", "phase"};

// The shortest text that reads back as value.
std::string number_text(double value)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string short_number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// A field as it is shown in a finding: cut when long, control characters as '?'.
std::string shown(std::string_view text)
{
    std::string out;
    for (const char c : text.substr(0, 40)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    if (text.size() > 40) out += "...";
    return out;
}

// The text of a line up to its first zero byte, as the library sees it.
std::string_view line_text(std::string_view line)
{
    const void* zero = std::memchr(line.data(), '\0', line.size());
    if (zero == nullptr) return line;
    return line.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - line.data()));
}

std::string_view trimmed(std::string_view field)
{
    while (!field.empty() && IsCSpace(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsCSpace(field.back())) field.remove_suffix(1);
    return field;
}

bool is_valid_type(char type)
{
    return type == '4' || type == '8' || type == 'A' || type == 'N' || type == 'O';
}

// Collects the findings of one file, up to kFindingLimit; the rest are counted.
class Findings {
public:
    explicit Findings(MdxCheckResult& result) : result_(result) {}
    ~Findings()
    {
        if (dropped_ == 0) return;
        result_.findings.push_back({FindingSeverity::error, result_.data_file, 0,
                                    std::to_string(dropped_) + " more findings not shown"});
    }
    Findings(const Findings&) = delete;
    Findings& operator=(const Findings&) = delete;

    void error(const std::string& file, std::uint64_t line, std::string text)
    {
        add(FindingSeverity::error, file, line, std::move(text));
    }
    void warning(const std::string& file, std::uint64_t line, std::string text)
    {
        add(FindingSeverity::warning, file, line, std::move(text));
    }

private:
    void add(FindingSeverity severity, const std::string& file, std::uint64_t line,
             std::string text)
    {
        if (result_.findings.size() >= kFindingLimit) {
            ++dropped_;
            return;
        }
        result_.findings.push_back({severity, file, line, std::move(text)});
    }

    MdxCheckResult& result_;
    std::uint64_t dropped_ = 0;
};

struct HeaderSeen {
    char type = 'A';
    std::uint32_t channels = 0;
    std::uint32_t count = 0;
    char separator = ';';
    std::uint64_t data_offset = 0;
    std::uint64_t end_line = 0;  // the line of END:=, 0 without one
    std::uint64_t key_line[kKeyCount] = {};
    bool any_key = false;
    bool refused = false;
};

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
    for (const std::string_view known : kKeys) {
        if (key.size() != known.size()) continue;
        std::string a = key, b(known);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a == b || differing == 1) return std::string(known);
    }
    return {};
}

// One header line, read as the library reads it (upper-cased, the first key in the
// order TYP, DIM, LEN, SEP, END that occurs anywhere in its text), with findings.
// False when the header ends here (END:= or a key the library refuses).
bool read_header_line(std::string& line, std::uint64_t line_number, HeaderSeen& seen,
                      const std::string& file, Findings& findings)
{
    const std::string original = line;
    for (char& c : line) c = ToUpperC(c);
    const std::string_view text = line_text(line);
    std::size_t key = 0;
    std::size_t at = std::string_view::npos;
    for (; key < kKeyCount; ++key) {
        at = text.find(kKeys[key]);
        if (at != std::string_view::npos) break;
    }
    if (at == std::string_view::npos) {
        const std::string unknown = unknown_key(text);
        if (!unknown.empty()) {
            const std::string likely = likely_key(unknown);
            findings.warning(file, line_number,
                             "unknown key " + unknown + ": the library skips this line" +
                                 (likely.empty() ? "" : " (" + likely + " meant?)"));
        }
        return true;
    }
    seen.any_key = true;
    for (std::size_t other = key + 1; other < kKeyCount; ++other) {
        if (text.find(kKeys[other]) != std::string_view::npos) {
            findings.warning(file, line_number,
                             std::string(kKeys[other]) + " on the same line as " +
                                 std::string(kKeys[key]) + " is not read (one key per line)");
        }
    }
    if (seen.key_line[key] != 0 && key != kEnd) {
        findings.warning(file, line_number,
                         std::string(kKeys[key]) + " given again (first on line " +
                             std::to_string(seen.key_line[key]) + "): this one counts");
    }
    seen.key_line[key] = line_number;

    const std::size_t value_at = at + kKeys[key].size();
    const char value = value_at < text.size() ? text[value_at] : '\0';
    const char* value_begin = text.data() + value_at;
    const char* text_end = text.data() + text.size();
    switch (key) {
        case kTyp:
            seen.type = value;
            if (!is_valid_type(value)) {
                findings.error(file, line_number,
                               value == '\0' ? std::string("TYP:= without a type letter: the "
                                                           "library refuses the file")
                                             : "TYP:=" + shown(std::string(1, value)) +
                                                   " is no type (A, 4, O, 8 or N right after "
                                                   "the key): the library refuses the file");
                seen.refused = true;
                return false;
            }
            return true;
        case kDim:
        case kLen: {
            std::uint32_t number = 0;
            const bool read = AtoiCount(value_begin, text_end, &number);
            const bool is_dim = key == kDim;
            if (!read || (is_dim ? number < 3 : number == 0)) {
                findings.error(file, line_number,
                               is_dim
                                   ? "DIM:= gives " +
                                         (read ? std::to_string(number) : std::string("no count")) +
                                         ": fewer than 3 channels, the library refuses "
                                         "the file"
                                   : std::string("LEN:= gives no row count: the library "
                                                 "refuses the file (\"contains no data\")"));
                seen.refused = true;
                return false;
            }
            (is_dim ? seen.channels : seen.count) = number;
            // Text after the count is ignored by the library; say so once.
            // Shown as written, not upper-cased.
            std::string_view after(original.data() + value_at, text.size() - value_at);
            while (!after.empty() && IsCSpace(after.front())) after.remove_prefix(1);
            if (!after.empty() && after.front() == '+') after.remove_prefix(1);
            while (!after.empty() && IsCDigit(after.front())) after.remove_prefix(1);
            if (!trimmed(after).empty()) {
                findings.warning(file, line_number,
                                 std::string(kKeys[key]) + " is followed by '" +
                                     shown(trimmed(after)) + "': the library reads " +
                                     std::to_string(number));
            }
            return true;
        }
        case kSep:
            seen.separator = value;
            if (value == '\0') {
                findings.error(file, line_number,
                               "SEP:= at the end of its line: no data line can hold the "
                               "separator it makes");
            }
            return true;
        default:
            seen.end_line = line_number;
            return false;
    }
}

// Opens the file (header or data) as the library does; when it can not, says so and marks
// the file one the library refuses.
template <typename File>
bool opened(File& opening, const std::string& file, Findings& findings, MdxCheckResult& result)
{
    if (opening.Open(file.c_str())) return true;
    findings.error(file, 0, "can not be opened (the library: \"can not be opend\")");
    result.readable = false;
    result.library_refuses = true;
    return false;
}

// Reads the header as the library does; false when the file could not be read.
bool read_header(const std::string& file, HeaderSeen& seen, std::uint64_t& lines,
                 Findings& findings, MdxCheckResult& result)
{
    CTextFile header;
    if (!opened(header, file, findings, result)) return false;
    std::string line;
    while (header.ReadString(line)) {
        ++lines;
        if (!read_header_line(line, lines, seen, file, findings)) {
            if (seen.end_line != 0) seen.data_offset = header.GetPosition();
            break;
        }
    }
    header.Close();
    if (seen.data_offset > 0xFFFFFFFFu) {
        findings.error(file, seen.end_line,
                       "the header is longer than 4 GiB: the library can not read the data");
        seen.refused = true;
    }
    return true;
}

// The end of a finding on a text row the library stops at, with the library's own words.
std::string refused_at_row(std::uint32_t row)
{
    return ": the library refuses the file (\"invalid in the data line " + std::to_string(row) +
           "\")";
}

// A text data row by the library's rule: three fields, each followed by the separator.
void read_text_rows(const std::string& file, std::uint64_t first_line, const HeaderSeen& seen,
                    Findings& findings, MdxCheckResult& result,
                    std::vector<std::uint64_t>& row_lines)
{
    CTextFile data;
    if (!opened(data, file, findings, result)) return;
    data.Seek(seen.data_offset);
    std::string storage;
    std::string_view line;
    std::uint64_t line_number = first_line - 1;
    for (std::uint32_t i = 0; i < seen.count; ++i) {
        if (!data.ReadLine(&line, storage)) {
            findings.error(file, seen.key_line[kLen],
                           "LEN:=" + std::to_string(seen.count) + " but only " + std::to_string(i) +
                               " data lines follow" + refused_at_row(i));
            result.library_refuses = true;
            return;
        }
        ++line_number;
        const std::string_view text = line_text(line);
        if (text.size() != line.size()) {
            findings.warning(file, line_number, "a zero byte ends this line's text");
        }
        double values[3] = {};
        std::string_view rest = text;
        for (int k = 0; k < 3; ++k) {
            const std::size_t separator = rest.find(seen.separator);
            if (separator == std::string_view::npos) {
                findings.error(file, line_number,
                               "row " + std::to_string(i) + " has " + std::to_string(k) +
                                   " of the three fields each followed by '" +
                                   shown(std::string(1, seen.separator)) + "'" + refused_at_row(i));
                result.library_refuses = true;
                return;
            }
            const std::string_view field = trimmed(rest.substr(0, separator));
            values[k] = AtofC(field.data(), field.data() + field.size());
            rest.remove_prefix(separator + 1);
            const std::string what = std::string(kFieldNames[k]) + " '" + shown(field) + "'";
            switch (classify_field(field)) {
                case FieldKind::number:
                    break;
                case FieldKind::empty:
                    findings.warning(file, line_number,
                                     std::string(kFieldNames[k]) + " is empty: reads as 0");
                    break;
                case FieldKind::no_number:
                    findings.error(file, line_number, what + " is not a number: reads as 0");
                    break;
                case FieldKind::decimal_comma:
                    findings.error(file, line_number,
                                   what + " has a decimal comma: the library reads " +
                                       number_text(values[k]) + " (the decimal mark is a point)");
                    break;
                case FieldKind::trailing_text:
                    findings.warning(file, line_number,
                                     what + " is not entirely a number: the library reads " +
                                         number_text(values[k]));
                    break;
            }
        }
        result.rows.push_back({values[0], values[1], values[2]});
        row_lines.push_back(line_number);
    }
    std::uint64_t more = 0;
    std::uint64_t first_more = 0;
    while (data.ReadLine(&line, storage)) {
        ++line_number;
        if (trimmed(line_text(line)).empty()) continue;
        if (more++ == 0) first_more = line_number;
    }
    data.Close();
    if (more > 0) {
        findings.warning(file, first_more,
                         std::to_string(more) + (more == 1 ? " more line" : " more lines") +
                             " after the " + std::to_string(seen.count) +
                             " rows of LEN:=" + std::to_string(seen.count) + " are not read");
    }
}

double decode_value(const unsigned char* bytes, std::size_t width)
{
    if (width == 4) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[i]} << (8 * i);
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        return static_cast<double>(value);
    }
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t{bytes[i]} << (8 * i);
    double value = 0.0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// Binary rows: LEN rows of DIM values of 4 or 8 bytes, the first three of each row kept.
void read_binary_rows(const std::string& file, const HeaderSeen& seen, Findings& findings,
                      MdxCheckResult& result)
{
    const std::size_t width = seen.type == '4' || seen.type == 'O' ? 4 : 8;
    CBinaryFile data;
    if (!opened(data, file, findings, result)) return;
    data.Seek(seen.data_offset);
    if (seen.channels == 0) {
        findings.error(file, seen.key_line[kTyp],
                       "binary data without DIM:=: the library reads no value and every "
                       "row is 0 (give DIM:=3)");
        return;
    }
    // The first three values of a row are kept, the others read past in blocks.
    const std::uint64_t row_bytes = std::uint64_t{seen.channels} * width;
    unsigned char kept[24] = {};
    unsigned char skipped[4096];
    for (std::uint32_t i = 0; i < seen.count; ++i) {
        std::uint64_t got = data.Read(kept, 3 * width);
        for (std::uint64_t left = got == 3 * width ? row_bytes - got : 0; left > 0;) {
            const std::size_t chunk =
                left < sizeof skipped ? static_cast<std::size_t>(left) : sizeof skipped;
            const std::size_t arrived = data.Read(skipped, chunk);
            got += arrived;
            left -= arrived;
            if (arrived < chunk) break;
        }
        if (got < row_bytes) {
            if (got < 3 * width)
                std::memset(kept + got, 0, 3 * width - static_cast<std::size_t>(got));
            const double wanted = static_cast<double>(seen.count) * static_cast<double>(row_bytes);
            const double present =
                static_cast<double>(i) * static_cast<double>(row_bytes) + static_cast<double>(got);
            findings.error(file, 0,
                           "the binary data hold " + short_number(present) +
                               " bytes, LEN:=" + std::to_string(seen.count) +
                               " x DIM:=" + std::to_string(seen.channels) + " x " +
                               std::to_string(width) + " = " + short_number(wanted) +
                               (got % width != 0 ? ": they end inside a value" : "") +
                               ": from row " + std::to_string(i) + " on the library reads 0");
            data.Close();
            return;
        }
        result.rows.push_back({decode_value(kept, width), decode_value(kept + width, width),
                               decode_value(kept + 2 * width, width)});
    }
    unsigned char extra[4096];
    double extra_bytes = 0;
    for (std::size_t got; (got = data.Read(extra, sizeof extra)) != 0;) {
        extra_bytes += static_cast<double>(got);
    }
    data.Close();
    if (extra_bytes > 0) {
        findings.warning(file, 0,
                         short_number(extra_bytes) + " bytes after the " +
                             std::to_string(seen.count) +
                             " rows of LEN:=" + std::to_string(seen.count) + " are not read");
    }
}

// Findings about the rows' values: what the library takes without a word but what is
// surely not meant (errors) or odd (warnings).
void check_values(const MdxCheckResult& result, const std::vector<std::uint64_t>& row_lines,
                  const CheckOptions& options, Findings& findings)
{
    const std::string& file = result.data_file;
    auto line_of = [&](std::size_t i) { return i < row_lines.size() ? row_lines[i] : 0; };
    auto row_name = [&](std::size_t i) {
        return row_lines.empty() ? "row " + std::to_string(i) + ": " : std::string();
    };
    std::map<double, std::size_t> first_row_of;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const SeriesRow& row = result.rows[i];
        const double values[3] = {row.frequency, row.amplitude, row.phase};
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(values[k])) {
                findings.error(file, line_of(i),
                               row_name(i) + kFieldNames[k] + " " + number_text(values[k]) +
                                   " is not a finite number");
                finite = false;
            }
        }
        if (!finite) continue;
        if (row.frequency == 0.0) {
            if (i > 0) {
                findings.error(file, line_of(i),
                               row_name(i) +
                                   "frequency 0 after the first row: only the first row "
                                   "gives the DC term, this one adds A*sin(phase) only");
            } else if (row.phase != 0.0) {
                findings.warning(file, line_of(i),
                                 row_name(i) + "the DC row has phase " + number_text(row.phase) +
                                     ": it adds A*sin(phase) to the DC term as well");
            }
            continue;
        }
        if (row.frequency < 0.0) {
            findings.warning(file, line_of(i),
                             row_name(i) + "negative frequency " + number_text(row.frequency));
        }
        const auto [seen, inserted] = first_row_of.emplace(row.frequency, i);
        if (!inserted) {
            const std::size_t first = seen->second;
            findings.warning(file, line_of(i),
                             row_name(i) + "frequency " + number_text(row.frequency) + " also in " +
                                 (row_lines.empty() ? "row " + std::to_string(first)
                                                    : "line " + std::to_string(line_of(first))) +
                                 ": the rows add up");
        }
        if (options.time_step && *options.time_step > 0.0 &&
            std::fabs(row.frequency) > 1.0 / (2.0 * *options.time_step)) {
            findings.warning(file, line_of(i),
                             row_name(i) + "frequency " + number_text(row.frequency) +
                                 " is above the Nyquist frequency " +
                                 short_number(1.0 / (2.0 * *options.time_step)) +
                                 " of a time step of " + short_number(*options.time_step));
        }
    }
}

}  // namespace

std::optional<std::string> resolved_mdx_name(const std::string& name,
                                             const std::optional<std::string>& host_directory,
                                             bool* pair)
{
    char buffer[kMaxPath] = {};
    if (name.size() >= kMaxPath) return std::nullopt;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    // What getPATH answers: the host directory, cut to the buffer as a host would.
    auto answer = [](void* context, char* out, std::int32_t size) -> std::int32_t {
        const auto* directory = static_cast<const std::optional<std::string>*>(context);
        if (!directory->has_value() || size <= 0) return 0;
        const std::size_t length =
            std::min((*directory)->size(), static_cast<std::size_t>(size - 1));
        std::memcpy(out, (*directory)->data(), length);
        out[length] = '\0';
        return 1;
    };
    bool is_pair = false;
    if (!ResolveMDXFileName(buffer, kNativePathRules, answer,
                            const_cast<std::optional<std::string>*>(&host_directory), &is_pair)) {
        return std::nullopt;
    }
    if (pair != nullptr) *pair = is_pair;
    return std::string(buffer);
}

std::string format_finding(const CheckFinding& finding)
{
    if (finding.line == 0) return finding.file + ": " + finding.text;
    return finding.file + ":" + std::to_string(finding.line) + ": " + finding.text;
}

bool MdxCheckResult::has_errors() const
{
    return std::any_of(findings.begin(), findings.end(), [](const CheckFinding& finding) {
        return finding.severity == FindingSeverity::error;
    });
}

bool MdxCheckResult::has_warnings() const
{
    return std::any_of(findings.begin(), findings.end(), [](const CheckFinding& finding) {
        return finding.severity == FindingSeverity::warning;
    });
}

MdxCheckResult check_mdx_file(const std::string& name, const CheckOptions& options)
{
    MdxCheckResult result;
    result.file = name;
    result.data_file = name;
    Findings findings(result);
    bool pair = false;
    const std::optional<std::string> resolved =
        name.empty() ? std::nullopt : resolved_mdx_name(name, options.host_directory, &pair);
    if (!resolved) {
        findings.error(result.file.substr(0, kMaxPath - 1), 0,
                       name.empty() ? std::string("the name is empty")
                                    : "the name is too long: the library takes names of up to "
                                      "259 characters once resolved, with directory, name "
                                      "and extension each up to 255");
        result.readable = false;
        result.library_refuses = true;
        return result;
    }
    result.file = *resolved;
    result.data_file = result.file;
    try {
        HeaderSeen seen;
        std::uint64_t header_lines = 0;
        if (!read_header(result.file, seen, header_lines, findings, result)) return result;
        if (seen.refused) {
            result.library_refuses = true;
            return result;
        }
        if (!seen.any_key) {
            findings.error(result.file, 0,
                           "no header keys (TYP:=, DIM:=, LEN:=, SEP:=, END:=): the library "
                           "loads no rows");
            return result;
        }
        if (seen.key_line[kLen] == 0) {
            findings.error(result.file, 0, "no LEN:=: the library loads no rows");
            return result;
        }
        const bool binary = seen.type != 'A';
        if (binary && seen.channels > 3) {
            findings.warning(
                result.file, seen.key_line[kDim],
                "DIM:=" + std::to_string(seen.channels) +
                    (seen.channels == 4 ? std::string(": value 4")
                                        : ": values 4 to " + std::to_string(seen.channels)) +
                    " of each row skipped");
        }
        if (!pair && seen.end_line == 0) {
            findings.warning(result.file, 0,
                             "no END:= line: the data start at the first line of the file");
        }
        std::uint64_t first_line = seen.end_line + 1;
        if (pair) {
            char data_name[kMaxPath] = {};
            std::memcpy(data_name, result.file.c_str(), result.file.size() + 1);
            ToMDXDataFileName(data_name);
            result.data_file = data_name;
            seen.data_offset = 0;
            first_line = 1;
        }
        std::vector<std::uint64_t> row_lines;
        if (binary) {
            read_binary_rows(result.data_file, seen, findings, result);
        } else {
            read_text_rows(result.data_file, first_line, seen, findings, result, row_lines);
        }
        if (!result.library_refuses) check_values(result, row_lines, options, findings);
    } catch (const CFileException&) {
        findings.error(result.data_file, 0,
                       "a read failed (the library: \"Error when the file is accessed\")");
        result.readable = false;
        result.library_refuses = true;
    } catch (const CMemoryException&) {
        findings.error(result.data_file, 0, "a line is too long to be held in memory");
        result.readable = false;
        result.library_refuses = true;
    }
    return result;
}
