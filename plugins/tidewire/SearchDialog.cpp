/*
 * Drives the port-search status window. OnMessage turns a status message into ShowStatus, which
 * stores the text and its colour and schedules a repaint. paintEvent then passes both to
 * DrawSearchStatus through a drawing context over a QPainter. DrawSearchStatus takes only a
 * DrawContext and its arguments, so it can draw onto any context.
 */
#include "SearchDialog.h"

#include "DialogUnits.h"
#include "ProgressMessages.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QPainterContext.h"
#include "platform/folders/Folders.h"

#include <QDir>
#include <QPainter>

namespace tidewire {

namespace {

constexpr int kPictureRowsHidden = 50;

}  // namespace

void DrawSearchStatus(platform::DrawContext& dc, const QImage& picture, const QString& text, bool ok)
{
    if (!picture.isNull() && picture.height() > kPictureRowsHidden) {
        // A 120-row picture draws its top 70 rows; a picture of 50 rows or fewer is skipped
        // entirely.
        const QImage upper = picture.copy(0, 0, picture.width(), picture.height() - kPictureRowsHidden);
        dc.DrawIconEx(0, 0, upper, upper.width(), upper.height());
    }
    platform::Font font;
    font.height = 15;
    font.weight = 14;
    font.faceName = QStringLiteral("Arial");
    const platform::Font previous = dc.SelectObject(font);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(ok ? platform::RGB(0, 128, 0) : platform::RGB(255, 0, 0));
    dc.TextOut(10, 20, text);
    // Selecting the previous font back leaves the context as the caller gave it.
    dc.SelectObject(previous);
}

CAutoCheckDlg::CAutoCheckDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      platform::MessageTarget(this),
      m_picture(QDir(platform::programFolder()).filePath(QStringLiteral("Image/check.bmp")))
{
    setObjectName(QString::number(IDD_AUTO_CHECK));
    setFixedSize(dialogUnitsX(372), dialogUnitsY(32));
}

intptr_t CAutoCheckDlg::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_SEARCH_STATUS: ShowStatus(*reinterpret_cast<const QString*>(lParam), wParam != 0); return 1;
    case WM_SEARCH_HIDE: hide(); return 1;
    default: return 0;
    }
}

void CAutoCheckDlg::ShowStatus(const QString& text, bool ok)
{
    m_text = text;
    m_ok = ok;
    setAccessibleDescription(text);  // the status line is painted: tell it to assistive tools too
    // Centring only while hidden keeps an already shown window in place as further statuses
    // arrive.
    if (!isVisible()) {
        centreOver(*this, m_programWindow);
        show();
    }
    update();
}

void CAutoCheckDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    platform::QPainterContext dc(painter, false);
    DrawSearchStatus(dc, m_picture, m_text, m_ok);
}

}  // namespace tidewire
