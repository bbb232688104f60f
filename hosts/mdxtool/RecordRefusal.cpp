#include "hosts/mdxtool/RecordRefusal.h"

#include <cstddef>
#include <string>
#include <vector>

using program_kit::HostError;
using program_kit::usage_error;
using waveform::NamedSetting;
using waveform::RecordError;
using waveform::RecordProblem;
using waveform::RecordSetting;

namespace mdxtool {

namespace {

const char* option_of(RecordSetting setting)
{
    switch (setting) {
        case RecordSetting::orders:
            return "--orders";
        case RecordSetting::frequencies:
            return "--frequencies";
        case RecordSetting::f0:
            return "--f0";
        case RecordSetting::f0_value:
            return "--f0 HZ";
        case RecordSetting::fundamental:
            return "--fundamental-amplitude";
        case RecordSetting::fundamental_value:
            return "--fundamental-amplitude MAG";
        case RecordSetting::decimal_comma:
            return "--decimal-comma";
    }
    return "";
}

// The text with each setting it names as the option that gives it.
std::string with_options(const std::string& text, const std::vector<NamedSetting>& settings)
{
    std::string worded;
    std::size_t at = 0;
    for (const NamedSetting& named : settings) {
        worded += text.substr(at, named.begin - at) + option_of(named.setting);
        at = named.end;
    }
    return worded + text.substr(at);
}

}  // namespace

HostError record_refusal(const RecordError& error)
{
    switch (error.problem()) {
        case RecordProblem::unreadable:
            return usage_error(with_options(error.what(), error.settings()));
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

}  // namespace mdxtool
