// Commands that are not written yet answer with a usage error; each moves to a file of its
// own when it is written.
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/ToolError.h"

#include <string>

namespace {
int not_yet(const char* name)
{
    throw tool_usage_error(std::string(name) + ": not available in this build");
}
}  // namespace

int run_check_command(const CommandArguments&)
{
    return not_yet("check");
}
int run_convert_command(const CommandArguments&)
{
    return not_yet("convert");
}
int run_plot_command(const CommandArguments&)
{
    return not_yet("plot");
}
