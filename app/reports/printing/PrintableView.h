#pragma once
// A view that prints through a print job, with the steps of the classic print loop. The job calls
// PreparePrinting once (section choice; false cancels), PlanPages once the paper is known and before any page is
// drawn (the view sets info.maxPage; 0 pages ends the job before it starts), BeginPrinting once, then
// PrepareDC and PrintPage for every page while info.continuePrinting holds.
#include "app/reports/printing/PrintInfo.h"

#include <QString>

namespace platform {
class DrawContext;
}

class PrintableView
{
public:
    PrintableView() = default;
    PrintableView(const PrintableView&) = delete;
    PrintableView& operator=(const PrintableView&) = delete;
    virtual ~PrintableView() = default;

    // What the report is, for the name of its print job (after the program's name), e.g. "Daily report".
    virtual QString ReportKind() const = 0;
    virtual bool PreparePrinting(PrintInfo& info) = 0;
    virtual void PlanPages(PrintInfo& info) = 0;
    virtual void BeginPrinting(platform::DrawContext& /*dc*/, PrintInfo& /*info*/) {}
    virtual void PrepareDC(platform::DrawContext& /*dc*/, PrintInfo& info)
    {
        if (info.maxPage > 0 && info.currentPage > info.maxPage)
            info.continuePrinting = false;
    }
    virtual void PrintPage(platform::DrawContext& dc, PrintInfo& info) = 0;
    virtual void EndPrinting(platform::DrawContext& /*dc*/, PrintInfo& /*info*/) {}
};
