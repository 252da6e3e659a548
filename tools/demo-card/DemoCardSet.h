#pragma once
// A realistic memory-card file set for trying the program by hand and for measuring it: months of nights of
// an auto-titrating device with varied use, pressures, leaks, events and oximetry values, a session in the
// index for every night, and one detail record a second (flow, SpO2, pulse, tidal volume, respiratory rate)
// for the last nights. The same seed always gives the same files.
#include <cstdint>

#include "tests/support/cardgen_cardset.h"

namespace demo {

struct DemoOptions
{
    int nights = 91;        // therapy days, ending with `lastNight`
    int detailNights = 3;   // the last nights that also get detail records
    uint32_t seed = 2012;
    cardgen::Moment lastNight{2012, 6, 30};  // the date of the last night's evening
};

cardgen::CardSet DemoCardSet(const DemoOptions& options);

// A single night of `hours` of uninterrupted therapy from 23:00, with detail records one a second: the set
// that measurements of drawing a full night use.
cardgen::CardSet DemoSingleNight(int hours, uint32_t seed = 2012);

}  // namespace demo
