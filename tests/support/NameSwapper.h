// Two names of a folder swapped over and over (renameat2 with RENAME_EXCHANGE, atomic:
// each name always names one of the two files) on a thread of its own, from construction
// until destruction: the race of a neighbour who replaces a file while a program opens it.
#ifndef HARMONODE_TESTS_SUPPORT_NAMESWAPPER_H
#define HARMONODE_TESTS_SUPPORT_NAMESWAPPER_H

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <thread>

class NameSwapper {
public:
    NameSwapper(const std::filesystem::path& a, const std::filesystem::path& b)
        : thread_([this, a, b] {
              while (!stop_) ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
          })
    {
    }
    ~NameSwapper()
    {
        stop_ = true;
        thread_.join();
    }
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

#endif
