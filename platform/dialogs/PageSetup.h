#pragma once
// The page set-up dialog (printer, paper, orientation, margins) behind a function that tests can answer.
#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// Lets the user set up the page of `printer`; false when cancelled.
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
