#pragma once
// The print dialog and the print preview behind functions that tests can answer.
#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// Lets the user choose and set up the printer; false when cancelled.
bool ChoosePrinter(QPrinter& printer, QWidget* owner);

// Whether a job can begin on the printer as it stands: a printer of the system, or a PDF file named. Where no
// printer is installed a new QPrinter writes PDF to no file, and nothing can be printed on it until the user
// has chosen where the pages go.
bool PrinterReady(const QPrinter& printer);

// Shows a preview of what `paint` prints on `printer` until the user closes it.
void ShowPrintPreview(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter&)>& paint);

// Answers ChoosePrinter with `answerer` (which may set the printer up) until the guard is destroyed;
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
