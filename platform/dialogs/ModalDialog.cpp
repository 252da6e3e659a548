/*
 * Runs a dialog modally unless an answerer sits in the function-local static slot; the answerer
 * then gets the dialog and returns its result instead. The guard restores the previous answerer
 * when it is destroyed.
 */
#include "platform/dialogs/ModalDialog.h"

#include <QDialog>

#include <utility>

namespace platform {
namespace {

ModalDialogAnswerer& ModalDialogAnswererSlot()
{
    static ModalDialogAnswerer answerer;
    return answerer;
}

}  // namespace

int RunModalDialog(QDialog& dialog)
{
    if (ModalDialogAnswererSlot())
        return ModalDialogAnswererSlot()(dialog);
    return dialog.exec();
}

ScopedModalDialogAnswerer::ScopedModalDialogAnswerer(ModalDialogAnswerer answerer)
    : m_previous(std::exchange(ModalDialogAnswererSlot(), std::move(answerer)))
{
}

ScopedModalDialogAnswerer::~ScopedModalDialogAnswerer()
{
    ModalDialogAnswererSlot() = std::move(m_previous);
}

}  // namespace platform
