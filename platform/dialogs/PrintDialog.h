#pragma once
// The print dialog and the print preview behind functions that tests can answer.
#include <functional>

class QPrinter;
class QWidget;

namespace platform {

enum class PrinterChoice {
    Always,        // Print: the user chooses and sets up the printer in the print dialog
    WhenNotReady,  // Print direct: the dialog only when no job can begin on the printer as it stands (no printer
                   // of the system and no PDF file named, as where no printer is installed)
};

// Readies `printer` for a job, showing the print dialog as `choice` says; false when the dialog is cancelled.
bool ReadyPrinter(QPrinter& printer, PrinterChoice choice, QWidget* owner);

// Shows a preview of what `paint` prints on `printer` until the user closes it, wide enough for its toolbar; its
// page set-up button runs RunPageSetup.
void ShowPrintPreview(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter&)>& paint);

// Answers the print dialog with `answerer` (which may set the printer up) until the guard is destroyed;
// a preview then makes its pages as the preview makes them, once, without showing them (tests).
class ScopedPrintAnswerer
{
public:
    explicit ScopedPrintAnswerer(std::function<bool(QPrinter&)> answerer);
    ~ScopedPrintAnswerer();
    ScopedPrintAnswerer(const ScopedPrintAnswerer&) = delete;
    ScopedPrintAnswerer& operator=(const ScopedPrintAnswerer&) = delete;

private:
    std::function<bool(QPrinter&)> m_previous;
};

}  // namespace platform
