/*
 * Runs the page set-up for a printer: a test's answerer when one is set, else Qt's dialog for a
 * system printer or PageLayoutDialog for any other output. Guards swap the one shared answerer in
 * and restore the one before.
 */
#include "platform/dialogs/PageSetup.h"

#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/PageLayoutDialog.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include <utility>

namespace platform {
namespace {

std::function<bool(QPrinter&)>& PageSetupAnswererSlot()
{
    static std::function<bool(QPrinter&)> answerer;
    return answerer;
}

}  // namespace

bool RunPageSetup(QPrinter& printer, QWidget* owner)
{
    if (PageSetupAnswererSlot())
        return PageSetupAnswererSlot()(printer);
    // Qt's page set-up serves the printers of the system only; PDF output has a page set-up of its own.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(&printer, owner);
        return RunModalDialog(dialog) == QDialog::Accepted;
    }
    PageLayoutDialog dialog(printer.pageLayout(), owner);
    // A cancelled dialog leaves the printer's layout untouched; on acceptance the result is
    // whether the printer takes the new layout.
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    return printer.setPageLayout(dialog.pageLayout());
}

ScopedPageSetupAnswerer::ScopedPageSetupAnswerer(std::function<bool(QPrinter&)> answerer)
    : m_previous(std::exchange(PageSetupAnswererSlot(), std::move(answerer)))
{
}

ScopedPageSetupAnswerer::~ScopedPageSetupAnswerer()
{
    PageSetupAnswererSlot() = std::move(m_previous);
}

}  // namespace platform
