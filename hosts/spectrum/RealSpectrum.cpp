#include "hosts/spectrum/RealSpectrum.h"

#include "hosts/program_kit/WorkerThreads.h"
#include "hosts/spectrum/ChunkedWork.h"

#include <fftw3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace spectrum {

using program_kit::run_spread;
using program_kit::usable_threads;

namespace {

// Transforms this long run on several threads (FFTW's own); shorter ones on one.
constexpr std::size_t kThreadedLength = std::size_t{1} << 16;
constexpr int kMostThreads = 8;
// A plan's arrays: n doubles in, n / 2 + 1 complex values out.
constexpr std::size_t kPlanBytesPerPoint = 2 * sizeof(double);
constexpr std::size_t kMostKeptPlanBytes = std::size_t{256} << 20;
// Samples of one thread's share of the copy into the input, and of its comparison.
constexpr std::size_t kCopyChunk = std::size_t{1} << 18;

// The last two plans, kept with their aligned arrays: a fit transforms the same lengths
// again (the estimate of f0 and the harmonics; a resampled window has a length of its
// own), and planning a long transform computes its twiddle factors anew, which costs as
// much as the transform.
struct CachedPlan {
    std::size_t length = 0;
    double* input = nullptr;
    fftw_complex* output = nullptr;
    fftw_plan plan = nullptr;
    // The output is the transform of the input as it stands (FFTW keeps the input of an
    // out-of-place transform of real samples): the same samples again need no transform.
    bool transformed = false;

    void release()
    {
        if (plan != nullptr) fftw_destroy_plan(plan);
        fftw_free(input);
        fftw_free(output);
        length = 0;
        transformed = false;
        input = nullptr;
        output = nullptr;
        plan = nullptr;
    }
    ~CachedPlan() { release(); }
};

std::mutex g_planner;  // FFTW's planner is not thread-safe

// FFTW's parallel loops run on our threads: FFTW's own pool does not check that a thread
// was made and would wait for it forever; here a thread that can not be made means fewer.
void fftw_parallel_loop(void* (*work)(char*), char* jobs, std::size_t job_size, int job_count,
                        void*)
{
    run_spread(static_cast<std::size_t>(job_count), usable_threads(kMostThreads),
               [&](std::size_t job) { work(jobs + job * job_size); });
}
// FFTW's planner ends the process when one of its own allocations fails (its twiddle
// factors, about a complex number a point). Room for twice that is asked of the system
// first and given back, so that a shortage is a std::bad_alloc the program can name.
bool planner_has_room(std::size_t n)
{
    // volatile: the compiler may not take the request back as one that always succeeds.
    void* volatile room = std::malloc(2 * kPlanBytesPerPoint * n);
    const bool had = room != nullptr;
    std::free(room);
    return had;
}

CachedPlan g_cached[2];
std::size_t g_last = 0;  // the plan used last; a new one takes the other's place

CachedPlan& prepare(std::size_t n)
{
    for (std::size_t i = 0; i < 2; ++i) {
        if (g_cached[i].length == n && g_cached[i].plan != nullptr) {
            g_last = i;
            return g_cached[i];
        }
    }
    g_last = 1 - g_last;
    CachedPlan& cached = g_cached[g_last];
    cached.release();
    // Two long transforms are not kept side by side: the other's arrays go first, so that a
    // record's estimate and its resampled window of another length never hold both.
    CachedPlan& other = g_cached[1 - g_last];
    if (other.length != 0 && (other.length + n) * kPlanBytesPerPoint > kMostKeptPlanBytes)
        other.release();
    static const bool threads = [] {
        if (fftw_init_threads() == 0) return false;
        fftw_threads_set_callback(fftw_parallel_loop, nullptr);
        return true;
    }();
    const int cores = static_cast<int>(usable_threads(kMostThreads));
    if (threads) fftw_plan_with_nthreads(n >= kThreadedLength ? cores : 1);
    cached.input = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    cached.output = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)));
    if (cached.input != nullptr && cached.output != nullptr && planner_has_room(n)) {
        // FFTW_ESTIMATE plans without timing trials, so the plan, and so the result, is the
        // same in every run.
        cached.plan =
            fftw_plan_dft_r2c_1d(static_cast<int>(n), cached.input, cached.output, FFTW_ESTIMATE);
    }
    if (cached.plan == nullptr) {
        cached.release();
        throw std::bad_alloc();
    }
    cached.length = n;
    return cached;
}

bool even_and_seven_smooth(std::size_t length)
{
    if (length < 2 || length % 2 != 0) return false;
    for (const std::size_t factor : {2u, 3u, 5u, 7u}) {
        while (length % factor == 0) length /= factor;
    }
    return length == 1;
}

}  // namespace

std::size_t transform_length_at_least(std::size_t count)
{
    std::size_t length = std::max<std::size_t>(count, 2);
    while (!even_and_seven_smooth(length)) ++length;
    return length;
}

std::size_t transform_length_at_most(std::size_t count)
{
    std::size_t length = count;
    while (length > 2 && !even_and_seven_smooth(length)) --length;
    return std::max<std::size_t>(length, 2);
}

namespace {

// The input filled by fill, then transformed.
void transform(CachedPlan& cached, const std::function<void(double*)>& fill)
{
    cached.transformed = false;
    fill(cached.input);
    fftw_execute(cached.plan);
    cached.transformed = true;
}

// True when the input holds the n samples, byte for byte.
bool holds(const CachedPlan& cached, const double* samples, std::size_t n)
{
    if (!cached.transformed) return false;
    const std::vector<char> differ =
        chunked<char>(n, kCopyChunk, [&](std::size_t from, std::size_t to) {
            return static_cast<char>(std::memcmp(cached.input + from, samples + from,
                                                 sizeof(double) * (to - from)) != 0);
        });
    return std::find(differ.begin(), differ.end(), char{1}) == differ.end();
}

}  // namespace

std::vector<std::complex<double>> real_spectrum_of(std::size_t n,
                                                   const std::function<void(double*)>& fill)
{
    if (n == 0) return {};
    std::vector<std::complex<double>> spectrum(n / 2 + 1);
    const std::lock_guard<std::mutex> lock(g_planner);
    CachedPlan& cached = prepare(n);
    transform(cached, fill);
    std::memcpy(static_cast<void*>(spectrum.data()), cached.output,
                sizeof(fftw_complex) * spectrum.size());
    return spectrum;
}

void use_real_spectrum(
    std::size_t n, const std::function<void(double*)>& fill,
    const std::function<void(const std::complex<double>* bins, std::size_t size)>& use)
{
    if (n == 0) return use(nullptr, 0);
    const std::lock_guard<std::mutex> lock(g_planner);
    CachedPlan& cached = prepare(n);
    transform(cached, fill);
    // fftw_complex is laid out as std::complex<double> (two doubles, real part first).
    use(reinterpret_cast<const std::complex<double>*>(cached.output), n / 2 + 1);
}

void use_real_spectrum_and_input(std::size_t n, const std::function<void(double*)>& fill,
                                 const std::function<void(const std::complex<double>* bins,
                                                          std::size_t size, double* input)>& use)
{
    if (n == 0) return use(nullptr, 0, nullptr);
    const std::lock_guard<std::mutex> lock(g_planner);
    CachedPlan& cached = prepare(n);
    transform(cached, fill);
    cached.transformed = false;  // use may write the input
    use(reinterpret_cast<const std::complex<double>*>(cached.output), n / 2 + 1, cached.input);
}

void use_real_spectrum_of(
    const double* samples, std::size_t n,
    const std::function<void(const std::complex<double>* bins, std::size_t size)>& use)
{
    if (n == 0) return use(nullptr, 0);
    const std::lock_guard<std::mutex> lock(g_planner);
    CachedPlan& cached = prepare(n);
    if (!holds(cached, samples, n)) {
        transform(cached, [&](double* input) {
            chunked<char>(n, kCopyChunk, [&](std::size_t from, std::size_t to) {
                std::memcpy(input + from, samples + from, sizeof(double) * (to - from));
                return char{0};
            });
        });
    }
    use(reinterpret_cast<const std::complex<double>*>(cached.output), n / 2 + 1);
}

std::vector<std::complex<double>> real_spectrum(const double* samples, std::size_t n)
{
    return real_spectrum_of(
        n, [&](double* input) { std::memcpy(input, samples, sizeof(double) * n); });
}

TransformPlanning::TransformPlanning(std::size_t count)
{
    if (count == 0) return;
    try {
        thread_ = std::thread([count] {
            try {
                const std::lock_guard<std::mutex> lock(g_planner);
                prepare(count);
            } catch (const std::bad_alloc&) {
                // The transform itself asks again, and says so.
            }
        });
    } catch (const std::system_error&) {
        // Without a thread the transform is planned when it is made.
    }
}

TransformPlanning::~TransformPlanning()
{
    if (thread_.joinable()) thread_.join();
}

}  // namespace spectrum
