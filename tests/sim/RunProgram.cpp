/*
 * Starts a program as a child process, waits for its end and returns its exit status with all it
 * wrote to stdout and stderr. The two streams go to files in a temporary directory instead of
 * pipes, so a child with much output can not block on a full pipe, and the files are read after
 * the wait, when they are complete. The remaining functions supply paths fixed at build time, one
 * of which the environment can override.
 */
#include "tests/sim/RunProgram.h"

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

ProgramResult run_program_of_test(const std::vector<std::string>& arguments,
                                  const std::string& working_directory,
                                  const std::vector<std::string>& extra_environment)
{
    TempDir capture;
    const std::string out_path = (capture.path() / "out").string();
    const std::string err_path = (capture.path() / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added. Stdin is empty, so a program that reads it
    // sees the end at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!working_directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
    }

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment_texts(extra_environment);
    // An entry given replaces the test's own of that name (a shell would take either).
    const auto given = [&extra_environment](const std::string& entry) {
        // The "=" is kept in the name, so that an extra PATH=... does not also displace
        // PATHEXT=....
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& extra : extra_environment) {
            if (extra.compare(0, name.size(), name) == 0) return true;
        }
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!given(*entry)) environment_texts.emplace_back(*entry);
    }
    std::vector<char*> envp;
    // Pointers are taken once environment_texts is full; a later insertion could move the strings
    // and leave them dangling.
    for (std::string& entry : environment_texts) envp.push_back(entry.data());
    envp.push_back(nullptr);

    ProgramResult result;
    pid_t child = 0;
    // posix_spawnp returns the error number itself, which is why strerror gets spawned and not
    // errno.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.err = std::string("cannot start ") + arguments[0] + ": " + std::strerror(spawned);
        return result;
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    // A child ended by a signal keeps the initial status of -1.
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    result.out = file_text(out_path);
    result.err = file_text(err_path);
    return result;
}

std::string sim_program()
{
    return HARMONODE_SIM_PROGRAM;
}
std::string model_library()
{
    return HARMONODE_MODEL_LIBRARY;
}
std::string fake_library()
{
    return HARMONODE_FAKE_LIBRARY;
}

std::string source_dir()
{
    const char* dir = std::getenv("HARMONODE_SOURCE_DIR");
    return dir != nullptr ? dir : HARMONODE_SOURCE_TREE;
}
