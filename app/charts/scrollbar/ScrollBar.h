// The report views' own scroll bar: a widget of its own look that replaces a placeholder widget of a form,
// keeps its own range and position, repeats arrow steps while an arrow is held, shows a hand over the thumb,
// and tells its owner of every step and drag (WM_HSCROLL or WM_VSCROLL with the step's code); the owner
// reads the position with GetPos.
#pragma once

#include "app/charts/scrollbar/ScrollBarHost.h"
#include "app/charts/scrollbar/ScrollBarModel.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

class ScrollBar : public QWidget, private ScrollBarHost {
public:
    // message: WM_HSCROLL or WM_VSCROLL; code: SB_LINEUP/LEFT, SB_LINEDOWN/RIGHT or SB_THUMBTRACK; position:
    // the whole position with SB_THUMBTRACK, 0 otherwise.
    using Handler = std::function<void(uint32_t message, int code, int position, ScrollBar* bar)>;

    ScrollBar();

    // Takes the placeholder's rectangle in the parent, hides the placeholder and shows the bar there. Bit 0 of
    // style makes the bar vertical; WS_VISIBLE (0x10000000) shows it. horizontalArrows chooses 25 x 12 arrow
    // buttons, otherwise 12 x 25.
    bool Create(uint32_t style, QWidget* parent, QWidget* placeholder, int id, bool horizontalArrows);
    int GetDlgCtrlID() const { return m_id; }
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    void SetRange(int min, int max, bool redraw);
    int SetPos(int pos, bool redraw);
    int GetPos() const { return m_model.GetPos(); }
    void SetBackColor(uint32_t color) { m_model.SetBackColor(color); }
    void SetGreyMarks(int on) { m_model.SetGreyMarks(on); }
    // The owner moves the bar with the same values; the bar's length comes from here.
    void SetPlacement(int x, int y, int width, int height);

    const ScrollBarModel& Model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void StartTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    void Notify(int code, int position) override;
    void Repaint() override { update(); }
    platform::POINT PointerPosition() const override;
    void ShowArrowCursor() override { setCursor(Qt::ArrowCursor); }
    void UpdateCursor();

    ScrollBarModel m_model{*this};
    Handler m_handler;
    int m_id = 0;
    std::map<int, int> m_timers;  // the bar's timer number to Qt's
};
