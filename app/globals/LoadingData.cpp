/*
 * Implements the loading window, a fixed 360 by 130 dialog with a progress bar near its foot.
 * Loading messages reach OnMessage, which routes them to OnSetRange and OnSetPos; these store the
 * value, move the bar and repaint it at once. Each paint draws the program's check.bmp as the
 * background.
 */
#include "app/globals/LoadingData.h"

#include "app/globals/ProgramFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {
constexpr int kWidth = 360;
constexpr int kHeight = 130;
}

CLoadingData::CLoadingData() : QDialog(nullptr), platform::MessageTarget(this), m_progress(new QProgressBar(this))
{
    // Numeric ids as object names let the dialog and its bar be found by their control ids.
    setObjectName(QString::number(IDD_LOADING));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFixedSize(kWidth, kHeight);
    setModal(false);
    m_progress->setObjectName(QString::number(IDC_LOADING_PROGRESS));
    m_progress->setGeometry(20, kHeight - 34, kWidth - 40, 18);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
}

intptr_t CLoadingData::OnMessage(uint32_t message, uintptr_t, intptr_t lParam)
{
    if (message == WM_LOADING_RANGE) {
        OnSetRange(static_cast<int>(lParam));
        return 1;
    }
    if (message == WM_LOADING_POS) {
        OnSetPos(static_cast<int>(lParam));
        return 1;
    }
    // Any other message is left unhandled and returns 0.
    return 0;
}

void CLoadingData::OnSetRange(int range)
{
    m_range = range;
    m_progress->setRange(0, range);
    // Each new range restarts the bar at 1 and recentres the window on the primary screen.
    m_progress->setValue(1);
    CentreOnScreen();
    m_progress->repaint();  // the loader keeps the event loop busy until it is done
}

void CLoadingData::OnSetPos(int position)
{
    m_position = position;
    m_progress->setValue(position);
    m_progress->repaint();
}

void CLoadingData::CentreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

void CLoadingData::paintEvent(QPaintEvent*)
{
    // The image is read from disk on every paint; when it cannot be read, nothing is drawn.
    const QImage background(ProgramImagePath(QStringLiteral("check.bmp")));
    if (background.isNull())
        return;
    QPainter painter(this);
    // Only the image's upper part is drawn; its bottom 50 pixel rows are left out.
    painter.drawImage(QPoint(0, 0), background, QRect(0, 0, background.width(), background.height() - 50));
}
