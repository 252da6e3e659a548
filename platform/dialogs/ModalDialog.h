#pragma once
// Runs a dialog modally behind one function, so that tests can answer it.
#include <functional>

class QDialog;

namespace platform {

// The answerer gets the dialog, may work its controls, and returns the dialog's result.
using ModalDialogAnswerer = std::function<int(QDialog&)>;

// Runs `dialog` modally and returns its result (QDialog::Accepted or QDialog::Rejected).
int RunModalDialog(QDialog& dialog);

// Replaces the modal run by `answerer` until the guard is destroyed (tests).
class ScopedModalDialogAnswerer
{
public:
    explicit ScopedModalDialogAnswerer(ModalDialogAnswerer answerer);
    ~ScopedModalDialogAnswerer();
    ScopedModalDialogAnswerer(const ScopedModalDialogAnswerer&) = delete;
    ScopedModalDialogAnswerer& operator=(const ScopedModalDialogAnswerer&) = delete;

private:
    ModalDialogAnswerer m_previous;
};

}  // namespace platform
