// Sums over long records taken in chunks of a fixed size on several threads. The chunks do
// not depend on the number of threads, and their partial results are handed back in the
// chunks' order, so that adding them up gives the same figure on every machine.
#ifndef HARMONODE_HOSTS_SPECTRUM_CHUNKEDWORK_H
#define HARMONODE_HOSTS_SPECTRUM_CHUNKEDWORK_H

#include "hosts/program_kit/WorkerThreads.h"

#include <algorithm>
#include <cstddef>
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
    program_kit::run_spread(chunks, program_kit::usable_threads(kMostChunkThreads),
                            [&](std::size_t index) {
                                const std::size_t begin = index * chunk;
                                partials[index] = work(begin, std::min(count, begin + chunk));
                            });
    return partials;
}

}  // namespace spectrum

#endif
