/*
 * Drives the step progress window from WM_STEP_* messages. Range and position messages only update
 * the bar and the stored counts. A phase message rebuilds the counter line from those counts and
 * the phase text of the current language table. The table is held as a shared snapshot and
 * replaced whole by SetLanguage.
 */
#include "StepDialog.h"

#include "DialogUnits.h"
#include "ProgressMessages.h"

#include <QLabel>
#include <QProgressBar>

namespace tidewire {

const char* stepPhaseKey(int phase)
{
    // Any phase outside 1 to 3, including 0 and negative values, reads as writing.
    switch (phase) {
    case 1: return "Updating";
    case 2: return "Scaning";
    case 3: return "ReadingRaw";
    default: return "WritingData";
    }
}

CStepDlg::CStepDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      platform::MessageTarget(this),
      m_bar(new QProgressBar(this)),
      m_text(new QLabel(this)),
      m_language(std::make_shared<const LanguageMap>())
{
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(dialogUnitsX(202), dialogUnitsY(38));
    m_bar->setObjectName(QString::number(IDC_STEP_PROGRESS));
    m_bar->setGeometry(0, dialogUnitsY(2), dialogUnitsX(198), dialogUnitsY(11));
    m_bar->setTextVisible(false);
    m_text->setObjectName(QString::number(IDC_STEP_TEXT));
    m_text->setGeometry(dialogUnitsX(5), dialogUnitsY(23), dialogUnitsX(195), dialogUnitsY(8));
}

void CStepDlg::SetLanguage(LanguageSnapshot table)
{
    m_language = std::move(table);
    setWindowTitle(languageText(*m_language, "WritingData"));
}

intptr_t CStepDlg::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_STEP_RANGE: OnStepRange(static_cast<int>(lParam)); break;
    case WM_STEP_POS: OnStepPos(static_cast<int>(lParam)); break;
    case WM_STEP_PHASE: OnStepPhase(static_cast<int>(lParam)); break;
    case WM_STEP_SHOW: setVisible(wParam != 0); break;
    case WM_STEP_LANGUAGE: SetLanguage(*reinterpret_cast<const LanguageSnapshot*>(lParam)); break;
    default: return 0;
    }
    return 1;
}

void CStepDlg::OnStepRange(int maximum)
{
    m_maximum = maximum;
    m_bar->setRange(0, maximum);
    m_bar->setValue(1);
    centreOnScreen(*this);
}

void CStepDlg::OnStepPos(int position)
{
    m_position = position;
    m_bar->setValue(position);
}

void CStepDlg::OnStepPhase(int phase)
{
    const QString text = languageText(*m_language, stepPhaseKey(phase));
    // The counter shows the counts as they stand at this phase message: with position 5 and
    // maximum 40 the label reads the phase text followed by 5/40, and later position messages
    // alone leave it unchanged.
    m_text->setText(text + QStringLiteral("%1/%2").arg(m_position).arg(m_maximum));
    setWindowTitle(text);
}

}  // namespace tidewire
