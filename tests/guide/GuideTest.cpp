// The documents a user pastes from, docs/guide.md and docs/ngspice.md, replayed: every
// console session in each runs, in order, against the build installed into a private
// prefix, and prints what the document says it prints. The documents' paths under /usr are
// the package's; they map to the private prefix here, and the reader's home (~) to a
// private home in which the sessions work. A session that needs a program or a part of the
// build this machine lacks is left out, and the test then ends with a SKIPPED notice naming
// each (a failure under HARMONODE_REQUIRE_ALL=1).
#include "tests/guide/GuideScript.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
std::string replace_all(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct CommandRun {
    std::vector<std::string> output;
    int status = -1;
};

CommandRun run_shell(const std::string& script)
{
    CommandRun run;
    std::FILE* pipe = popen(script.c_str(), "r");
    if (pipe == nullptr) return run;
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        run.output.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return run;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "  | " + line + "\n";
    return text;
}

// What a session needs beyond the programs its commands name: a session whose commands
// hold `used_by` runs only where `probe` succeeds (in the sessions' environment, /usr/
// meaning the private prefix).
struct SessionNeed {
    const char* used_by;
    const char* probe;
    const char* what;  // named in the notice when the probe fails
};

const SessionNeed kSessionNeeds[] = {
    {"--plot", "command -v gnuplot", "gnuplot (install gnuplot-nox)"},
    {"harmonode-mdx plot", "command -v gnuplot", "gnuplot (install gnuplot-nox)"},
    {"harmonode-mdx fit", "harmonode-mdx fit --help",
     "harmonode-mdx fit (install libfftw3-dev libsndfile1-dev pkg-config)"},
    // The guide's ngspice sessions load the code model (its .spiceinit, its netlists).
    {"ngspice", "test -f /usr/lib/ngspice/harmonode.cm",
     "harmonode.cm, which this build leaves out (its configure line says why)"},
    // The example .spiceinit is installed with the code model.
    {"spiceinit", "test -f /usr/lib/ngspice/harmonode.cm",
     "harmonode.cm, which this build leaves out (its configure line says why)"},
};

// The program a command runs: its first word.
std::string program_of(const std::string& command)
{
    std::istringstream words(command);
    std::string program;
    words >> program;
    return program;
}
}  // namespace

TEST(GuideScript, ReadsCommandsContinuationsHereDocumentsAndStatuses)
{
    const std::string markdown =
        "text\n```sh\n$ not a session\n```\n```console\n$ echo a \\\n  b\na b\n"
        "$ cat > t.csv <<'EOF'\n1,2\nEOF\n$ false\n[exit status 1]\n```\n```console\n$ true\n```\n";
    const std::vector<GuideCommand> commands = parse_guide(markdown);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].session, 5);
    EXPECT_EQ(commands[0].line, 6);
    EXPECT_EQ(commands[0].command, "echo a \\\n  b");
    EXPECT_EQ(commands[0].expected, std::vector<std::string>{"a b"});
    EXPECT_EQ(commands[1].command, "cat > t.csv <<'EOF'\n1,2\nEOF");
    EXPECT_TRUE(commands[1].expected.empty());
    EXPECT_EQ(commands[2].exit_status, 1);
    EXPECT_EQ(commands[2].session, 5);
    EXPECT_EQ(commands[3].session, 15);
    EXPECT_EQ(commands[3].command, "true");
}

TEST(GuideScript, DotsStandForAnyRunOfLines)
{
    struct Case {
        std::vector<std::string> expected;
        std::vector<std::string> actual;
        bool matches;
    };
    const Case cases[] = {
        {{"a", "b"}, {"a", "b"}, true},
        {{"a", "b"}, {"a", "c"}, false},
        {{"a"}, {"a", "b"}, false},
        {{"a", "..."}, {"a", "b", "c"}, true},
        {{"...", "c"}, {"a", "b", "c"}, true},
        {{"...", "c"}, {"a", "b"}, false},
        {{"..."}, {}, true},
        {{"a", "...", "d"}, {"a", "d"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output_matches(c.expected, c.actual), c.matches) << joined(c.actual);
    }
}

class Guide : public testing::TestWithParam<const char*> {};

TEST_P(Guide, EverySessionPrintsWhatTheGuideSays)
{
    const std::string guide = std::string(HARMONODE_SOURCE_TREE) + "/docs/" + GetParam();
    const std::vector<GuideCommand> commands = parse_guide(file_text(guide));
    ASSERT_FALSE(commands.empty()) << guide << " holds no console session";

    TempDir root;
    const std::string prefix = (root.path() / "usr").string();
    const std::string home = (root.path() / "home").string();
    fs::create_directories(home);
    const CommandRun install = run_shell("cmake --install " + shell_quoted(HARMONODE_BUILD_TREE) +
                                         " --prefix " + shell_quoted(prefix) + " 2>&1");
    ASSERT_EQ(install.status, 0) << joined(install.output);

    const std::string environment = "HOME=" + shell_quoted(home) +
                                    " PATH=" + shell_quoted(prefix + "/bin") +
                                    ":\"$PATH\" LC_ALL=C.UTF-8 COLUMNS=100 ";
    // The reader's shell keeps its folder from one command to the next (a "cd" in the
    // guide holds for what follows): each command runs in a shell of its own that starts
    // in that folder and notes where it ends.
    const std::string folder_note = (root.path() / "folder").string();
    run_shell("printf '%s' " + shell_quoted(home) + " > " + shell_quoted(folder_note));
    const std::string runner =
        "cd \"$(cat \"$1\")\" || exit 99; eval \"$2\"; status=$?; pwd > \"$1\"; exit $status";

    // What each session lacks here, by the line of its fence; a session lacking anything
    // is left out whole.
    const auto lacks = [&](int session) {
        std::vector<std::string> missing;
        const auto note = [&missing](const std::string& what) {
            if (std::find(missing.begin(), missing.end(), what) == missing.end()) {
                missing.push_back(what);
            }
        };
        const auto succeeds = [&](const std::string& probe) {
            const std::string script = replace_all(probe, "/usr/", prefix + "/");
            return run_shell(environment + "sh -c " + shell_quoted(script) + " >/dev/null 2>&1")
                       .status == 0;
        };
        for (const GuideCommand& command : commands) {
            if (command.session != session) continue;
            const std::string program = program_of(command.command);
            if (!succeeds("command -v " + shell_quoted(program))) {
                note(program + " not found on PATH");
            }
            for (const SessionNeed& need : kSessionNeeds) {
                if (command.command.find(need.used_by) != std::string::npos &&
                    !succeeds(need.probe)) {
                    note(need.what);
                }
            }
        }
        return missing;
    };
    std::string left_out;
    int session_checked = 0;
    bool session_runs = true;
    for (const GuideCommand& command : commands) {
        if (command.session != session_checked) {
            session_checked = command.session;
            const std::vector<std::string> missing = lacks(command.session);
            session_runs = missing.empty();
            for (const std::string& what : missing) {
                left_out += "\n  " + guide + ":" + std::to_string(command.session) +
                            ": the session left out: " + what;
            }
        }
        if (!session_runs) continue;
        const std::string script = replace_all(command.command, "/usr/", prefix + "/");
        const CommandRun run =
            run_shell(environment + "sh -c " + shell_quoted(runner) + " sh " +
                      shell_quoted(folder_note) + " " + shell_quoted(script) + " 2>&1");
        std::vector<std::string> output;
        for (const std::string& line : run.output) {
            output.push_back(replace_all(replace_all(line, prefix + "/", "/usr/"), home, "~"));
        }
        EXPECT_EQ(run.status, command.exit_status)
            << guide << ":" << command.line << ": $ " << command.command << "\n"
            << joined(output);
        EXPECT_TRUE(output_matches(command.expected, output))
            << guide << ":" << command.line << ": $ " << command.command << "\nexpected:\n"
            << joined(command.expected) << "printed:\n"
            << joined(output);
    }
    if (!left_out.empty()) {
        HX_SKIP_OR_FAIL("sessions of the guide need what is missing here:" + left_out);
    }
}

// The test's name: the document's name without ".md".
std::string document_name(const testing::TestParamInfo<const char*>& document)
{
    const std::string name = document.param;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Documents, Guide, testing::Values("guide.md", "ngspice.md"),
                         document_name);
