// The transform lengths the fit chooses for its resampled grids: even, of factors 2, 3, 5
// and 7 only, the nearest such on the side asked for.
#include "hosts/spectrum/RealSpectrum.h"

#include <gtest/gtest.h>

#include <cstddef>

using spectrum::transform_length_at_least;
using spectrum::transform_length_at_most;

namespace {

struct LengthCase {
    std::size_t count, at_least, at_most;
};

TEST(TransformLength, NearestEvenSevenSmoothLengthOnEachSide)
{
    const LengthCase cases[] = {
        {0, 2, 2},
        {1, 2, 2},
        {3, 4, 2},
        {64, 64, 64},
        {20001, 20160, 20000},         // 20,002 = 2 * 73 * 137
        {980098, 983040, 980000},      // 49 periods of 20,002 points
        {9999000, 10000000, 9953280},  // 2^3 3^2 5^3 11 101
        {std::size_t{1} << 24, std::size_t{1} << 24, std::size_t{1} << 24},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(transform_length_at_least(c.count), c.at_least) << c.count;
        EXPECT_EQ(transform_length_at_most(c.count), c.at_most) << c.count;
    }
}

}  // namespace
