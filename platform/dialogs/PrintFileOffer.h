#pragma once
// The file the print dialog offers for "Print to file": the job's name in the user's documents folder, so that
// the PDF does not land in whatever folder the program was started from.
#include <QString>

class QPrintDialog;
class QPrinter;

namespace platform {

// "<documents>/<the job's name>.pdf" (a name without a job is "print"); empty without a documents folder.
QString OfferedPrintFile(const QPrinter& printer);

// Puts the offered file into the dialog's file field once the dialog shows, unless the printer already names a
// file or there is no documents folder. The dialog fills its field as it shows, so the offer follows that.
void OfferPrintFile(QPrintDialog& dialog, const QPrinter& printer);

}  // namespace platform
