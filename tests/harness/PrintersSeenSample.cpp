// Not a test of its own: writes the printers that this test program's print system offers (and its default), a
// line each, for the harness test that starts it with a scheduler of known printers in its environment.
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <cstdio>

TEST(PrintersSeenSample, WritesThePrinters)
{
    std::printf("printers: %s\n", qPrintable(QPrinterInfo::availablePrinterNames().join(u',')));
    std::printf("default: %s\n", qPrintable(QPrinterInfo::defaultPrinterName()));
}
