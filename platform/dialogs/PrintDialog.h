#pragma once
// The print dialog and the print preview behind functions that tests can answer.
#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// Lets the user choose and set up the printer; false when cancelled.
bool ChoosePrinter(QPrinter& printer, QWidget* owner);

// Shows a preview of what `paint` prints on `printer` until the user closes it.
void ShowPrintPreview(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter&)>& paint);

// Answers ChoosePrinter with `answerer` (which may set the printer up) until the guard is destroyed;
// a preview then paints once on the printer as it stands (tests).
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
