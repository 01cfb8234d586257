// SPDX-License-Identifier: MIT
#pragma once

// The median of a set of measurements, with the range that holds the median of what was
// measured, not only of these runs, at 95 % confidence or more. It assumes nothing of the
// distribution. Of n independent runs, the number that fall below the true median follows the
// binomial distribution of n and one half, and the true median lies below the r-th lowest value
// only when r - 1 or fewer of the runs fall below it. The range runs from the r-th lowest to
// the r-th highest value, for the largest r for which that has a chance of 2.5 % or less on
// each side. Below six runs no r is that unlikely, and the range is the whole of the values,
// with less confidence than 95 %.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zirazez::bench {

struct MedianInterval
{
    double median = 0;
    double low = 0;
    double high = 0;
    // Whether the range holds the median at 95 % confidence; too few runs leave it wider.
    bool confident = false;
};

// The median of values in ascending order; zero for none.
inline double medianOfSorted(const std::vector<double>& values)
{
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of the values; zero for none.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return medianOfSorted(values);
}

// The median and its range; all zero for no values.
inline MedianInterval medianInterval(std::vector<double> values)
{
    MedianInterval result;
    const std::size_t n = values.size();
    if (n == 0)
        return result;
    std::sort(values.begin(), values.end());
    result.median = medianOfSorted(values);
    // The values left out on each side: the highest count j for which j or fewer of the n runs
    // fall below the median with a chance of 2.5 % or less. The chance of exactly j is the
    // binomial coefficient of n and j over 2 to the n.
    const double nd = static_cast<double>(n);
    double chance = 0;
    std::size_t unlikely = 0; // counts 0 to unlikely - 1 have that small a chance
    for (; unlikely < n / 2; ++unlikely) {
        const double jd = static_cast<double>(unlikely);
        chance += std::exp(std::lgamma(nd + 1) - std::lgamma(jd + 1) - std::lgamma(nd - jd + 1) -
                           nd * std::log(2.0));
        if (chance > 0.025)
            break;
    }
    const std::size_t outside = unlikely > 0 ? unlikely - 1 : 0;
    result.low = values[outside];
    result.high = values[n - 1 - outside];
    result.confident = unlikely > 0;
    return result;
}

} // namespace zirazez::bench
