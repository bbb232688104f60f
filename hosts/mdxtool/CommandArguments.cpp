/*
 * Helpers that take an option's value from the argument list and parse it strictly, throwing a
 * usage error when it is missing or malformed.
 */
#include "hosts/mdxtool/CommandArguments.h"

#include "hosts/mdxtool/ToolError.h"

#include <cmath>
#include <cstdlib>

const std::string& option_value(const char* command, const CommandArguments& arguments,
                                std::size_t* index)
{
    const std::string& option = arguments[*index];
    if (*index + 1 >= arguments.size()) {
        throw tool_usage_error(std::string(command) + ": " + option + " needs a value");
    }
    // Leaves *index on the value, so the caller's loop must step past it.
    return arguments[++*index];
}

double positive_number(const char* command, const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // "50Hz" fails on the leftover text, "1e999" and "nan" on isfinite.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0.0) {
        throw tool_usage_error(std::string(command) + ": " + option + " '" + text +
                               "' is not a number above 0");
    }
    return value;
}
