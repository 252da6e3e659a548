#pragma once
// Before a report is printed or previewed: when the default printer's name does not contain "PDF" (in any
// case), the first listed printer whose name does becomes the user's default printer, under its name as
// listed. The previous default is not restored afterwards.
#include <QString>

namespace platform {
class PrinterCatalog;
}

struct DefaultPrinterChoice
{
    enum Result {
        Unchanged,     // the default printer already holds "PDF"
        NoPdfPrinter,  // no listed printer holds "PDF"; the default stays
        Changed,       // `printer` became the user's default
        ChangeFailed,  // `printer` should have become the default, but the change was refused
    };
    Result result = Unchanged;
    QString printer;
};

DefaultPrinterChoice ChoosePdfDefaultPrinter(platform::PrinterCatalog& catalog);
