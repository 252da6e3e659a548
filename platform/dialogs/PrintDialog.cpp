#include "platform/dialogs/PrintDialog.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <utility>

namespace platform {
namespace {

std::function<bool(QPrinter&)>& PrintAnswererSlot()
{
    static std::function<bool(QPrinter&)> answerer;
    return answerer;
}

}  // namespace

bool ChoosePrinter(QPrinter& printer, QWidget* owner)
{
    if (PrintAnswererSlot())
        return PrintAnswererSlot()(printer);
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

void ShowPrintPreview(QPrinter& printer, QWidget* owner, const std::function<void(QPrinter&)>& paint)
{
    if (PrintAnswererSlot()) {
        paint(printer);
        return;
    }
    QPrintPreviewDialog preview(&printer, owner);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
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
