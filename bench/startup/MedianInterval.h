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

// The chance that j or fewer of n runs fall below the median, for j = 0, 1, ..., n - 1.
inline std::vector<double> belowMedianChances(std::size_t n)
{
    std::vector<double> chances;
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double nd = static_cast<double>(n);
        const double jd = static_cast<double>(j);
        sum += std::exp(std::lgamma(nd + 1) - std::lgamma(jd + 1) - std::lgamma(nd - jd + 1) -
                        nd * std::log(2.0));
        chances.push_back(sum);
    }
    return chances;
}

// The median and its range; all zero for no values.
inline MedianInterval medianInterval(std::vector<double> values)
{
    MedianInterval result;
    const std::size_t n = values.size();
    if (n == 0)
        return result;
    std::sort(values.begin(), values.end());
    result.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // How many counts j of runs below the median have a chance of 2.5 % or less of j or fewer;
    // the highest such count is the number of values left out on each side.
    const std::vector<double> chances = belowMedianChances(n);
    std::size_t unlikely = 0;
    while (unlikely < n && chances[unlikely] <= 0.025)
        ++unlikely;
    const std::size_t outside = unlikely > 0 ? unlikely - 1 : 0;
    result.low = values[outside];
    result.high = values[n - 1 - outside];
    result.confident = unlikely > 0;
    return result;
}

} // namespace zirazez::bench
