/*
 * Turns the console sessions of a Markdown text into commands, and compares printed lines with
 * expected ones. parse_guide goes through the lines once, with in_session telling prose from
 * session; a command takes its continuation and here document lines by moving the same index on,
 * and what follows is stored in the last command pushed. output_matches shares no state with it
 * and takes such an expected list as its pattern.
 */
#include "tests/guide/GuideScript.h"

#include <regex>
#include <sstream>

namespace {
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Without this a CRLF text would fail the whole-line comparisons with a terminator or
        // printed output.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The terminator of a here document that the line opens, or "".
std::string here_document_end(const std::string& line)
{
    static const std::regex opener(R"(<<-?\s*'?([A-Za-z_]+)'?)");
    std::smatch match;
    return std::regex_search(line, match, opener) ? match[1].str() : std::string();
}

bool ends_in_backslash(const std::string& line)
{
    return !line.empty() && line.back() == '\\';
}
}  // namespace

std::vector<GuideCommand> parse_guide(const std::string& markdown)
{
    const std::vector<std::string> lines = split_lines(markdown);
    std::vector<GuideCommand> commands;
    bool in_session = false;
    int session = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!in_session) {
            in_session = line.rfind("```console", 0) == 0;
            // Set again on each line outside a session, so it keeps the fence's own line once
            // in_session turns true: index 4 gives 5.
            session = static_cast<int>(i + 1);
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            in_session = false;
            continue;
        }
        if (line.rfind("$ ", 0) == 0) {
            GuideCommand command;
            command.session = session;
            command.line = static_cast<int>(i + 1);
            command.command = line.substr(2);
            std::string last = line;
            while (ends_in_backslash(last) && i + 1 < lines.size()) {
                last = lines[++i];
                command.command += "\n" + last;
            }
            // The whole command is searched, so an opener on a continuation line counts too.
            const std::string end = here_document_end(command.command);
            if (!end.empty()) {
                while (i + 1 < lines.size()) {
                    command.command += "\n" + lines[++i];
                    if (lines[i] == end) break;
                }
            }
            commands.push_back(command);
            continue;
        }
        if (commands.empty()) continue;
        static const std::regex status(R"(\[exit status (\d+)\])");
        std::smatch match;
        // The whole line must match; a line that only contains the status text is expected output.
        if (std::regex_match(line, match, status)) {
            commands.back().exit_status = std::stoi(match[1].str());
        } else {
            commands.back().expected.push_back(line);
        }
    }
    return commands;
}

bool output_matches(const std::vector<std::string>& expected,
                    const std::vector<std::string>& actual)
{
    // Wildcard matching over lines: matched[j] says whether actual[0..j) matches the
    // expected lines seen so far.
    std::vector<bool> matched(actual.size() + 1, false);
    matched[0] = true;
    for (const std::string& want : expected) {
        std::vector<bool> next(actual.size() + 1, false);
        for (std::size_t j = 0; j <= actual.size(); ++j) {
            if (want == "...") {
                // "..." takes no line (matched[j]) or one more (next[j - 1]), so j must ascend.
                // With a, ..., d against a, d, matched goes 010, 011, 001.
                next[j] = matched[j] || (j > 0 && next[j - 1]);
            } else if (j > 0) {
                next[j] = matched[j - 1] && actual[j - 1] == want;
            }
        }
        matched = std::move(next);
    }
    return matched[actual.size()];
}
