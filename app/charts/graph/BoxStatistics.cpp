/*
 * Computes box statistics from a copy of the values: negatives are raised to 0, the values are
 * sorted, and medians are taken over the whole range and its two halves.
 */
#include "app/charts/graph/BoxStatistics.h"

#include <algorithm>

namespace {

int MedianOf(const std::vector<int>& sorted, size_t first, size_t count)
{
    const size_t middle = first + count / 2;
    if (count % 2 == 1)
        return sorted[middle];
    const int lower = sorted[middle - 1];
    // For example, 3 and 8 give 3 + 5/2 = 5.
    return lower + (sorted[middle] - lower) / 2;
}

} // namespace

std::optional<BoxStatistics> BoxStatistics::Of(std::vector<int> values)
{
    if (values.size() < 2)
        return std::nullopt;
    for (int& value : values)
        value = std::max(value, 0);
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    BoxStatistics figure;
    figure.minimum = values.front();
    figure.maximum = values.back();
    figure.median = MedianOf(values, 0, n);
    figure.lowerQuartile = MedianOf(values, 0, n / 2);
    // For n = 5 the halves are 0..1 and 3..4, skipping the median; for n = 4 they are 0..1 and
    // 2..3.
    figure.upperQuartile = MedianOf(values, (n + 1) / 2, n / 2);
    return figure;
}
