#pragma once
// The page set-up dialog (paper, orientation, margins) behind a function that tests can answer: Qt's for a
// printer of the system, our own PageLayoutDialog for PDF output. Either runs through RunModalDialog, so that a
// test may also work the dialog itself.
#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// Lets the user set up the page of `printer`; false when cancelled (or when the printer refuses the layout).
bool RunPageSetup(QPrinter& printer, QWidget* owner);

// Answers RunPageSetup with `answerer` (which may change the printer) until the guard is destroyed (tests).
class ScopedPageSetupAnswerer
{
public:
    explicit ScopedPageSetupAnswerer(std::function<bool(QPrinter&)> answerer);
    ~ScopedPageSetupAnswerer();
    ScopedPageSetupAnswerer(const ScopedPageSetupAnswerer&) = delete;
    ScopedPageSetupAnswerer& operator=(const ScopedPageSetupAnswerer&) = delete;

private:
    std::function<bool(QPrinter&)> m_previous;
};

}  // namespace platform
