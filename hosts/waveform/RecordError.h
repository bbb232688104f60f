// Why a recording can not be read, or does not hold what its reader was asked for: what is
// wrong, in the reader's own terms and with the figures. The readers know no command line:
// the command that asked for a column or a scale says which of its options it was, and
// with what exit status it ends.
#ifndef HARMONODE_HOSTS_WAVEFORM_RECORDERROR_H
#define HARMONODE_HOSTS_WAVEFORM_RECORDERROR_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace waveform {

enum class RecordProblem {
    // The input is no recording the reader can read: what() is the whole story ("file:line:
    // what is wrong").
    unreadable,
    // The column (or channel) asked for, column, can not be had from the file where:
    // detail goes on from its name (" is the time column", ": the table has columns 1 to 3,
    // ...").
    column_refused,
    // Two columns asked for, column and other_column, are the same detail ("column",
    // "channel") of the file where.
    same_column_twice,
    // The channel where (its file and line and the channel) does not say whether its values
    // are primary or secondary, and primary values were asked for.
    side_unknown,
    // A field of a table read with a decimal comma as asked is no number: where says where
    // and why.
    not_a_number_with_comma,
    // No line of numbers in a table read with a decimal comma as asked: where says why, up
    // to the closing parenthesis of how the last line was read.
    no_numbers_with_comma,
    // One column only in a table read with a decimal comma as asked: where says where.
    one_column_with_comma,
};

// A setting of the caller's request that a message names ("the given f0"), so that the
// caller can name it as its user gave it.
enum class RecordSetting {
    orders,             // the first column asked to hold harmonic orders
    frequencies,        // the first column asked to hold frequencies
    f0,                 // the given f0
    f0_value,           // the given f0 as a value to give ("f0 in Hz")
    fundamental,        // the fundamental's magnitude asked for
    fundamental_value,  // the same as a value to give
    decimal_comma,      // the decimal mark asked to be a comma
};

// Where a message names a setting: text[begin, end).
struct NamedSetting {
    RecordSetting setting;
    std::size_t begin = 0, end = 0;
};

// A message put together from plain text and the names of settings.
class SettingText {
public:
    SettingText& operator<<(const std::string& plain)
    {
        text_ += plain;
        return *this;
    }
    SettingText& name(RecordSetting setting, const std::string& words)
    {
        settings_.push_back({setting, text_.size(), text_.size() + words.size()});
        text_ += words;
        return *this;
    }
    const std::string& text() const { return text_; }
    const std::vector<NamedSetting>& settings() const { return settings_; }

private:
    std::string text_;
    std::vector<NamedSetting> settings_;
};

class RecordError : public std::runtime_error {
public:
    RecordError(RecordProblem problem, const std::string& what, const std::string& where = "",
                const std::string& column = "", const std::string& other_column = "",
                const std::string& detail = "")
        : std::runtime_error(what),
          problem_(problem),
          where_(where),
          column_(column),
          other_column_(other_column),
          detail_(detail)
    {
    }
    RecordProblem problem() const { return problem_; }
    const std::string& where() const { return where_; }
    const std::string& column() const { return column_; }
    const std::string& other_column() const { return other_column_; }
    const std::string& detail() const { return detail_; }
    // The settings what() names (RecordProblem::unreadable only).
    const std::vector<NamedSetting>& settings() const { return settings_; }
    RecordError& naming(const std::vector<NamedSetting>& settings)
    {
        settings_ = settings;
        return *this;
    }

private:
    RecordProblem problem_;
    std::string where_;
    std::string column_;
    std::string other_column_;
    std::string detail_;
    std::vector<NamedSetting> settings_;
};

// A recording that can not be read, told as text.
inline RecordError record_error(const std::string& text)
{
    return RecordError(RecordProblem::unreadable, text);
}

// A recording that can not be read, told as a text that names settings of the request.
inline RecordError record_error(const SettingText& text)
{
    RecordError error(RecordProblem::unreadable, text.text());
    error.naming(text.settings());
    return error;
}

// The column (or channel) column of the file where refused: detail goes on from its name.
inline RecordError column_refused(const std::string& where, const std::string& column,
                                  const std::string& detail)
{
    return RecordError(RecordProblem::column_refused, where + ": column " + column + detail, where,
                       column, "", detail);
}

// Columns column and other_column of the file where are the same one (what: "column",
// "channel").
inline RecordError same_column_twice(const std::string& where, const std::string& column,
                                     const std::string& other_column, const std::string& what)
{
    return RecordError(RecordProblem::same_column_twice,
                       where + ": " + column + " and " + other_column + " are the same " + what,
                       where, column, other_column, what);
}

}  // namespace waveform

#endif
