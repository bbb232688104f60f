// Work spread over threads the way every program's readers and sums spread it: never more
// threads than the machine has cores (nor than the caller's own most), the calling thread
// one of them, and a thread the system can not make (a process or memory limit) only
// means fewer threads, never an abort.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_WORKERTHREADS_H
#define HARMONODE_HOSTS_PROGRAM_KIT_WORKERTHREADS_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace program_kit {

// The threads work may use: at most most, at most the cores, at least 1.
inline unsigned usable_threads(unsigned most)
{
    return std::max(1u, std::min(most, std::thread::hardware_concurrency()));
}

// Runs work(i) for every i in [0, count) on at most threads threads, the calling one among
// them, each taking the next i as it becomes free. The first exception a work throws is
// thrown again once every thread has ended (the rest of the work still runs).
template <class Work>
void run_spread(std::size_t count, unsigned threads, const Work& work)
{
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    const auto run = [&] {
        for (std::size_t index = next++; index < count; index = next++) {
            try {
                work(index);
            } catch (...) {
                const std::lock_guard<std::mutex> held(failure_lock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(threads, count) - (count > 0 ? 1 : 0);
    std::vector<std::thread> started;
    try {
        started.reserve(helpers);
        for (std::size_t i = 0; i < helpers; ++i) started.emplace_back(run);
    } catch (const std::system_error&) {
        // The threads made so far and this one share the work.
    } catch (const std::bad_alloc&) {
    }
    run();
    for (std::thread& thread : started) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace program_kit

#endif
