#include "platform/dialogs/PrintDialog.h"

#include "platform/dialogs/PrintFileOffer.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <utility>

namespace platform {
namespace {

std::function<bool(QPrinter&)>& PrintAnswererSlot()
{
    static std::function<bool(QPrinter&)> answerer;
    return answerer;
}

bool ChoosePrinter(QPrinter& printer, QWidget* owner)
{
    if (PrintAnswererSlot())
        return PrintAnswererSlot()(printer);
    QPrintDialog dialog(&printer, owner);
    OfferPrintFile(dialog, printer);
    return dialog.exec() == QDialog::Accepted;
}

// Whether a job can begin on the printer as it stands: a printer of the system, or a PDF file named. Where no
// printer is installed a new QPrinter writes PDF to no file, and nothing can be printed on it until the user
// has chosen where the pages go.
bool PrinterReady(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::NativeFormat)
        return printer.isValid();
    return !printer.outputFileName().isEmpty();
}

}  // namespace

bool ReadyPrinter(QPrinter& printer, PrinterChoice choice, QWidget* owner)
{
    if (choice == PrinterChoice::WhenNotReady && PrinterReady(printer))
        return true;
    return ChoosePrinter(printer, owner);
}

void ShowPrintPreview(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter&)>& paint)
{
    const auto paintRequested = [&paint](QPrinter* target) { paint(*target); };
    if (PrintAnswererSlot()) {
        QPrintPreviewWidget pages(&printer);
        QObject::connect(&pages, &QPrintPreviewWidget::paintRequested, &pages, paintRequested);
        pages.updatePreview();
        return;
    }
    QPrintPreviewDialog preview(&printer, owner);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paintRequested);
    preview.exec();
}

ScopedPrintAnswerer::ScopedPrintAnswerer(std::function<bool(QPrinter&)> answerer)
    : m_previous(std::exchange(PrintAnswererSlot(), std::move(answerer)))
{
}

ScopedPrintAnswerer::~ScopedPrintAnswerer()
{
    PrintAnswererSlot() = std::move(m_previous);
}

}  // namespace platform
