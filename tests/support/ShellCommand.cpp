/*
 * Quotes words for the shell and reduces the raw wait status to an exit code.
 */
#include "tests/support/ShellCommand.h"

#include <sys/wait.h>
#include <cstdlib>

std::string shell_quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

int run_command_line(const std::string& command_line)
{
    const int raw = std::system(command_line.c_str());
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int run_command_line_in(const std::filesystem::path& folder, const std::string& command_line)
{
    return run_command_line("cd " + shell_quoted(folder.string()) + " && " + command_line);
}
