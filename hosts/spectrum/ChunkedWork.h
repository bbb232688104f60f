// Sums over long records taken in chunks of a fixed size on several threads. The chunks do
// not depend on the number of threads, and their partial results are handed back in the
// chunks' order, so that adding them up gives the same figure on every machine.
#ifndef HARMONODE_HOSTS_SPECTRUM_CHUNKEDWORK_H
#define HARMONODE_HOSTS_SPECTRUM_CHUNKEDWORK_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace spectrum {

// Threads at most; fewer where the machine has fewer cores or the record fewer chunks.
inline constexpr unsigned kMostChunkThreads = 8;

// work(begin, end) -> Partial for each chunk [begin, end) of [0, count), chunk long (the
// last one shorter); the partials in the chunks' order. Where no chunk takes the calling
// thread's place only one thread works.
template <class Partial, class Work>
std::vector<Partial> chunked(std::size_t count, std::size_t chunk, const Work& work)
{
    const std::size_t chunks = count == 0 ? 0 : (count - 1) / chunk + 1;
    std::vector<Partial> partials(chunks);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers =
        std::min<std::size_t>(std::min(cores, kMostChunkThreads), chunks) - (chunks > 0 ? 1 : 0);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto run = [&] {
        for (std::size_t index = next++; index < chunks; index = next++) {
            try {
                const std::size_t begin = index * chunk;
                partials[index] = work(begin, std::min(count, begin + chunk));
            } catch (...) {
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        // Without another thread the calling one does all chunks.
        try {
            threads.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    return partials;
}

}  // namespace spectrum

#endif
