#include "platform/dialogs/PrintDialog.h"

#include "platform/dialogs/PageSetup.h"
#include "platform/dialogs/PrintFileOffer.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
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

// The preview's action whose text is Qt's `text` in the preview's words.
QAction* PreviewAction(QPrintPreviewDialog& preview, const char* text)
{
    const QString shown = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == shown)
            return action;
    return nullptr;
}

// The preview's own page set-up button opens the program's page set-up, as the menu's "Page setup..." does
// (Qt's own serves only the system's printers and warns on PDF output), and shows the pages anew on the paper
// chosen, for this preview and the print started from it.
void UseProgramPageSetup(QPrintPreviewDialog& preview, QPrinter& printer)
{
    QAction* pageSetup = PreviewAction(preview, "Page setup");
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    if (!pageSetup || !pages)
        return;
    pageSetup->disconnect(&preview);
    QObject::connect(pageSetup, &QAction::triggered, &preview, [&preview, &printer, pages] {
        if (!RunPageSetup(printer, &preview))
            return;
        const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        if (QAction* orientation = PreviewAction(preview, landscape ? "Landscape" : "Portrait"))
            orientation->setChecked(true);
        pages->updatePreview();
    });
}

// The preview opens wide enough for its whole toolbar (at Qt's own size its last buttons, Print among them,
// hide behind the toolbar's extension) and in the shape Qt gives it, four by three, over the middle of the
// window it belongs to and within the available area of the screen, its frame (taken as that window's) included.
void FitToolbar(QPrintPreviewDialog& preview, QWidget* owner)
{
    auto* toolbar = preview.findChild<QToolBar*>();
    const QWidget* window = owner ? owner->window() : nullptr;
    if (!toolbar || !preview.layout() || !window || !window->screen())
        return;
    const QMargins margins = preview.layout()->contentsMargins();
    const int width =
        std::max(preview.sizeHint().width(), toolbar->sizeHint().width() + margins.left() + margins.right());
    QSize size(width, width * 3 / 4);
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const QMargins decorations(inside.left() - frame.left(), inside.top() - frame.top(),
                               frame.right() - inside.right(), frame.bottom() - inside.bottom());
    const QRect room = window->screen()->availableGeometry().marginsRemoved(decorations);
    size = size.boundedTo(room.size());
    QRect place(QPoint(), size);
    place.moveCenter(frame.center());
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - size.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - size.height()));
    preview.setGeometry(place);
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
    UseProgramPageSetup(preview, printer);
    FitToolbar(preview, owner);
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
