// The console sessions of a Markdown guide, as a test replays them.
//
// A session is a fenced block opened with ```console. In it a line that begins "$ " is a
// command; a command continues on the next line when it ends in a backslash, and a here
// document (<<'EOF' or <<EOF) takes the lines up to its terminator into the command. The
// lines after a command, up to the next command or the end of the block, are its expected
// output (stdout and stderr together). In expected output a line "..." stands for any
// number of lines, and a last line "[exit status N]" says that the command ends with N
// instead of 0.
#ifndef HARMONODE_TESTS_GUIDE_GUIDESCRIPT_H
#define HARMONODE_TESTS_GUIDE_GUIDESCRIPT_H

#include <string>
#include <vector>

struct GuideCommand {
    int session = 0;                    // the guide's line of the session's ```console
    int line = 0;                       // the guide's line of the "$ "
    std::string command;                // as the shell gets it, continuation lines included
    std::vector<std::string> expected;  // expected output lines, "..." as a wildcard
    int exit_status = 0;
};

std::vector<GuideCommand> parse_guide(const std::string& markdown);

// True when the output lines match the expected ones ("..." matches any run of lines).
bool output_matches(const std::vector<std::string>& expected,
                    const std::vector<std::string>& actual);

#endif
