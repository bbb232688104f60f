#include "hosts/mdxtool/RecordRefusal.h"

HostError record_refusal(const RecordError& error)
{
    switch (error.problem()) {
        case RecordProblem::unreadable:
            break;
        case RecordProblem::column_refused:
            return usage_error(error.where() + ": --column " + error.column() + error.detail());
        case RecordProblem::same_column_twice:
            return usage_error(error.where() + ": --column " + error.column() + " and --column " +
                               error.other_column() + " are the same " + error.detail());
        case RecordProblem::side_unknown:
            return usage_error(error.where() +
                               " does not say whether its values are primary or secondary (P or "
                               "S): --primary cannot convert them");
        case RecordProblem::not_a_number_with_comma:
            return usage_error(error.where() + " (--decimal-comma: the decimal mark is a comma)");
        case RecordProblem::no_numbers_with_comma:
            return usage_error(error.where() + " as --decimal-comma says)");
        case RecordProblem::one_column_with_comma:
            return usage_error(error.where() +
                               " (with --decimal-comma a comma separates no fields)");
    }
    return usage_error(error.what());
}
