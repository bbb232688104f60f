#include "hosts/mdxfiles/MdxCheck.h"

#include "hosts/mdxfiles/EvaluableFrequency.h"
#include "hosts/mdxfiles/MdxFieldText.h"
#include "hosts/program_kit/NumberText.h"
#include "mdx/MDXData.h"
#include "mdx/MDXFileName.h"
#include "mdx/MDXHeader.h"
#include "mdx/MDXLineText.h"
#include "mdx/MDXLoader.h"
#include "mdx/MDXMessageText.h"
#include "mdx/MDXObserver.h"
#include "platform/CCharacters.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <string_view>

using program_kit::brief_text;
using program_kit::round_trip_text;

namespace mdxfiles {

namespace {

constexpr std::size_t kFindingLimit = 200;
const char* const kFieldNames[3] = {"frequency", "amplitude", "phase"};
// The keys as the findings name them, from the header's own table.
const std::string kTyp = MDXHeaderKeyName(MDX_KEY_TYP);
const std::string kDim = MDXHeaderKeyName(MDX_KEY_DIM);
const std::string kLen = MDXHeaderKeyName(MDX_KEY_LEN);
const std::string kSep = MDXHeaderKeyName(MDX_KEY_SEP);
const std::string kEnd = MDXHeaderKeyName(MDX_KEY_END);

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

std::string key_name(eMDXHeaderKey key)
{
    return MDXHeaderKeyName(key);
}

// The line the library sends for a refused reading.
std::string library_message_of(const CMDXResult& result)
{
    char text[kMDXMessageSize];
    FormatMDXMessage(result, text, sizeof text);
    return text;
}

// Why a file could not be opened, in plain words.
std::string open_failure_text(eOpenFailure failure, int error)
{
    switch (failure) {
        case OPEN_FAILURE_MISSING:
            return "no such file";
        case OPEN_FAILURE_DENIED:
            return "permission denied";
        case OPEN_FAILURE_DIRECTORY:
            return "it is a directory";
        case OPEN_FAILURE_NOT_REGULAR:
            return "it is not a regular file (a pipe, a device or a socket)";
        case OPEN_FAILURE_LOCKED:
            return "another program holds it for writing";
        case OPEN_FAILURE_REFUSED:
            return "the opening was refused";
        default:
            break;
    }
#ifdef _WIN32
    return "system error " + std::to_string(error);
#else
    return error != 0 ? std::string(std::strerror(error)) : std::string("the system refused it");
#endif
}

// Collects the findings of one file, up to kFindingLimit; the rest are counted. The
// findings on the rows' values are heard while the file is read but come after all others
// (and are dropped when the library refuses the file): they are kept apart until finish().
class Findings {
public:
    explicit Findings(MdxCheckResult& result) : result_(result) {}
    Findings(const Findings&) = delete;
    Findings& operator=(const Findings&) = delete;

    void error(const std::string& file, std::uint64_t line, std::string text)
    {
        add(reading_, FindingSeverity::error, file, line, std::move(text));
    }
    void warning(const std::string& file, std::uint64_t line, std::string text)
    {
        add(reading_, FindingSeverity::warning, file, line, std::move(text));
    }

    // A finding on a row's value: when values_full(), count_value() instead, with no text.
    bool values_full() const { return values_.kept.size() >= kFindingLimit; }
    void count_value() { ++values_.dropped; }
    void value_error(const std::string& file, std::uint64_t line, std::string text)
    {
        add(values_, FindingSeverity::error, file, line, std::move(text));
    }
    void value_warning(const std::string& file, std::uint64_t line, std::string text)
    {
        add(values_, FindingSeverity::warning, file, line, std::move(text));
    }
    void drop_values() { values_ = Part(); }

    // The findings into the result, the first kFindingLimit of them in order.
    void finish()
    {
        std::uint64_t dropped = reading_.dropped + values_.dropped;
        for (Part* part : {&reading_, &values_}) {
            for (CheckFinding& finding : part->kept) {
                if (result_.findings.size() < kFindingLimit) {
                    result_.findings.push_back(std::move(finding));
                } else {
                    ++dropped;
                }
            }
            *part = Part();
        }
        if (dropped == 0) return;
        result_.findings.push_back({FindingSeverity::error, result_.data_file, 0,
                                    std::to_string(dropped) + " more findings not shown"});
    }

private:
    struct Part {
        std::vector<CheckFinding> kept;
        std::uint64_t dropped = 0;
    };

    static void add(Part& part, FindingSeverity severity, const std::string& file,
                    std::uint64_t line, std::string text)
    {
        if (part.kept.size() >= kFindingLimit) {
            ++part.dropped;
            return;
        }
        part.kept.push_back({severity, file, line, std::move(text)});
    }

    MdxCheckResult& result_;
    Part reading_;
    Part values_;
};

// The first row of each frequency, for the first kDistinctFrequencyLimit distinct ones: an
// open-addressing table of the frequencies' bits (0, -0 and those that are not finite never
// come here, so equal bits are equal values), grown as they come.
class FirstRowOfFrequency {
public:
    // The first row of frequency, or none; a frequency not seen before is entered with row
    // while there is room.
    std::optional<std::uint64_t> find_or_enter(double frequency, std::uint64_t row)
    {
        // A table of rising frequencies costs no look-up past the limit.
        if (rules_out(frequency)) return std::nullopt;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &frequency, sizeof bits);
        if (slots_.empty()) slots_.resize(kFirstSlots);
        for (std::size_t at = slot_of(bits);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.row == kFree) {
                if (entries_ == kDistinctFrequencyLimit) {
                    full_ = true;
                    return std::nullopt;
                }
                slot = {bits, row};
                lowest_ = entries_ == 0 ? frequency : std::min(lowest_, frequency);
                highest_ = entries_ == 0 ? frequency : std::max(highest_, frequency);
                if (++entries_ * 2 > slots_.size()) grow();
                return std::nullopt;
            }
            if (slot.bits == bits) return slot.row;
        }
    }

    // More distinct frequencies came than there was room for.
    bool full() const { return full_; }
    // True when frequency is surely not in the table and would not be entered: the table is
    // full and the frequency outside the range of those in it.
    bool rules_out(double frequency) const
    {
        return full_ && (frequency < lowest_ || frequency > highest_);
    }

private:
    struct Slot {
        std::uint64_t bits = 0;
        std::uint64_t row = kFree;
    };
    static constexpr std::uint64_t kFree = static_cast<std::uint64_t>(-1);
    static constexpr std::size_t kFirstSlots = 64;

    std::size_t slot_of(std::uint64_t bits) const
    {
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }

    void grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.row == kFree) continue;
            std::size_t at = slot_of(slot.bits);
            while (slots_[at].row != kFree) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t entries_ = 0;
    double lowest_ = 0.0;
    double highest_ = 0.0;
    bool full_ = false;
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

// The byte-order mark a file begins with, if any.
enum class ByteOrderMark { none, utf8, utf16 };

ByteOrderMark byte_order_mark(std::string_view first_line)
{
    if (first_line.substr(0, 3) == "\xEF\xBB\xBF") return ByteOrderMark::utf8;
    if (first_line.substr(0, 2) == "\xFF\xFE" || first_line.substr(0, 2) == "\xFE\xFF") {
        return ByteOrderMark::utf16;
    }
    return ByteOrderMark::none;
}

// Listens to the library's reading of one file and turns what it accepts silently into
// findings; keeps what the findings after the reading need (keys and their lines, the
// data's extent).
// Where the reading stands: the header as read so far and the lines of its keys, the file
// of the header and the file of the data (the same but for a pair).
struct ReadPosition {
    explicit ReadPosition(MdxCheckResult& checked) : result(checked) {}

    bool is_binary() const { return header.m_cType != 'A'; }
    std::uint64_t value_width() const
    {
        return header.m_cType == '4' || header.m_cType == 'O' ? 4 : 8;
    }
    std::uint64_t first_data_line() const { return pair ? 1 : key_line[MDX_KEY_END] + 1; }
    // The line of row i of text data; 0 for binary data, whose rows have no lines.
    std::uint64_t line_of_row(std::uint64_t i) const
    {
        return is_binary() ? 0 : first_data_line() + i;
    }

    MdxCheckResult& result;
    CMDXHeader header;
    bool pair = false;
    std::uint64_t key_line[kMDXHeaderKeys] = {};
};

// What the bytes of a file's lines say about how it was saved: a byte-order mark, line ends
// of a carriage return alone (said once per file).
class LineEndFindings {
public:
    LineEndFindings(const ReadPosition& position, Findings& findings)
        : position_(position), findings_(findings)
    {
    }

    void byte_order_mark_of(const std::string& file, std::string_view first_line, bool data)
    {
        switch (byte_order_mark(first_line)) {
            case ByteOrderMark::none:
                return;
            case ByteOrderMark::utf8:
                if (data) {
                    findings_.error(file, 1,
                                    "the file begins with a UTF-8 byte-order mark (EF BB BF): "
                                    "the library reads it as part of the first frequency");
                } else {
                    findings_.warning(file, 1,
                                      "the file begins with a UTF-8 byte-order mark (EF BB BF): "
                                      "the library reads it as text of the first line");
                }
                return;
            case ByteOrderMark::utf16:
                findings_.error(file, 1,
                                "the file begins with a UTF-16 byte-order mark: the library "
                                "reads 8-bit text only (save the file as ASCII or UTF-8)");
                return;
        }
    }

    // A carriage return inside a line (one right before the line feed belongs to the line
    // end): the file's lines end in a carriage return alone, which the library does not
    // take as a line end. Said once per file.
    void line_ends_of(const std::string& file, std::uint64_t line_number, std::string_view line)
    {
        if (line.find('\r') == std::string_view::npos) return;
        bool& said = file == position_.result.file ? cr_said_in_header_ : cr_said_in_data_;
        if (said) return;
        said = true;
        findings_.error(file, line_number,
                        "line ends of a carriage return alone (CR without LF): the library "
                        "reads on to the next line feed as one line");
    }

private:
    const ReadPosition& position_;
    Findings& findings_;
    bool cr_said_in_header_ = false;
    bool cr_said_in_data_ = false;
};

// The findings on the header: each key line as it is read, and the header as a whole once
// the data begin.
class HeaderFindings {
public:
    HeaderFindings(ReadPosition& position, Findings& findings)
        : position_(position), findings_(findings)
    {
    }

    void on_key_line(const CMDXHeaderLine& line, const CMDXHeader& header)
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

    // The findings on the header as a whole, once it has been read: false when the file
    // gives no rows at all (nothing more is said about its data then).
    bool header_over()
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

    // Whether the last key line read had its count (DIM:= or LEN:= with a number).
    bool last_count_read() const { return last_count_read_; }

private:
    // "LEN:= 1 rows": text after the count is ignored by the library; say so once. Shown
    // as written, not upper-cased.
    void count_followed_by(const CMDXHeaderLine& line, eMDXHeaderKey key)
    {
        const std::size_t end = std::min(line.m_nCountEnd, line.m_strText.size());
        const std::string_view after =
            TrimMDXField(line.m_strAsRead.substr(end, line.m_strText.size() - end));
        if (after.empty()) return;
        const CMDXHeader& header = position_.header;
        const std::uint32_t number = key == MDX_KEY_DIM ? header.m_nChannels : header.m_nCount;
        findings_.warning(position_.result.file, line.m_nLine,
                          key_name(key) + " is followed by '" + shown(after) +
                              "': the library reads " + std::to_string(number));
    }

    ReadPosition& position_;
    Findings& findings_;
    bool any_key_ = false;
    bool last_count_read_ = false;
    bool header_checked_ = false;
    bool header_gives_rows_ = false;
};

// The findings on the data block: its text lines and fields as they are read, what follows
// the rows, and the block as a whole once the file is loaded.
class DataFindings {
public:
    DataFindings(const ReadPosition& position, Findings& findings, HeaderFindings& header)
        : position_(position), findings_(findings), header_(header)
    {
    }

    void on_text_line(std::uint32_t row, std::string_view line) const
    {
        if (MDXLineText(line).size() != line.size()) {
            findings_.warning(position_.result.data_file, position_.first_data_line() + row,
                              "a zero byte ends this line's text");
        }
    }

    void on_text_field(std::uint32_t row, std::uint32_t field_index, std::string_view field,
                       double value, std::size_t number_length) const
    {
        const FieldKind kind = classify_field(field, number_length);
        if (kind == FieldKind::number) return;
        const std::string& file = position_.result.data_file;
        const std::uint64_t line_number = position_.first_data_line() + row;
        const std::string name = kFieldNames[field_index];
        const std::string what = name + " \"" + shown(field) + "\"";
        switch (kind) {
            case FieldKind::number:
                break;
            case FieldKind::empty:
                findings_.warning(file, line_number, name + " is empty: reads as 0");
                break;
            case FieldKind::decimal_comma:
                findings_.error(file, line_number,
                                what + " has a decimal comma: the library reads " +
                                    round_trip_text(value) + " (the decimal mark is a point)");
                break;
            case FieldKind::not_a_number:
                findings_.error(
                    file, line_number,
                    what + " is not a number: the library reads " + round_trip_text(value));
                break;
        }
    }

    void on_line_after_rows(std::string_view line)
    {
        const std::uint64_t line_number =
            position_.first_data_line() + position_.header.m_nCount + lines_after_;
        ++lines_after_;
        if (TrimMDXField(MDXLineText(line)).empty()) return;
        if (more_lines_++ == 0) first_more_line_ = line_number;
    }

    void on_binary_end(std::uint64_t bytes_read, std::uint64_t bytes_after)
    {
        binary_bytes_read_ = bytes_read;
        binary_bytes_after_ = bytes_after;
    }

    // The findings on the data block of a loaded file; the rows whose values are the
    // file's own (a binary block that ends early leaves the rest at 0).
    std::size_t data_over(std::uint32_t table_rows)
    {
        if (!header_.header_over()) return 0;
        const CMDXHeader& header = position_.header;
        const std::uint32_t count = header.m_nCount;
        if (!position_.is_binary()) {
            if (more_lines_ > 0) {
                findings_.warning(position_.result.data_file, first_more_line_,
                                  std::to_string(more_lines_) +
                                      (more_lines_ == 1 ? " more line" : " more lines") +
                                      " after the " + std::to_string(count) + " rows of " + kLen +
                                      std::to_string(count) + " are not read");
            }
            return table_rows;
        }
        const std::string& file = position_.result.data_file;
        if (header.m_nChannels == 0) {
            findings_.error(file, position_.key_line[MDX_KEY_TYP],
                            "binary data without " + kDim +
                                ": the library reads no value and every "
                                "row is 0 (give " +
                                kDim + "3)");
            return 0;
        }
        const std::uint64_t width = position_.value_width();
        const std::uint64_t row_bytes = std::uint64_t{header.m_nChannels} * width;
        const double wanted = static_cast<double>(count) * static_cast<double>(row_bytes);
        if (static_cast<double>(binary_bytes_read_) < wanted) {
            const std::uint64_t full_rows = binary_bytes_read_ / row_bytes;
            findings_.error(
                file, 0,
                "the binary data hold " + brief_text(static_cast<double>(binary_bytes_read_)) +
                    " bytes, " + kLen + std::to_string(count) + " x " + kDim +
                    std::to_string(header.m_nChannels) + " x " + std::to_string(width) + " = " +
                    brief_text(wanted) +
                    (binary_bytes_read_ % width != 0 ? ": they end inside a value" : "") +
                    ": from row " + std::to_string(full_rows) + " on the library reads 0");
            return static_cast<std::size_t>(full_rows);
        }
        if (binary_bytes_after_ > 0) {
            findings_.warning(file, 0,
                              brief_text(static_cast<double>(binary_bytes_after_)) +
                                  " bytes after the " + std::to_string(count) + " rows of " + kLen +
                                  std::to_string(count) + " are not read");
        }
        return table_rows;
    }

private:
    const ReadPosition& position_;
    Findings& findings_;
    HeaderFindings& header_;
    std::uint64_t lines_after_ = 0;
    std::uint64_t more_lines_ = 0;
    std::uint64_t first_more_line_ = 0;
    std::uint64_t binary_bytes_read_ = 0;
    std::uint64_t binary_bytes_after_ = 0;
};

// The rows into the result while the options ask for them all; a table with more rows
// than asked for leaves none there.
class RowKeeper {
public:
    RowKeeper(ReadPosition& position, const CheckOptions& options)
        : position_(position), options_(options)
    {
    }

    void keep(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window)
    {
        if (!keeping_) return;
        std::vector<SeriesRow>& rows = position_.result.rows;
        const std::uint64_t wanted = std::uint64_t{first_row} + row_count;
        if (wanted > options_.rows_to_keep) {
            keeping_ = false;
            std::vector<SeriesRow>().swap(rows);
            return;
        }
        // The room for the rows of LEN:= at once, as the library's table takes it: one
        // copy, never a second while it grows.
        if (first_row == 0) {
            rows.reserve(static_cast<std::size_t>(
                std::min<std::uint64_t>(position_.header.m_nCount, options_.rows_to_keep)));
        }
        for (std::uint32_t k = 0; k < row_count; ++k) {
            rows.push_back({window.m_pdFrequency[k], window.m_pdAmplitude[k], window.m_pdPhase[k]});
        }
    }

private:
    ReadPosition& position_;
    const CheckOptions& options_;
    bool keeping_ = options_.rows_to_keep != 0;
};

// What the library takes of the rows' values without a word but what is surely not meant
// (errors) or odd (warnings): values that are not finite, a second DC row, negative and
// repeated frequencies, frequencies above the Nyquist frequency of the time step.
class RowJudge {
public:
    RowJudge(const ReadPosition& position, Findings& findings, const CheckOptions& options)
        : position_(position), findings_(findings), options_(options)
    {
        if (options.time_step && *options.time_step > 0.0) {
            nyquist_ = 1.0 / (2.0 * *options.time_step);
        }
    }

    void on_rows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window)
    {
        const double* const frequencies = window.m_pdFrequency;
        const double* const amplitudes = window.m_pdAmplitude;
        const double* const phases = window.m_pdPhase;
        // Rows above it are reported; the largest double when there is no time step.
        const double highest_sampled = nyquist_.value_or(std::numeric_limits<double>::max());
        for (std::uint32_t k = 0; k < row_count; ++k) {
            const double frequency = frequencies[k];
            // The common row, in a few comparisons: finite values, a positive frequency
            // that the table of first rows rules out as a repeat without a look-up (nor is
            // it the row before's), and no Nyquist finding, or one past the findings shown.
            if (frequency > 0.0 && std::isfinite(amplitudes[k]) && std::isfinite(phases[k]) &&
                first_row_of_.rules_out(frequency) && frequency != previous_frequency_) {
                if (frequency <= highest_sampled) {
                    previous_frequency_ = frequency;
                    continue;
                }
                if (std::isfinite(frequency) && findings_.values_full()) {
                    findings_.count_value();
                    previous_frequency_ = frequency;
                    continue;
                }
            }
            judge_row(std::uint64_t{first_row} + k, {frequency, amplitudes[k], phases[k]});
            previous_frequency_ = frequency;
        }
        rows_told_ = std::uint64_t{first_row} + row_count;
    }

    // How many rows the reading told; whether repeats were sought past the table of first rows.
    std::uint64_t rows_told() const { return rows_told_; }
    bool repeats_bounded() const { return first_row_of_.full(); }

private:
    // Row i of text data is line line_of_row(i) of the file.
    void judge_row(std::uint64_t i, const SeriesRow& row)
    {
        const std::string& file = position_.result.data_file;
        const double values[3] = {row.frequency, row.amplitude, row.phase};
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(values[k])) {
                if (findings_.values_full()) {
                    findings_.count_value();
                } else {
                    findings_.value_error(file, position_.line_of_row(i),
                                          row_name(i) + kFieldNames[k] + " " +
                                              round_trip_text(values[k]) +
                                              " is not a finite number");
                }
                finite = false;
            }
        }
        if (!finite) return;
        if (row.frequency == 0.0) {
            if (i > 0) {
                value_error(i,
                            "frequency 0 after the first row: only the first row gives the "
                            "DC term, this one adds A*sin(phase) only");
            } else if (row.phase != 0.0) {
                value_warning(i, [&] {
                    return "the DC row has phase " + round_trip_text(row.phase) +
                           ": it adds A*sin(phase) to the DC term as well";
                });
            }
            return;
        }
        if (row.frequency < 0.0) {
            value_warning(i,
                          [&] { return "negative frequency " + round_trip_text(row.frequency); });
        }
        if (const std::optional<std::string> why = unevaluable_frequency_text(row.frequency)) {
            if (std::isfinite(2.0 * std::numbers::pi * row.frequency)) {
                value_warning(i, [&] { return *why; });
            } else {
                value_error(i, why->c_str());
            }
        }
        std::optional<std::uint64_t> first = first_row_of_.find_or_enter(row.frequency, i);
        // Past the limit of distinct frequencies: a repeat of the row before is still seen.
        if (!first && first_row_of_.full() && i > 0 && previous_frequency_ == row.frequency) {
            first = i - 1;
        }
        if (first) {
            value_warning(i, [&] {
                const std::uint64_t line = position_.line_of_row(i);
                return "frequency " + round_trip_text(row.frequency) + " also in " +
                       (line == 0 ? "row " + std::to_string(*first)
                                  : "line " + std::to_string(position_.line_of_row(*first))) +
                       ": the rows add up";
            });
        }
        if (nyquist_ && std::fabs(row.frequency) > *nyquist_) {
            value_warning(i, [&] {
                return "frequency " + round_trip_text(row.frequency) +
                       " is above the Nyquist frequency " + brief_text(*nyquist_) +
                       " of a time step of " + brief_text(*options_.time_step);
            });
        }
    }

    // "row i: " in front of a finding on a binary row, which has no line.
    std::string row_name(std::uint64_t i) const
    {
        return position_.line_of_row(i) == 0 ? "row " + std::to_string(i) + ": " : std::string();
    }
    void value_error(std::uint64_t i, const char* text)
    {
        if (findings_.values_full()) {
            findings_.count_value();
            return;
        }
        findings_.value_error(position_.result.data_file, position_.line_of_row(i),
                              row_name(i) + text);
    }
    // The text is made only when the finding is shown.
    template <typename Text>
    void value_warning(std::uint64_t i, Text&& text)
    {
        if (findings_.values_full()) {
            findings_.count_value();
            return;
        }
        findings_.value_warning(position_.result.data_file, position_.line_of_row(i),
                                row_name(i) + text());
    }

    const ReadPosition& position_;
    Findings& findings_;
    const CheckOptions& options_;
    std::optional<double> nyquist_;
    FirstRowOfFrequency first_row_of_;
    double previous_frequency_ = 0.0;
    std::uint64_t rows_told_ = 0;
};

// The finding on a reading the library refuses.
void tell_refusal(const CMDXResult& refusal, const std::string& message, ReadPosition& position,
                  HeaderFindings& header_findings, Findings& findings, eOpenFailure open_failure,
                  int open_error)
{
    const std::string says = ": the library refuses the file (\"" + message + "\")";
    MdxCheckResult& result = position.result;
    const std::string& file = result.file;
    const CMDXHeader& header = position.header;
    const std::uint64_t* const key_line = position.key_line;
    switch (refusal.m_eMessage) {
        case MDX_MESSAGE_CANNOT_OPEN:
            result.readable = false;
            findings.error(
                refusal.m_szFileName, 0,
                "can not be opened: " + open_failure_text(open_failure, open_error) + says);
            return;
        case MDX_MESSAGE_INVALID_TYPE: {
            const char type = refusal.m_cType;
            findings.error(file, refusal.m_nLine,
                           (type == '\0' ? std::string(kTyp + " without a type letter")
                                         : kTyp + shown(std::string(1, type)) +
                                               " is no type (A, 4, O, 8 or N right after "
                                               "the key)") +
                               says);
            return;
        }
        case MDX_MESSAGE_TOO_FEW_CHANNELS:
            findings.error(
                file, refusal.m_nLine,
                kDim + " gives " +
                    (header_findings.last_count_read() ? std::to_string(header.m_nChannels)
                                                       : std::string("no count")) +
                    ": fewer than 3 channels" + says);
            return;
        case MDX_MESSAGE_NO_DATA:
            findings.error(file, refusal.m_nLine, kLen + " gives no row count" + says);
            return;
        case MDX_MESSAGE_ACCESS_ERROR:
            result.readable = false;
            findings.error(refusal.m_szFileName, 0,
                           (refusal.m_bOutOfMemory ? "a line is too long to be held in memory"
                                                   : "a read failed") +
                               says);
            return;
        case MDX_MESSAGE_INSUFFICIENT_MEMORY:
            header_findings.header_over();
            findings.error(
                file, key_line[MDX_KEY_LEN],
                (header.m_nCount != 0 ? kLen + std::to_string(header.m_nCount) + " needs "
                                      : std::string("the table needs ")) +
                    std::to_string(refusal.m_nBytes) +
                    " bytes of memory, more than the library is given" + says);
            return;
        case MDX_MESSAGE_INVALID_DATA_LINE: {
            const std::uint32_t row = refusal.m_nRow;
            if (refusal.m_bEndOfFile) {
                findings.error(file, key_line[MDX_KEY_LEN],
                               kLen + std::to_string(header.m_nCount) + " but only " +
                                   std::to_string(row) + " data lines follow" + says);
            } else {
                findings.error(result.data_file, position.first_data_line() + row,
                               "row " + std::to_string(row) + " has " +
                                   std::to_string(refusal.m_nSeparators) +
                                   " of the three fields each followed by '" +
                                   shown(std::string(1, header.m_cSeparator)) + "'" + says);
            }
            return;
        }
        case MDX_MESSAGE_NONE:
            return;
    }
}

// Listens to the library's reading of one file and hands what it hears to the pieces
// above, in the order it comes: the openings, the header's lines, the data's lines and
// fields, the rows.
class CheckObserver : public CMDXObserver {
public:
    CheckObserver(MdxCheckResult& result, Findings& findings, const CheckOptions& options)
        : position_(result),
          findings_(findings),
          line_ends_(position_, findings),
          header_(position_, findings),
          data_(position_, findings, header_),
          keeper_(position_, options),
          judge_(position_, findings, options)
    {
    }

    void OnOpen(const char* file_name, eOpenFailure failure, int error) override
    {
        MdxCheckResult& result = position_.result;
        ++openings_;
        if (openings_ == 1) {
            result.file = file_name;
            result.data_file = file_name;
        } else {
            result.data_file = file_name;
            position_.pair = result.data_file != result.file;
            header_.header_over();
        }
        open_failure_ = failure;
        open_error_ = error;
    }

    void OnHeaderLine(const CMDXHeaderLine& line, const CMDXHeader& header) override
    {
        position_.header = header;
        const std::string& file = position_.result.file;
        if (line.m_nLine == 1) line_ends_.byte_order_mark_of(file, line.m_strAsRead, false);
        line_ends_.line_ends_of(file, line.m_nLine, line.m_strAsRead);
        header_.on_key_line(line, header);
    }

    void OnTextLine(std::uint32_t row, std::string_view line) override
    {
        const std::uint64_t line_number = position_.first_data_line() + row;
        const std::string& file = position_.result.data_file;
        if (row == 0 && position_.pair) line_ends_.byte_order_mark_of(file, line, true);
        line_ends_.line_ends_of(file, line_number, line);
        data_.on_text_line(row, line);
    }

    void OnTextField(std::uint32_t row, std::uint32_t field_index, std::string_view field,
                     double value, std::size_t number_length) override
    {
        data_.on_text_field(row, field_index, field, value, number_length);
    }

    void OnLineAfterRows(std::string_view line) override { data_.on_line_after_rows(line); }

    void OnBinaryEnd(std::uint64_t bytes_read, std::uint64_t bytes_after) override
    {
        data_.on_binary_end(bytes_read, bytes_after);
    }

    void OnRows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window) override
    {
        keeper_.keep(first_row, row_count, window);
        judge_.on_rows(first_row, row_count, window);
    }

    std::uint64_t rows_told() const { return judge_.rows_told(); }
    bool repeats_bounded() const { return judge_.repeats_bounded(); }

    // The finding on a reading the library refuses.
    void refused(const CMDXResult& refusal, const std::string& message)
    {
        tell_refusal(refusal, message, position_, header_, findings_, open_failure_, open_error_);
    }

    // The findings on the data block of a loaded file, and the rows that are the file's own.
    std::size_t data_over(std::uint32_t table_rows) { return data_.data_over(table_rows); }

private:
    ReadPosition position_;
    Findings& findings_;
    LineEndFindings line_ends_;
    HeaderFindings header_;
    DataFindings data_;
    RowKeeper keeper_;
    RowJudge judge_;
    int openings_ = 0;
    eOpenFailure open_failure_ = OPEN_FAILURE_NONE;
    int open_error_ = 0;
};

// What getPATH answers: the host directory, cut to the buffer as a host would.
std::int32_t answer_host_directory(void* context, char* out, std::int32_t size)
{
    const auto* directory = static_cast<const std::optional<std::string>*>(context);
    if (!directory->has_value() || size <= 0) return 0;
    const std::size_t length = std::min((*directory)->size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, (*directory)->data(), length);
    out[length] = '\0';
    return 1;
}

}  // namespace

std::optional<std::string> resolved_mdx_name(const std::string& name,
                                             const std::optional<std::string>& host_directory,
                                             bool* pair)
{
    char buffer[kMaxPath] = {};
    if (name.size() >= kMaxPath) return std::nullopt;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    bool is_pair = false;
    if (!ResolveMDXFileName(buffer, kNativePathRules, &answer_host_directory,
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

namespace {

// The check of a file whose name fits the library's buffer; the findings are left in
// findings, unfinished.
void check_named_file(const std::string& name, const CheckOptions& options, MdxCheckResult& result,
                      Findings& findings)
{
    char buffer[kMaxPath] = {};
    std::memcpy(buffer, name.c_str(), name.size() + 1);

    // The library's own reading, listened to, its rows judged as they come.
    CheckObserver observer(result, findings, options);
    const CMDXResult reading = StreamMDXTable(
        buffer, &answer_host_directory,
        const_cast<std::optional<std::string>*>(&options.host_directory), observer, nullptr);

    if (!reading.IsLoaded()) {
        findings.drop_values();
        std::vector<SeriesRow>().swap(result.rows);
        result.library_refuses = true;
        result.library_message = library_message_of(reading);
        if (reading.m_bNameCut) {
            result.readable = false;
            result.name_fits = false;
            findings.error(result.file.substr(0, kMaxPath - 1), 0,
                           "the name is too long once resolved: the library takes names of up "
                           "to 259 characters once resolved, with directory, name and "
                           "extension each up to 255: the library refuses the file (\"" +
                               *result.library_message + "\")");
            return;
        }
        observer.refused(reading, *result.library_message);
        return;
    }
    // The rows the file holds: a binary block that ends early leaves the others at 0 in
    // the library's table, which the checker neither keeps nor judges (nor is told of).
    const std::size_t own_rows = observer.data_over(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(observer.rows_told(), UINT32_MAX)));
    if (own_rows == 0) {
        findings.drop_values();
        std::vector<SeriesRow>().swap(result.rows);
    }
    result.row_count = own_rows;
    result.repeats_bounded = observer.repeats_bounded();
}

// The result of a check that ran out of memory: one error naming the file.
void out_of_memory(const std::string& name, MdxCheckResult& result)
{
    const std::string file = result.file.empty() ? name : result.file;
    result = MdxCheckResult();
    result.file = file;
    result.data_file = file;
    result.readable = false;
    result.completed = false;
    result.findings.push_back({FindingSeverity::error, file, 0, kCheckOutOfMemoryText});
}

}  // namespace

MdxCheckResult check_mdx_file(const std::string& name, const CheckOptions& options)
{
    MdxCheckResult result;
    try {
        result.file = name;
        result.data_file = name;
        Findings findings(result);
        if (name.empty() || name.size() >= kMaxPath) {
            findings.error(name.substr(0, kMaxPath - 1), 0,
                           name.empty() ? std::string("the name is empty")
                                        : "the name is too long: the library takes names of up to "
                                          "259 characters");
            result.readable = false;
            result.library_refuses = true;
            result.name_fits = false;
        } else {
            check_named_file(name, options, result, findings);
        }
        findings.finish();
    } catch (const std::bad_alloc&) {
        out_of_memory(name, result);
    } catch (const CMemoryException&) {
        out_of_memory(name, result);
    }
    return result;
}

}  // namespace mdxfiles
