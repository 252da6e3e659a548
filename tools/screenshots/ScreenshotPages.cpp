#include "tools/screenshots/ScreenshotPages.h"

#include "CIDataIO.h"
#include "app/detailview/CDetail.h"
#include "app/globals/Globals.h"
#include "app/views/daily/CCDiaily.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <functional>

namespace {

constexpr int kClickedRow = 3;

// The middle of a row of the day list (rows of 24 pixels from y 124).
QPoint RowPoint(int row)
{
    return QPoint(400, 124 + 24 * row + 12);
}

void SendMouse(QWidget& view, QEvent::Type type, int row, Qt::MouseButtons buttons)
{
    const QPoint point = RowPoint(row);
    QMouseEvent event(type, point, view.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// A click on a row of the day list.
void ClickDayListRow(QWidget& view, int row)
{
    SendMouse(view, QEvent::MouseButtonPress, row, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, row, Qt::NoButton);
}

// The widget as the screen shows it; painted twice, as the views place their scroll bars while they paint.
bool Save(QWidget& widget, const QString& path)
{
    widget.grab();
    if (widget.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "quillon-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

struct Selection {
    const char* name;
    std::function<void(CCDiaily&)> select;
};

const Selection kSelections[] = {
    {"one-day", [](CCDiaily& view) { ClickDayListRow(view, kClickedRow); }},
    {"every-day", [](CCDiaily& view) { view.OnCommand(ID_DAILY_SELECT_ALL); }},
};

const struct {
    const char* name;
    unsigned command;
} kPages[] = {{"day-list", ID_DAILY_LIST},
              {"bar-charts", ID_DAILY_BAR_CHARTS},
              {"statistics-charts", ID_DAILY_PRESSURE_TREND},
              {"statistics", ID_DAILY_STATISTICS}};

}  // namespace

std::unique_ptr<CDetail> OpenDetailByDoubleClick(CCDiaily& view, int row)
{
    // A double-click is a click, its release, the second press and its release.
    ClickDayListRow(view, row);
    SendMouse(view, QEvent::MouseButtonDblClick, row, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, row, Qt::NoButton);
    auto detail = std::make_unique<CDetail>(nullptr);
    detail->resize(kScreenshotWidth, kScreenshotHeight);
    detail->OnInitialUpdate();
    return detail;
}

int LastDetailRow(CCDiaily& view, CIDataIO& source)
{
    int row = view.VisibleRows() - 1;
    while (row >= 0 && !(source.SelectDayAtRow(row) && source.HasDetailData()))
        --row;
    return row;
}

bool WriteFilePages(CIDataIO& source, const QString& path, const QString& prefix)
{
    CIDataIO* previous = gpData;
    gpData = &source;
    const std::shared_ptr<void> restore(nullptr, [previous](void*) { gpData = previous; });
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    if (!source.Open(path)) {
        std::fprintf(stderr, "quillon-screenshots: cannot open %s\n", qPrintable(path));
        return false;
    }
    source.SelectAllDays(true);
    bool written = true;
    CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
    view.resize(kScreenshotWidth, kScreenshotHeight);
    view.OnInitialUpdate();
    for (const Selection& selection : kSelections) {
        view.OnCommand(ID_DAILY_LIST);
        view.grab();  // the list as the user sees it before clicking
        selection.select(view);
        for (const auto& page : kPages) {
            view.OnCommand(page.command);
            written &= Save(view, prefix + QStringLiteral("-%1-%2.png").arg(selection.name, page.name));
        }
    }
    // The detail view of the last night of the list with detail records, opened from the day list.
    view.OnCommand(ID_DAILY_LIST);
    view.grab();
    const int row = LastDetailRow(view, source);
    if (row < 0)
        return written;
    const std::unique_ptr<CDetail> detail = OpenDetailByDoubleClick(view, row);
    written &= Save(*detail, prefix + QStringLiteral("-detail.png"));
    gDayHasDetail = 0;
    return written;
}
