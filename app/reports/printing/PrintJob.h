#pragma once
// Print jobs of the report views: the page loop over a page sink, and the three print commands (print with
// the print dialog, print direct to the program's printer, print preview) over real printers; each job is named
// after the program and the report.
#include <QString>

class PrintableView;
class QWidget;

namespace platform {
class PageSink;
}
struct PrintInfo;

enum class PrintOutcome {
    Printed,         // every planned page went to the sink
    Cancelled,       // the view's preparation or the print dialog was cancelled
    NothingToPrint,  // the plan holds no page; no job was started
    DeviceFailed,    // the printer could not be opened or reported a failure
};

enum class PrintCommand {
    Print = 57607,
    PrintDirect = 57608,
    PrintPreview = 57609,
};

// Plans the view's pages on the sink's paper and prints them (after PreparePrinting has run). Only the pages
// of the plan are printed, within info.fromPage/toPage when set; a new page is started only between two pages.
PrintOutcome RunPageLoop(PrintableView& view, platform::PageSink& sink, PrintInfo& info);

// Runs a print command for the view on the program's printer. "Nothing to print" and a printer that failed are
// shown to the user here; the outcome tells the caller what happened.
PrintOutcome RunPrintCommand(PrintableView& view, PrintCommand command, QWidget* owner);
