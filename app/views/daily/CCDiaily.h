#pragma once
// The daily statistics view: a left control panel (date window, period, page entries, compliant-days switch,
// patient and device summary), the day list of the open data source with one row per day, and to its right
// the day list's value columns, three charts or the statistics page, depending on the page. Its page and the
// date windows live in program globals and survive a switch of views.
#include "app/charts/scrollbar/ScrollBar.h"
#include "app/shell/View.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/views/daily/CDailyChart.h"
#include "app/views/daily/DailyFrameLink.h"
#include "app/views/daily/DailyMenu.h"
#include "platform/draw/GdiTypes.h"
#include "platform/draw/TextFit.h"
#include "app/data/model/DateTime.h"

#include <QBasicTimer>
#include <QDate>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class CIDataIO;
class Hearthkit;
class QComboBox;
class QDateEdit;

namespace platform {
class DrawContext;
}

// Commands of the view's context menu.
enum DailyCommand : unsigned {
    ID_DAILY_SELECT_ALL_PLAIN = 30000,
    ID_DAILY_CLEAR_ALL = 30001,
    ID_DAILY_BAR_PAGE_1 = 30002,
    ID_DAILY_LIST = 30003,
    ID_DAILY_BAR_PAGE_2 = 30004,
    ID_DAILY_BAR_PAGE_3 = 30005,
    ID_DAILY_BAR_PAGE_4 = 30006,
    ID_DAILY_BAR_PAGE_5 = 30007,
    ID_DAILY_PRESSURE_TREND = 30008,
    ID_DAILY_USAGE_TREND = 30009,
    ID_DAILY_LEAK_TREND = 30010,
    ID_DAILY_INDEX_TREND = 30011,
    ID_DAILY_DELETE = 30012,
    ID_DAILY_RESTORE = 30013,
    ID_DAILY_BAR_CHARTS = 30016,
    ID_DAILY_STATISTICS = 30017,
    ID_DAILY_RESTORE_ALL = 30018,
    ID_DAILY_SELECT_ALL = 30019,
};

class CCDiaily : public CView
{
public:
    CCDiaily(QWidget* frame, DailyFrameLink link);
    ~CCDiaily() override;

    void OnInitialUpdate() override;
    void OnLanguageChanged() override { FillPeriodCombo(); }
    bool OnCommand(unsigned commandId) override;
    bool PrintsReport() const override { return true; }
    // The tip and the scroll bars' repeats stop: the open data are no longer this view's.
    void OnReplaced() override;

    // Fills the period list in the current language and keeps its selection.
    void FillPeriodCombo();

    // The context menu the view would show for a right click on `day`, as items (tests read it too).
    DailyMenu ContextMenuFor(int day);
    // Where the view stands (tests).
    int PanelX() const { return m_panelX; }
    int VisibleRows() const { return m_visibleRows; }
    int ChartOffset() const { return m_chartOffset; }
    const CDailyChart& Charts() const { return m_charts; }
    QComboBox* PeriodCombo() const { return m_periodCombo; }
    QDateEdit* StartPicker() const { return m_startPicker; }
    QDateEdit* EndPicker() const { return m_endPicker; }
    ScrollBar& ListBar() { return m_listBar; }
    ScrollBar& PageBar() { return m_pageBar; }

    // Paints the whole view into `dc` at the widget's size (the paint event draws through an image).
    void Paint(platform::DrawContext& dc);
    // What the daily report's print job takes from the view: its paper day list, charts and range.
    DailyPrintParts PrintParts();

    // The size the view's fixed places need; a frame gives it at least this much, scrolling where it must.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;  // the tip of a text cut short
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls and date window.
    void CreateControls();
    void SendMenuState(const char* name, int enable);
    void OnPeriodChange(int entry);
    void OnDateChange();
    // Opens the file again over the window in the pickers; on failure puts back `previous` and the
    // compliant flag as they were and opens the previous window again. True when the new window opened.
    struct WindowState
    {
        quillon::DateTime selectFrom, selectTo, showFrom, showTo;
        int periodIndex;
        bool compliantOnly;
    };
    WindowState CurrentWindow() const;
    bool ReopenWindow(const WindowState& previous);
    // Puts the window, the pickers, the period entry and the compliant flag back and opens that window again.
    void PutBackWindow(const WindowState& previous);
    void SetPickers(const QDate& from, const QDate& to);
    void ReadPickers();
    void LimitPickers();
    QString FilePath() const;

    // Input.
    int RowAt(int y) const { return (y - 124) / 24; }
    bool InListArea(QPoint point) const;
    int ClampedDay(int day) const;
    void OnListPress(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnPanelPress(QPoint point);
    void ToggleCompliantDays();
    void ShowPage(int page, int group);
    void OnEntry(int entry);
    void OnScroll(uint32_t message, int code, int position, ScrollBar* bar);
    void OnWheelOverCharts(bool forward);
    void SelectAll(bool select);
    void ShowPatientInfo();
    void SwitchView(int viewId);
    void RunContextMenu(QPoint point);
    void DeleteSelectedDays();
    void RestoreMenuDay();
    void RestoreAllDays();
    void RefreshAreas();

    // Painting.
    void DrawLeftPanel(platform::DrawContext& dc, int W, int H);
    void PanelText(platform::DrawContext& dc, int x, int y, const QString& text);
    static platform::Font PageEntryFont(platform::DrawContext& dc, const QString& text);
    // Where the frame behind the page entry under the pointer may stand, its lines included: what a change of
    // that entry paints again.
    static QRect PageEntryFrameArea();
    // The page entry under the pointer (0: none); a change paints its frame's area again.
    void SetHoverEntry(int entry);
    void PointerGone();
    void PageEntryText(platform::DrawContext& dc, int y, const QString& text);
    void CutText(platform::DrawContext& dc, int x, int y, int right, const QString& text);
    // Places the period box so that its widest entry shows whole beside its label, which is `labelWidth` wide
    // in the view's face: the box reaches left towards the label, then takes a smaller face (down to 8 points),
    // then reaches further left. Returns where the label's room ends.
    int PlacePeriodBox(int labelWidth);
    void FittedText(platform::DrawContext& dc, int x, int y, int right, bool twoLines, const QString& text);
    static platform::TextFit FitWithin(platform::DrawContext& dc, const QString& text, int room, bool twoLines,
                                       int smallest);
    bool FittedTextDrawn(platform::DrawContext& dc, int x, int y, int right, bool twoLines, int smallest,
                         const QString& text);
    void DrawPressureLegend(platform::DrawContext& dc, int x0, int y0);
    void DrawColumnHeader(platform::DrawContext& dc, int x0, int y1, int w);
    void DrawHourGrid(platform::DrawContext& dc, int x0, int top, int G, int n, int labelOrigin);
    void DrawDayRows(platform::DrawContext& dc);
    void PlaceListBar();
    void PlaceChartBar();
    void DrawChartPages(platform::DrawContext& dc);
    void DrawStatisticsPage(platform::DrawContext& dc);
    void DrawPictures(platform::DrawContext& dc, int W);

    // Printing: the paper day list and the charts of a chart page, handed to the daily report's print job.
    void PrintReport(unsigned commandId);
    void DrawPaperDayList(platform::DrawContext& dc, int firstDay, int rows);
    void DrawPaperCharts(platform::DrawContext& dc, int kind, std::span<const platform::RECT> rects);

    DailyFrameLink m_link;
    Hearthkit* m_sys = nullptr;  // the broker's system services, not owned; null without a broker
    CDailyChart m_charts;
    QComboBox* m_periodCombo = nullptr;
    QDateEdit* m_startPicker = nullptr;
    QDateEdit* m_endPicker = nullptr;
    QWidget* m_listPlaceholder = nullptr;
    QWidget* m_pagePlaceholder = nullptr;
    ScrollBar m_listBar;
    ScrollBar m_pageBar;
    QBasicTimer m_tipTimer;

    bool m_fourEntryPanel = false;
    int m_visibleRows = 0;
    int m_clientHeight = 0;
    int m_clientWidth = 0;
    int m_shiftAnchor = 0;
    int m_dragAnchor = -1;
    int m_dragEnd = -1;
    int m_firstVisible = 0;
    int m_subPage = 0;
    int m_menuDay = 0;
    int m_chartOffset = 0;
    int m_hoverEntry = 0;
    std::vector<platform::CutText> m_cutTexts;  // texts cut short in the last paint, shown whole in a tip
    const int m_listLeft = 220;
    const int m_listTop = 20;
    int m_panelX = 0;
    const int m_headerY = 80;
    int m_maxFirstVisible = 0;
    bool m_chartBarShown = false;
    bool m_selectAllState = false;
    int m_wheelRest = 0;  // wheel turn not yet a whole step
};
