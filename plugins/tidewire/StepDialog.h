#pragma once
// CStepDlg: the transfer progress of long frames and sector loops. A bar and a counter line "text n/max",
// whose text names the phase; driven by WM_STEP_* messages from the command's thread.
#include "LanguageCopy.h"

#include "platform/messaging/MessageTarget.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tidewire {

inline constexpr int IDC_STEP_PROGRESS = 4082;
inline constexpr int IDC_STEP_TEXT = 4083;

class CStepDlg final : public QDialog, public platform::MessageTarget
{
public:
    CStepDlg();

    // The language table of the command that drives the dialog; sets the first caption.
    void SetLanguage(LanguageSnapshot table);
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    void OnStepRange(int maximum);
    void OnStepPos(int position);
    void OnStepPhase(int phase);

    int Maximum() const { return m_maximum; }
    int Position() const { return m_position; }

private:
    QProgressBar* m_bar;
    QLabel* m_text;
    LanguageSnapshot m_language;
    int m_maximum = 0;
    int m_position = 0;
};

// The language key of a phase value.
const char* stepPhaseKey(int phase);

}  // namespace tidewire
