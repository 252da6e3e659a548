#pragma once
// A realistic archive file for trying the program by hand and for measuring it: months of nights of an
// auto-titrating device (pressure runs, leak and snore levels, apneas and hypopneas), a running day that the
// device is still recording, with detail records a second for its therapy, and the device's memory copy. The
// same seed always gives the same file.
#include <cstdint>

#include <QDate>

#include "tests/support/archivegen.h"

namespace demo {

struct DemoArchiveOptions
{
    int days = 91;                  // stored days, ending with `lastDay`
    uint32_t seed = 2012;
    QDate lastDay{2012, 6, 30};     // the running day is the day after
    int runningDayMinutes = 150;    // therapy so far in the running day, with a detail record each second
};

archivegen::ArchiveFile DemoArchive(const DemoArchiveOptions& options);

}  // namespace demo
