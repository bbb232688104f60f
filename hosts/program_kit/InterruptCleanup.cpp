#include "hosts/program_kit/InterruptCleanup.h"

#include <csignal>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace program_kit {

namespace {

std::recursive_mutex& removal_lock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::multiset<std::string>& paths_to_remove()
{
    static std::multiset<std::string> paths;
    return paths;
}

// Removes everything named, under the lock (a set being put in place finishes first),
// and ends the program as the signal would have.
[[noreturn]] void remove_and_end(int status)
{
    removal_lock().lock();  // never released: the program ends holding it
    for (const std::string& path : paths_to_remove()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
#ifdef _WIN32
    ::ExitProcess(static_cast<UINT>(status));
#else
    ::_exit(status);
#endif
}

#ifdef _WIN32
BOOL WINAPI on_console_event(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    remove_and_end(128 + SIGINT);
}
#else
int g_wake[2] = {-1, -1};

extern "C" void on_signal(int signal_number)
{
    const unsigned char number = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] const ssize_t sent = ::write(g_wake[1], &number, 1);
}
#endif

}  // namespace

void clean_up_on_interrupts()
{
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef _WIN32
        ::SetConsoleCtrlHandler(on_console_event, TRUE);
#else
        if (::pipe(g_wake) != 0) return;
        // Not inherited by the programs we run (gnuplot).
        for (const int end : g_wake) ::fcntl(end, F_SETFD, FD_CLOEXEC);
        try {
            std::thread([] {
                unsigned char number = 0;
                while (::read(g_wake[0], &number, 1) != 1) {
                }
                remove_and_end(128 + number);
            }).detach();
        } catch (const std::system_error&) {
            return;  // no thread: the signals end the program as they always did
        }
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal_number : {SIGINT, SIGTERM}) {
            struct sigaction before {};
            // A signal the caller ignores (a job started with nohup, say) stays ignored.
            if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
                continue;
            ::sigaction(signal_number, &action, nullptr);
        }
#endif
    });
}

void remove_on_interrupt(const std::string& path)
{
    const std::lock_guard<std::recursive_mutex> held(removal_lock());
    paths_to_remove().insert(path);
}

void keep_on_interrupt(const std::string& path)
{
    const std::lock_guard<std::recursive_mutex> held(removal_lock());
    const auto found = paths_to_remove().find(path);
    if (found != paths_to_remove().end()) paths_to_remove().erase(found);
}

std::unique_lock<std::recursive_mutex> hold_interrupts()
{
    return std::unique_lock<std::recursive_mutex>(removal_lock());
}

}  // namespace program_kit
