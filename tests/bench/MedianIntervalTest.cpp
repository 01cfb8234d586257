// SPDX-License-Identifier: MIT
// The range the start-up benchmark gives for a median: which values bound it, and that it
// holds the true median as often as it claims.

#include "MedianInterval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

namespace {

using zirazez::bench::medianInterval;

struct RangeCase
{
    std::size_t runs;
    double median;
    double low;
    double high;
    bool confident;
};

// The values 1 to n, given in an order of their own, so that the range is read from the
// sorted values: the bounds are then the ranks themselves.
std::vector<double> ranks(std::size_t n)
{
    std::vector<double> values(n);
    std::iota(values.begin(), values.end(), 1.0);
    std::reverse(values.begin(), values.end());
    std::rotate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n / 3), values.end());
    return values;
}

TEST(MedianIntervalTest, BoundsAreTheRanksTheBinomialAllows)
{
    const RangeCase cases[] = {
        // Of 21 runs, 5 or fewer fall below the median with a chance of 1.3 %, 6 or fewer
        // with 3.9 %: the range is the 6th lowest to the 6th highest.
        {21, 11, 6, 16, true},
        // Of 10: 1 or fewer 1.1 %, 2 or fewer 5.5 %; the median is between the middle two.
        {10, 5.5, 2, 9, true},
        // Six runs all on one side of the median have a chance of 1.6 %: the whole range.
        {6, 3.5, 1, 6, true},
        // Five have 3.1 %, more than 2.5 %: the whole range, with less confidence.
        {5, 3, 1, 5, false},
        {1, 1, 1, 1, false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.runs);
        const auto range = medianInterval(ranks(c.runs));
        EXPECT_DOUBLE_EQ(range.median, c.median);
        EXPECT_DOUBLE_EQ(range.low, c.low);
        EXPECT_DOUBLE_EQ(range.high, c.high);
        EXPECT_EQ(range.confident, c.confident);
    }
}

TEST(MedianIntervalTest, NoValuesGiveNoRange)
{
    const auto range = medianInterval({});
    EXPECT_EQ(range.median, 0);
    EXPECT_EQ(range.low, 0);
    EXPECT_EQ(range.high, 0);
    EXPECT_FALSE(range.confident);
}

// Ratios of start-up times are skewed: a slow moment lengthens one run far more than a quick one
// shortens it. Drawn from an exponential distribution, whose median is ln 2, 21 runs at a time,
// the range holds the median 97.3 % of the time; one value fewer left out on each side would
// hold it 99.3 % of the time, one more 92.2 %.
TEST(MedianIntervalTest, HoldsTheTrueMedianAsOftenAsItClaims)
{
    std::mt19937 generator(20261221);
    std::exponential_distribution<double> draw(1.0);
    const double trueMedian = std::log(2.0);
    const int sets = 4000;
    int held = 0;
    for (int set = 0; set < sets; ++set) {
        std::vector<double> runs(21);
        for (double& run : runs)
            run = draw(generator);
        const auto range = medianInterval(runs);
        if (range.low <= trueMedian && trueMedian <= range.high)
            ++held;
    }
    const double share = static_cast<double>(held) / sets;
    EXPECT_GT(share, 0.955);
    EXPECT_LT(share, 0.985);
}

} // namespace
