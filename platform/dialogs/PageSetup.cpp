#include "platform/dialogs/PageSetup.h"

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
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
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
