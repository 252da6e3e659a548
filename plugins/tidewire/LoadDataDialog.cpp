/*
 * Shows read-back progress in a frameless, always-on-top window that holds only the check picture.
 * OnMessage routes the range and position messages to a progress bar that keeps the counts but
 * stays hidden, and routes the show message to the window itself. Maximum and Position return the
 * last values received.
 */
#include "LoadDataDialog.h"

#include "DialogUnits.h"
#include "ProgressMessages.h"
#include "StepDialog.h"

#include "platform/folders/Folders.h"

#include <QDir>
#include <QPainter>
#include <QProgressBar>

namespace tidewire {

CLoadData::CLoadData()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      platform::MessageTarget(this),
      m_bar(new QProgressBar(this)),
      m_picture(QDir(platform::programFolder()).filePath(QStringLiteral("Image/check.bmp")))
{
    setFixedSize(dialogUnitsX(282), dialogUnitsY(32));
    m_bar->setObjectName(QString::number(IDC_STEP_PROGRESS));
    m_bar->setGeometry(dialogUnitsX(9), dialogUnitsY(6), dialogUnitsX(261), dialogUnitsY(6));
    m_bar->hide();
}

intptr_t CLoadData::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_LOAD_RANGE: OnLoadRange(static_cast<int>(lParam)); return 1;
    case WM_LOAD_POS: OnLoadPos(static_cast<int>(lParam)); return 1;
    case WM_LOAD_SHOW:
        if (wParam == 0) {
            hide();
            return 1;
        }
        show();
        centreOnScreen(*this);
        return 1;
    default: return 0;
    }
}

void CLoadData::OnLoadRange(int maximum)
{
    m_maximum = maximum;
    m_bar->setRange(0, maximum);
    // A new range starts the bar at 1, not 0: a range of 200 reads 1 of 200 until the first
    // position arrives.
    m_bar->setValue(1);
    centreOnScreen(*this);
}

void CLoadData::OnLoadPos(int position)
{
    m_position = position;
    m_bar->setValue(position);
}

void CLoadData::paintEvent(QPaintEvent*)
{
    // A picture of 50 rows or fewer leaves the window unpainted; one of 80 rows draws its top 30
    // rows.
    if (m_picture.isNull() || m_picture.height() <= 50)
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture, QRect(0, 0, m_picture.width(), m_picture.height() - 50));
}

}  // namespace tidewire
