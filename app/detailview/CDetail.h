#pragma once
// The detail (waveform) view: one therapy day of the open data as channel strips over a time window, with
// zoom, time and channel scrolling, a time cursor with step buttons, mouse readouts and printing.
#include "app/detailview/DetailScreen.h"
#include "app/shell/View.h"
#include "OperateXML.h"

#include <QPointer>
#include <QTimer>

namespace platform {
class PrinterCatalog;
}
class ScrollBar;

inline constexpr int IDC_DETAIL_TIME_PLACEHOLDER = 1019;
inline constexpr int IDC_DETAIL_CHANNEL_PLACEHOLDER = 1025;
inline constexpr int IDC_DETAIL_TIME_BAR = 7100;
inline constexpr int IDC_DETAIL_CHANNEL_BAR = 7101;

class CDetail : public CView
{
public:
    // `printers` is where printing picks a PDF default printer; null leaves the default alone.
    explicit CDetail(QWidget* frame, COperateXML store = COperateXML(), platform::PrinterCatalog* printers = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(unsigned commandId) override;
    bool PrintsReport() const override { return true; }
    // The zoom icon's timer and the scroll bars' repeats stop: the open data are no longer this view's.
    void OnReplaced() override;

    const DetailScreenState& State() const { return m_state; }
    ScrollBar* TimeBar() const { return m_timeBar; }
    ScrollBar* ChannelBar() const { return m_channelBar; }

protected:
    bool event(QEvent* event) override;  // the tip of a value cut short
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect LaterButton() const;
    QRect EarlierButton() const;
    QRect BackIcon() const;
    void InvalidateReadouts();
    // The readout of the values under the mouse at `point`; read again after the window moves under a still mouse.
    void ReadCursor(const QPoint& point);
    void UpdateHandCursor(const QPoint& point);
    void ApplyTimeWindow();
    void PlaceTimeBar();
    void PlaceChannelBar();
    void OnTimeScroll(int position);
    void OnChannelScroll(int position);
    void OnZoomTimer();
    void ForgetStateOfOtherData();

    COperateXML m_store;
    platform::PrinterCatalog* m_printers;
    DetailScreenState m_state;
    QWidget* m_timePlaceholder;
    QWidget* m_channelPlaceholder;
    ScrollBar* m_timeBar = nullptr;
    ScrollBar* m_channelBar = nullptr;
    QTimer m_zoomTimer;
    int m_wheelRemainder = 0;
    const void* m_shownSource = nullptr;
};
