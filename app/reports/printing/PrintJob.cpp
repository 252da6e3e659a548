/*
 * RunPrintCommand readies the program's printer and makes a trial plan on its paper, so an empty
 * report is refused before any dialog. It then either shows a preview whose render callback runs
 * the page loop, or readies the printer and runs the loop itself. RunPageLoop drives the view
 * through planning, BeginPrinting, PrepareDC and PrintPage for each page, then EndPrinting. It
 * opens a device job only once the clipped page range is known to be non-empty.
 */
#include "app/reports/printing/PrintJob.h"

#include "app/reports/ReportTexts.h"
#include "app/reports/printing/PrintableView.h"
#include "app/reports/printing/ProgramPrinter.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/printing/PageSink.h"
#include "platform/printing/QPrinterPageSink.h"

#include <QCoreApplication>
#include <QPrinter>

#include <algorithm>

PrintOutcome RunPageLoop(PrintableView& view, platform::PageSink& sink, PrintInfo& info)
{
    info.rectDraw = sink.PrintableRect();
    view.PlanPages(info);
    if (info.maxPage < info.minPage)
        return PrintOutcome::NothingToPrint;
    // The chosen range is clipped to the plan, and 0 means open-ended. With pages 1 to 5, from 0
    // and to 9 give 1..5; from 7 gives first 7 > last 5, so nothing prints.
    const int first = std::max(info.minPage, info.fromPage > 0 ? info.fromPage : info.minPage);
    const int last = std::min(info.maxPage, info.toPage > 0 ? info.toPage : info.maxPage);
    if (first > last)
        return PrintOutcome::NothingToPrint;

    platform::DrawContext* dc = sink.BeginJob();
    if (!dc)
        return PrintOutcome::DeviceFailed;
    info.continuePrinting = true;
    view.BeginPrinting(*dc, info);
    for (int page = first; page <= last; ++page) {
        info.currentPage = page;
        view.PrepareDC(*dc, info);
        if (!info.continuePrinting)
            break;
        // The job already starts on its first page, so a new page is requested only from the
        // second page on. A refused page ends the job as a failure.
        if (page > first && !sink.NewPage()) {
            sink.EndJob();
            return PrintOutcome::DeviceFailed;
        }
        view.PrintPage(*dc, info);
        if (!info.continuePrinting)
            break;
    }
    // EndPrinting also runs when the view stopped early. Success is then decided by EndJob alone.
    view.EndPrinting(*dc, info);
    return sink.EndJob() ? PrintOutcome::Printed : PrintOutcome::DeviceFailed;
}

namespace {

void ShowPrintMessage(QWidget* owner, const char* key, platform::MessageIcon icon)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = ReportText(key);
    request.icon = icon;
    platform::ShowMessageBox(request);
}

void ShowNothingToPrint(QWidget* owner)
{
    ShowPrintMessage(owner, "NothingToPrint", platform::MessageIcon::Information);
}

// The name the print queue shows for the view's job (and a PDF printer its file): the program's name and the
// report's kind.
QString PrintJobName(const PrintableView& view)
{
    return QCoreApplication::applicationName() + QStringLiteral(" - ") + view.ReportKind();
}

}  // namespace

PrintOutcome RunPrintCommand(PrintableView& view, PrintCommand command, QWidget* owner)
{
    PrintInfo info;
    info.preview = command == PrintCommand::PrintPreview;
    info.direct = command == PrintCommand::PrintDirect;
    if (!view.PreparePrinting(info))
        return PrintOutcome::Cancelled;

    QPrinter printer(QPrinter::HighResolution);
    ApplyProgramPrinter(printer);
    printer.setDocName(PrintJobName(view));
    // A plan without pages stays empty on any paper: it is told before a printer or a preview is shown.
    PrintInfo planned = info;
    // The trial plan works on a copy, so the info handed to the page loop is not changed by it.
    planned.rectDraw = platform::QPrinterPageSink(printer).PrintableRect();
    view.PlanPages(planned);
    if (planned.maxPage < planned.minPage) {
        ShowNothingToPrint(owner);
        return PrintOutcome::NothingToPrint;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    if (info.preview) {
        // Each render starts from a fresh PrintInfo marked as preview, and the render sets the
        // outcome reported afterwards.
        platform::ShowPrintPreview(printer, owner, [&view, &outcome](QPrinter& target) {
            PrintInfo pageInfo;
            pageInfo.preview = true;
            platform::QPrinterPageSink sink(target);
            outcome = RunPageLoop(view, sink, pageInfo);
        });
    } else {
        // Print direct goes to the program's printer without asking, unless there is none to print on.
        const platform::PrinterChoice choice =
            info.direct ? platform::PrinterChoice::WhenNotReady : platform::PrinterChoice::Always;
        if (!platform::ReadyPrinter(printer, choice, owner))
            return PrintOutcome::Cancelled;
        // Only an explicit page range from the dialog narrows the loop. Otherwise fromPage 1 and
        // toPage 0 mean every planned page.
        if (printer.printRange() == QPrinter::PageRange) {
            info.fromPage = printer.fromPage();
            info.toPage = printer.toPage();
        }
        platform::QPrinterPageSink sink(printer);
        outcome = RunPageLoop(view, sink, info);
    }
    if (outcome == PrintOutcome::NothingToPrint)
        ShowNothingToPrint(owner);
    else if (outcome == PrintOutcome::DeviceFailed)
        ShowPrintMessage(owner, "PrintFailed", platform::MessageIcon::Warning);
    return outcome;
}
