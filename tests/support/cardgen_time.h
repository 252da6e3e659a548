#pragma once
// Moments for the card-file fixture writers, with their own calendar arithmetic (independent of the code
// under test).
#include <cstdint>

namespace cardgen {

struct Moment
{
    int year = 2012;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The moment that many seconds later (or earlier), with calendar carry. Only for real moments.
    Moment plusSeconds(int64_t seconds) const;
    bool operator==(const Moment&) const = default;
};

}  // namespace cardgen
