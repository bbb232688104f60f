// Why a recording can not be read, or does not hold what its reader was asked for: what is
// wrong, in the reader's own terms and with the figures. The readers know no command line:
// the command that asked for a column or a scale says which of its options it was, and
// with what exit status it ends.
#ifndef HARMONODE_HOSTS_MDXTOOL_RECORDERROR_H
#define HARMONODE_HOSTS_MDXTOOL_RECORDERROR_H

#include <stdexcept>
#include <string>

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

private:
    RecordProblem problem_;
    std::string where_;
    std::string column_;
    std::string other_column_;
    std::string detail_;
};

// A recording that can not be read, told as text.
inline RecordError record_error(const std::string& text)
{
    return RecordError(RecordProblem::unreadable, text);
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

#endif
