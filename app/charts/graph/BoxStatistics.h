// The five numbers of a box-and-whisker figure: the values sorted ascending (a negative one counting as 0),
// the median of an even count being the lower middle value plus half the difference to the upper one, and
// the quartiles the medians of the values below and above the median's place.
#pragma once

#include <optional>
#include <vector>

struct BoxStatistics {
    int minimum = 0;
    int lowerQuartile = 0;
    int median = 0;
    int upperQuartile = 0;
    int maximum = 0;

    // Nothing for fewer than two values.
    static std::optional<BoxStatistics> Of(std::vector<int> values);
};
