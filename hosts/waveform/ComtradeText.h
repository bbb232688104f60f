// The pieces of text both COMTRADE files are written in: lines (LF, CR LF or CR alone, a DOS
// end-of-file mark Ctrl-Z ignored at the end) of fields separated by commas, blanks around a field
// not part of it.
#ifndef HARMONODE_HOSTS_WAVEFORM_COMTRADETEXT_H
#define HARMONODE_HOSTS_WAVEFORM_COMTRADETEXT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace waveform {

// The text up to the last line's end, without trailing Ctrl-Z marks and blank lines.
std::string_view comtrade_text_body(std::string_view text);

// Reads the lines of a text one after the other, counting them from 1.
class ComtradeLines {
public:
    explicit ComtradeLines(std::string_view text) : rest_(comtrade_text_body(text)) {}
    // The next line without its line end; none at the end of the text.
    std::optional<std::string_view> next();
    // The number of the line next() gave last (0 before the first).
    std::size_t line() const { return line_; }

private:
    std::string_view rest_;
    std::size_t line_ = 0;
    bool ended_ = false;
};

// The comma-separated fields of a line, each without the blanks around it.
std::vector<std::string_view> comtrade_fields(std::string_view line);
// The same into fields, whose room is kept from line to line.
void comtrade_fields(std::string_view line, std::vector<std::string_view>& fields);

// The whole field as a finite decimal number; none for anything else (an empty field too).
std::optional<double> comtrade_number(std::string_view field);

// The whole field as a count of at most 15 digits, without sign or fraction; none for
// anything else.
std::optional<std::uint64_t> comtrade_count(std::string_view field);

}  // namespace waveform

#endif
