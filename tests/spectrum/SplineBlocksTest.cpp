// The cubic spline through long records, whose system is solved in blocks on several
// threads, against a natural spline solved in one sweep in long double: record lengths on
// either side of the block size and of the blocks' ends, with samples at irregular times.
#include "hosts/spectrum/Resampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using spectrum::CubicSpline;

namespace {

struct Record {
    std::vector<double> time, value;
};

// Steps between 0.5 and 1.5 from a fixed sequence; a wave of a few dozen samples a period,
// so that the second derivatives carry weight between the samples.
Record irregular_record(std::size_t count)
{
    Record record;
    std::uint64_t state = 12345;
    double t = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        t += 0.5 + static_cast<double>(state >> 11) * 0x1p-53;
        record.time.push_back(t);
        record.value.push_back(std::sin(0.12 * t) + 0.3 * std::cos(0.37 * t));
    }
    return record;
}

// The natural spline's second derivatives by the Thomas algorithm in long double.
std::vector<long double> reference_second(const Record& r)
{
    const std::size_t n = r.time.size();
    std::vector<long double> upper(n, 0.0L), second(n, 0.0L);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const long double left = static_cast<long double>(r.time[i]) - r.time[i - 1];
        const long double right = static_cast<long double>(r.time[i + 1]) - r.time[i];
        const long double rhs =
            6.0L * ((static_cast<long double>(r.value[i + 1]) - r.value[i]) / right -
                    (static_cast<long double>(r.value[i]) - r.value[i - 1]) / left);
        const long double pivot = 2.0L * (left + right) - left * upper[i - 1];
        upper[i] = right / pivot;
        second[i] = (rhs - left * second[i - 1]) / pivot;
    }
    for (std::size_t i = n - 2; i > 0; --i) second[i] -= upper[i] * second[i + 1];
    return second;
}

class SplineBlocks : public testing::TestWithParam<std::size_t> {};

TEST_P(SplineBlocks, AgreesWithOneSweepInLongDouble)
{
    const Record record = irregular_record(GetParam());
    const std::vector<long double> second = reference_second(record);
    const std::size_t n = record.time.size();
    const std::size_t count = 3 * n;
    const double start = record.time[0];
    const double step = (record.time[n - 1] - start) / static_cast<double>(count - 1);
    const std::vector<double> got =
        CubicSpline(record.time, record.value, 0, n - 1).sampled(start, step, count);
    double worst = 0.0;
    std::size_t segment = 0;
    for (std::size_t k = 1; k + 1 < count; ++k) {
        const double at = start + static_cast<double>(k) * step;
        while (segment + 2 < n && record.time[segment + 1] <= at) ++segment;
        const long double h =
            static_cast<long double>(record.time[segment + 1]) - record.time[segment];
        const long double a = (record.time[segment + 1] - static_cast<long double>(at)) / h;
        const long double b = (static_cast<long double>(at) - record.time[segment]) / h;
        const long double expected =
            a * record.value[segment] + b * record.value[segment + 1] +
            ((a * a * a - a) * second[segment] + (b * b * b - b) * second[segment + 1]) * h * h /
                6.0L;
        worst = std::max(worst, static_cast<double>(std::fabs(expected - got[k])));
    }
    // The values are about 1; the curvature's share between samples is about 0.01. A row
    // left out of the blocks or a separator put together wrongly is off by far more.
    EXPECT_LT(worst, 1e-13) << n << " samples";
}

// One sweep (below two blocks), two blocks whose last ends at the record's last row, a
// third block of one row, and several blocks with a short last one.
INSTANTIATE_TEST_SUITE_P(Lengths, SplineBlocks,
                         testing::Values(std::size_t{65537}, std::size_t{65538}, std::size_t{98306},
                                         std::size_t{98307}, std::size_t{300001}));

}  // namespace
