// The daily view as a widget on the offscreen platform: its date window, selection by mouse, pages and
// context menu, driven by synthetic events over a scripted source.
#include "app/views/daily/CCDiaily.h"

#include "FrameRequest.h"
#include "app/reports/dialogs/CDialogShowInfo.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/charts/ScrollBarClick.h"
#include "tests/app/views/daily/ScriptedDailySource.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>

namespace {

// Stands in for the frame the view posts to: it keeps each frame request as "name=enable" text and
// the wParam of each view switch, in arrival order, so tests compare them as whole lists; every
// message returns 0.
class FakeDailyFrame : public QObject, public platform::MessageTarget
{
public:
    FakeDailyFrame() : platform::MessageTarget(this) {}
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == WM_FRAME_REQUEST) {
            // The request arrives as a pointer in lParam; only its name and enable flag are turned
            // into text here, and the pointer is not kept past this call.
            const auto* request = reinterpret_cast<const _FrameRequest*>(lParam);
            requests.push_back(QString::fromStdString(request->name) + QLatin1Char('=') +
                               QString::number(request->enable));
        } else if (message == WM_SWITCH_VIEW) {
            // wParam carries the view to switch to; the double-click test expects VIEW_DETAIL and
            // VIEW_HOME here.
            switches.push_back(int(wParam));
        }
        return 0;
    }
    QStringList requests;
    std::vector<int> switches;
};

// An x inside the day list's rows, used for every click, drag and wheel aimed at the list.
constexpr int kListX = 400;

int RowY(int row)
{
    // The middle of a list row: rows are 24 pixels tall from y 124, so row 0 is at y 136 and row 1
    // at y 160.
    return 124 + 24 * row + 12;
}

class DailyView : public ::testing::Test
{
protected:
    // Members are built in declaration order, so m_source exists before m_scope installs it, and
    // they are torn down in reverse: the view goes first, then m_scope puts the previous source
    // back before m_source is destroyed.
    DailyView() : m_scope(&m_source)
    {
        m_source.MakeDays(QDate(2023, 1, 1), 400);
        // The select window spans every date, so the first Open records a window covering all 400
        // made days.
        gSelectFrom = quillon::DateTime(1970, 1, 1);
        gSelectTo = quillon::DateTime(2127, 12, 31);
        m_source.Open(QString());
        // Drops the fixture's own open, so openWindows[0] in a test is the first open that test
        // causes.
        m_source.openWindows.clear();
        // The link's callback gives the path the view passes to Open; DateWindow checks it arrives
        // there.
        m_view = std::make_unique<CCDiaily>(nullptr, DailyFrameLink{&m_frame, [] { return QStringLiteral("/cards/a.usr"); }, nullptr});
        // Every point and rectangle in these tests assumes this 1024x768 size.
        m_view->resize(1024, 768);
        m_view->OnInitialUpdate();
        // Paints once so the view has drawn at the test size before any event reaches it.
        Paint();
    }

    void Paint()
    {
        // The recorded calls are thrown away; only what painting changes in the view and source
        // counts here.
        platform::RecordingContext dc(1024, 768);
        m_view->Paint(dc);
    }

    void Click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Press and release at one point, which the view treats as a click; a drag needs Press and
        // Release at different points.
        Press(point, modifiers);
        Release(point, modifiers);
    }
    void Press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press(QEvent::MouseButtonPress, point, m_view->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(m_view.get(), &press);
    }
    void Release(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The released button is left, but no button is held any more, hence NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, point, m_view->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(m_view.get(), &release);
    }
    void Wheel(QPoint point, int delta)
    {
        // Only the vertical angle delta is set: 120 is one wheel notch, and a negative delta moves
        // the list down by one day in WheelAndBarMoveTheList.
        QWheelEvent wheel(point, m_view->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.get(), &wheel);
    }
    // Reads the selection from the source, not the view, so it shows what the view told the
    // source.
    std::set<int> Selected()
    {
        std::set<int> days;
        for (int d = 0; d < m_source.GetDayCount(); ++d)
            if (m_source.IsDaySelected(d))
                days.insert(d);
        return days;
    }
    // Emits the combo's activated signal as a user's pick would, so the view's handler runs; the
    // combo's current index is not set here.
    void ChoosePeriod(int entry) { Q_EMIT m_view->PeriodCombo()->activated(entry); }

    ScriptedDailySource m_source;
    ScopedDailySource m_scope;
    FakeDailyFrame m_frame;
    std::unique_ptr<CCDiaily> m_view;
};

TEST_F(DailyView, DateWindow)
{
    // The last of the 400 days from 1 Jan 2023: day 399 is 365 days into 2023 plus 34 more, 4 Feb
    // 2024.
    const QDate last(2024, 2, 4);
    ASSERT_EQ(m_view->EndPicker()->date(), last);
    // The language table holds each key as its own text, so entry 2 reads as its number, two
    // spaces and the key.
    EXPECT_EQ(m_view->PeriodCombo()->count(), 7);
    EXPECT_EQ(m_view->PeriodCombo()->itemText(2), QStringLiteral("7  LastDateDays"));

    // 30 days, then 7: both windows end where the 30-day window ended.
    ChoosePeriod(3);
    ChoosePeriod(2);
    ASSERT_EQ(m_source.openWindows.size(), 2u);
    // A 30-day window counts both ends: 6 Jan to 4 Feb 2024 is last minus 29 days.
    EXPECT_EQ(m_source.openWindows[0], std::make_pair(last.addDays(-29), last));
    EXPECT_EQ(m_source.openWindows[1], std::make_pair(last.addDays(-6), last));
    // The source's Open resets the shown window to the first day and the period entry to 0, so
    // these values show the view setting them after a successful open.
    EXPECT_EQ(gShowFrom.toQDate(), last.addDays(-6));
    EXPECT_EQ(gPeriodIndex, 2);
    EXPECT_EQ(m_view->StartPicker()->date(), last.addDays(-6));
    EXPECT_EQ(m_source.openPaths.back(), QStringLiteral("/cards/a.usr"));

    // Entry 0 goes back to the whole data.
    ChoosePeriod(0);
    // Entry 0 opens from the first made day, 1 Jan 2023, to the last.
    EXPECT_EQ(m_source.openWindows.back(), std::make_pair(QDate(2023, 1, 1), last));

    // A picker change opens once, chooses period entry 0 and leaves the list's text alone.
    ChoosePeriod(2);
    const QString shown = m_view->PeriodCombo()->currentText();
    const size_t opens = m_source.openWindows.size();
    // Setting the date fires the picker's change signal as a user edit would.
    m_view->StartPicker()->setDate(QDate(2024, 1, 20));
    ASSERT_EQ(m_source.openWindows.size(), opens + 1);
    EXPECT_EQ(m_source.openWindows.back(), std::make_pair(QDate(2024, 1, 20), last));
    EXPECT_EQ(gPeriodIndex, 0);
    EXPECT_EQ(m_view->PeriodCombo()->currentText(), shown);
    m_view->EndPicker()->setDate(QDate(2024, 2, 1));
    EXPECT_EQ(m_source.openWindows.size(), opens + 2) << "the next change counts as well";
}

TEST_F(DailyView, WindowAcrossDaylightSavingHasItsDays)
{
    // 40 days from 1 Mar 2026 end on 9 Apr 2026; the view needs OnInitialUpdate again to take the
    // new data range.
    m_source.MakeDays(QDate(2026, 3, 1), 40);  // the clocks change on 29 March
    m_source.Open(QString());
    m_view->OnInitialUpdate();
    ChoosePeriod(3);
    const auto [from, to] = m_source.openWindows.back();
    // The 30-day window is 11 Mar to 9 Apr: 21 March days and 9 April days, 30 in all despite the
    // shorter day in between.
    EXPECT_EQ(from.daysTo(to) + 1, 30);
    EXPECT_EQ(to, QDate(2026, 4, 9));
}

TEST_F(DailyView, FailedOpenPutsEverythingBack)
{
    ChoosePeriod(3);
    // Every global the period handling touches, taken while the 30-day window is open.
    const auto before = std::make_tuple(gSelectFrom, gSelectTo, gShowFrom, gShowTo, gPeriodIndex);
    const QDate startShown = m_view->StartPicker()->date();

    // The next Open records its window and fails; the opens after it succeed again.
    m_source.failOpens = 1;
    ChoosePeriod(2);
    EXPECT_EQ(std::make_tuple(gSelectFrom, gSelectTo, gShowFrom, gShowTo, gPeriodIndex), before);
    EXPECT_EQ(m_view->StartPicker()->date(), startShown);
    EXPECT_EQ(m_view->PeriodCombo()->currentIndex(), 3);
    // After the failure the view opens the 30-day window again, so the last recorded window equals
    // the first.
    EXPECT_EQ(m_source.openWindows.back(), m_source.openWindows[0]) << "the previous window is open again";

    m_source.failOpens = 1;
    m_view->EndPicker()->setDate(QDate(2024, 1, 31));
    EXPECT_EQ(std::make_tuple(gSelectFrom, gSelectTo, gShowFrom, gShowTo, gPeriodIndex), before);
    EXPECT_EQ(m_view->EndPicker()->date(), QDate(2024, 2, 4));

    m_source.failOpens = 1;
    Click({100, 147});  // the compliant-days switch
    // The switch reads its state back from the source, which the failed open left off.
    EXPECT_FALSE(m_source.compliantOnly);
    EXPECT_EQ(std::make_tuple(gSelectFrom, gSelectTo, gShowFrom, gShowTo, gPeriodIndex), before);
    Click({100, 147});
    EXPECT_TRUE(m_source.compliantOnly);
    // The successful Open reset the period entry and shown window to the whole data, and the view
    // keeps what the source set.
    EXPECT_EQ(gPeriodIndex, 0) << "the open sets the period entry from the file";
    EXPECT_EQ(gShowFrom.toQDate(), QDate(2023, 1, 1)) << "and the shown window";
    EXPECT_EQ(m_view->StartPicker()->date(), startShown) << "the pickers keep their dates";
}

TEST_F(DailyView, SelectionByMouse)
{
    // Day 3 is deleted, so the source never selects it from a row click.
    m_source.days[3].deleted = true;
    struct Step
    {
        const char* name;
        std::function<void()> act;
        std::set<int> selected;
    };
    // Steps run in order on one view, each expecting the whole selection after it acts; for
    // example, after the plain click on row 1, Shift on row 5 takes rows 1 to 5 without deleted
    // row 3, giving {1, 2, 4, 5}, and the last step cuts the list to 10 days so row 20 holds no
    // day and the selection stays {8}.
    const Step steps[] = {
        {"plain click", [&] { Click({kListX, RowY(1)}); }, {1}},
        {"ctrl click selects", [&] { Click({kListX, RowY(4)}, Qt::ControlModifier); }, {1, 4}},
        {"ctrl click unselects and stays", [&] { Click({kListX, RowY(4)}, Qt::ControlModifier); }, {1}},
        {"ctrl click on a deleted day", [&] { Click({kListX, RowY(3)}, Qt::ControlModifier); }, {1}},
        {"shift click from the last ctrl click", [&] { Click({kListX, RowY(5)}, Qt::ShiftModifier); }, {1, 4, 5}},
        {"plain click", [&] { Click({kListX, RowY(1)}); }, {1}},
        {"shift click skips deleted days", [&] { Click({kListX, RowY(5)}, Qt::ShiftModifier); }, {1, 2, 4, 5}},
        {"shift click on a deleted day", [&] { Click({kListX, RowY(3)}, Qt::ShiftModifier); }, {1, 2, 4, 5}},
        {"plain click on a deleted day clears", [&] { Click({kListX, RowY(3)}); }, {}},
        {"drag", [&] { Press({kListX, RowY(2)}); Release({kListX, RowY(6)}); }, {2, 4, 5, 6}},
        {"press outside, release inside", [&] { Press({50, 400}); Release({kListX, RowY(9)}); }, {2, 4, 5, 6}},
        {"plain click after a drag", [&] { Click({kListX, RowY(8)}); }, {8}},
        {"click below the last row", [&] { m_source.days.resize(10); Click({kListX, RowY(20)}); }, {8}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Selected(), step.selected) << step.name;
    }
}

// Ctrl+A and Ctrl+Z act from every control of the view, before the control itself: a date picker keeps its
// text unselected and its date.
TEST_F(DailyView, SelectionKeysActFromEveryControl)
{
    // Sends the press and release of a Ctrl chord straight to one widget, as if it had focus.
    const auto key = [](QWidget* target, Qt::Key code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::ControlModifier);
        QApplication::sendEvent(target, &release);
    };
    std::set<int> all;
    for (int d = 0; d < m_source.GetDayCount(); ++d)
        all.insert(d);
    QLineEdit* pickerText = m_view->StartPicker()->findChild<QLineEdit*>();
    ASSERT_NE(pickerText, nullptr);
    const QDate shown = m_view->StartPicker()->date();
    // The picker's inner line edit is included because it, not the picker, would get typed keys.
    QWidget* const controls[] = {pickerText, m_view->StartPicker(), m_view->EndPicker(), m_view->PeriodCombo(),
                                 m_view.get()};
    for (QWidget* control : controls) {
        key(control, Qt::Key_A);
        EXPECT_EQ(Selected(), all) << control->metaObject()->className();
        // The picker would select its own text on Ctrl+A if it acted on the key first.
        EXPECT_TRUE(pickerText->selectedText().isEmpty());
        key(control, Qt::Key_Z);
        EXPECT_TRUE(Selected().empty()) << control->metaObject()->className();
    }
    // Ctrl+Z would undo the picker's edit had the picker acted on it; its date is unchanged.
    EXPECT_EQ(m_view->StartPicker()->date(), shown);
    // Only a press is sent; with Alt held, Ctrl+A must not select.
    QKeyEvent altA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(m_view.get(), &altA);
    EXPECT_TRUE(Selected().empty()) << "not with Alt held";
}

// The statistics page names the pickers' range while Ctrl+A's selection stands; a Shift-click ends it, and the
// page names the selected days' range again.
TEST_F(DailyView, AShiftClickEndsTheSelectAllState)
{
    // The text the source gives for the selected days' range; seeing it in the paint shows which
    // range the page names.
    m_source.selectedRange = QStringLiteral("the selected days");
    // Page 11 of group 3 is the statistics page, as the statistics command case in
    // PagesByEntriesCommandsAndWheel expects.
    gDailyPage = 11;
    gDailyPageGroup = 3;
    const auto statisticsTexts = [this] {
        platform::RecordingContext dc(1024, 768);
        m_view->Paint(dc);
        // Joins every TextOut call with '|', so one contains check searches all text drawn.
        return dc.calls(QStringLiteral("TextOut")).join(u'|');
    };
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(m_view.get(), &selectAll);
    EXPECT_FALSE(statisticsTexts().contains(QStringLiteral("the selected days"))) << "the pickers' range";
    Click({kListX, RowY(2)}, Qt::ShiftModifier);
    EXPECT_TRUE(statisticsTexts().contains(QStringLiteral("the selected days"))) << "the source's range of the selected days";
    // Puts the page globals back for the next test; the scope's destructor zeroes them too.
    gDailyPage = 0;
    gDailyPageGroup = 0;
}

TEST_F(DailyView, PagesByEntriesCommandsAndWheel)
{
    // Each case sets the source's type code, acts, and expects the page, its group and the chart
    // offset afterwards.
    struct Case
    {
        const char* name;
        int typeCode;
        std::function<void()> act;
        int page, group, offset;
    };
    // A point over the charts, where the wheel turns pages rather than moving the list.
    const QPoint charts(900, 400);
    const Case cases[] = {
        {"entry 2, auto device", 0x80, [&] { Click({150, 210}); }, 1, 1, 150},
        {"entry 3", 0x80, [&] { Click({150, 240}); }, 7, 2, 150},
        {"wheel back in group 2", 0x80, [&] { Wheel(charts, -120); }, 8, 2, 150},
        {"wheel back again", 0x80, [&] { Wheel(charts, -120); }, 8, 2, 150},
        {"wheel forward", 0x80, [&] { Wheel(charts, 120); }, 7, 2, 150},
        {"entry 4", 0x80, [&] { Click({150, 270}); }, 11, 3, 150},
        {"entry 1", 0x80, [&] { Click({150, 180}); }, 0, 0, 0},
        {"entry 2, fixed device", 0x00, [&] { Click({150, 210}); }, 7, 1, 150},
        {"no entry 3 on two entries", 0x00, [&] { Click({150, 240}); }, 7, 1, 150},
        {"wheel forward in group 1 stays", 0x00, [&] { Wheel(charts, 120); }, 7, 1, 150},
        {"wheel back in group 1", 0x00, [&] { Wheel(charts, -120); }, 1, 1, 150},
        {"leak trend command", 0x80, [&] { m_view->OnCommand(30010); }, 9, 2, 150},
        {"statistics command", 0x80, [&] { m_view->OnCommand(30017); }, 11, 3, 150},
        {"bar charts command", 0x80, [&] { m_view->OnCommand(30016); }, 12, 1, 150},
        {"list command", 0x80, [&] { m_view->OnCommand(30003); }, 0, 0, 0},
    };
    // Cases run in order on one view, so each starts from the page the previous one left; painting
    // first lets the page entries follow the case's type code, which the case names give as four
    // entries for an automatic device and two for a fixed one.
    for (const Case& c : cases) {
        m_source.typeCode = c.typeCode;
        Paint();
        c.act();
        Paint();
        EXPECT_EQ(std::make_tuple(gDailyPage, gDailyPageGroup, m_view->ChartOffset()),
                  std::make_tuple(c.page, c.group, c.offset))
            << c.name;
    }
}

// The regions of the paint events a widget gets.
class PaintedRegions : public QObject
{
public:
    // The union of every paint region received since the test last cleared it.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returns false, so the paint still reaches the view.
        return false;
    }
};

// The pixels of the frame behind the page entry under the pointer, lines included, as the view draws it now;
// none where no entry is under it.
QRect EntryFrame(CCDiaily& view)
{
    // Captures the four numbers at the start of a recorded RoundRect call.
    static const QRegularExpression roundRect(QStringLiteral("^RoundRect\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)"));
    platform::RecordingContext dc(1024, 768);
    view.Paint(dc);
    for (const QString& call : dc.calls(QStringLiteral("RoundRect"))) {
        const auto match = roundRect.match(call);
        // Only rectangles whose left edge lies between 101 and 119 count, the column of the page
        // entries.
        if (match.hasMatch() && match.captured(1).toInt() > 100 && match.captured(1).toInt() < 120)
            return QRect(QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
                         QPoint(match.captured(3).toInt() - 1, match.captured(4).toInt() - 1));
    }
    return {};
}

// As the pointer moves down the four page entries and away, and after a click on one, each change of the entry
// under it paints the frame it shows and wipes the frame it leaves whole, the left line included: no line of a
// frame is missing, none stays behind.
TEST_F(DailyView, TheFrameUnderThePointerIsPaintedAndWipedWhole)
{
    m_source.typeCode = 0x80;  // an automatic device: four page entries
    // Shown, so updates produce real paint events the filter can see.
    m_view->show();
    // Lets the paints from showing happen before the filter starts counting.
    QApplication::processEvents();
    PaintedRegions regions;
    m_view->installEventFilter(&regions);
    const auto moveTo = [&](QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, m_view->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &move);
    };
    QRect left;
    int framesSeen = 0;
    const QPoint away(600, 400);
    const QPoint entries[] = {{150, 180}, {150, 210}, {150, 240}, {150, 270}};
    // Moves, and a click (true) on the entry the pointer is on: the line charts' page.
    const std::pair<QPoint, bool> steps[] = {{entries[0], false}, {entries[1], false}, {entries[2], false},
                                             {entries[3], false}, {away, false},       {entries[2], false},
                                             {entries[2], true},  {away, false}};
    for (const auto& [point, click] : steps) {
        regions.painted = QRegion();
        if (click)
            Click(point);
        else
            moveTo(point);
        // Delivers the paint events the move or click queued.
        QApplication::processEvents();
        const QRect shown = EntryFrame(*m_view);
        // Counts steps with a frame under the pointer, clicks excluded: the four entries and the
        // return to entry 3 make 5.
        framesSeen += shown.isNull() || click ? 0 : 1;
        // Both the frame now shown and the frame the last step showed must lie wholly inside the
        // painted region.
        for (const QRect& frame : {shown, left})
            EXPECT_TRUE((QRegion(frame) - regions.painted).isEmpty())
                << "the frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << " is painted only in part on the " << (click ? "click at " : "move to ") << point.x() << ","
                << point.y() << " (its bounds painted: " << regions.painted.boundingRect().x() << ","
                << regions.painted.boundingRect().y() << " " << regions.painted.boundingRect().width() << "x"
                << regions.painted.boundingRect().height() << ")";
        left = shown;
    }
    EXPECT_EQ(framesSeen, 5) << "a frame behind each entry under the pointer";
    m_view->removeEventFilter(&regions);
}

TEST_F(DailyView, WheelAndBarMoveTheList)
{
    // One notch down moves the first visible day from 0 to 1.
    Wheel({kListX, 300}, -120);
    EXPECT_EQ(m_source.firstVisible, 1);
    // A half notch is held until the next half, which then makes a full step up.
    Wheel({kListX, 300}, 60);
    EXPECT_EQ(m_source.firstVisible, 1) << "half a step waits for the other half";
    Wheel({kListX, 300}, 60);
    EXPECT_EQ(m_source.firstVisible, 0);
    // Already at day 0, a step up has nowhere to go.
    Wheel({kListX, 300}, 120);
    EXPECT_EQ(m_source.firstVisible, 0);

    // The list bar's lower arrow moves the list by one day.
    Paint();
    ScrollBar& bar = m_view->ListBar();
    ASSERT_FALSE(bar.isHidden());
    // The bar sits at x 698 beside the list rows, starts at their top y 124, is 15 wide and 625
    // tall, 26 rows of 24 plus one.
    EXPECT_EQ(bar.geometry(), QRect(738 - 40, 124, 15, 24 * 26 + 1));
    ClickLowerArrow(bar);
    EXPECT_EQ(m_source.firstVisible, 1);
    EXPECT_EQ(bar.GetPos(), 1);

    // No days: no bar.
    m_source.days.clear();
    Paint();
    EXPECT_TRUE(bar.isHidden());
}

TEST_F(DailyView, ContextMenuForCardAndArchive)
{
    // Separators, which carry no command, show as "-", and checked items get a trailing "*".
    const auto texts = [](const DailyMenu& menu) {
        QStringList list;
        for (const auto& item : menu)
            list << (item.command ? item.text + (item.checked ? QStringLiteral("*") : QString()) : QStringLiteral("-"));
        return list;
    };
    const QStringList common{"SelectAll", "ClearAll", "-", "ItemsList*", "-", "BarChart", "-", "P95MeanStatistics",
                             "ComplianceStatistics", "LeakStatistics"};
    m_source.days[5].deleted = true;
    QStringList card = common;
    card << "AHIStatistics" << "-" << "Statistics" << "-" << "ItemRestore" << "ItemRestoreAll";
    // A right-click on deleted day 5 of a card adds both restore items; the list entry is checked
    // on the list page.
    EXPECT_EQ(texts(m_view->ContextMenuFor(5)), card);

    m_source.card = false;
    m_source.days[1].selected = true;
    // Page 9 is the leak trend page, so the leak statistics item is checked and the list item is
    // not.
    gDailyPage = 9;
    QStringList archive = common;
    archive[3] = "ItemsList";
    archive[9] = "LeakStatistics*";
    archive << "AHISNIStatistics" << "-" << "Statistics" << "-" << "ItemDelete";
    EXPECT_EQ(texts(m_view->ContextMenuFor(5)), archive);

    m_source.days[1].selected = false;
    // With nothing selected, the archive menu keeps its first 13 items and offers restore-all,
    // with no delete.
    QStringList restoreAll = archive.mid(0, 13);
    restoreAll << "-" << "ItemRestoreAll";
    EXPECT_EQ(texts(m_view->ContextMenuFor(2)), restoreAll);
}

TEST_F(DailyView, InitialUpdateEnablesTheSettingEntries)
{
    struct Case
    {
        bool card;
        const char* family;
        int editable;
        QStringList requests;
    };
    const Case cases[] = {{true, "Kv1Auto", 0, {"SettingView=1", "SettingDevice=1"}},
                          {true, "Kv2", 0, {"SettingView=1", "SettingDevice=0"}},
                          {true, "Kv2", 1, {"SettingView=1", "SettingDevice=1"}},
                          {false, "", 0, {"SettingView=1"}}};
    // Each case re-runs OnInitialUpdate with the requests cleared first, so only that run's
    // requests are compared.
    for (const Case& c : cases) {
        m_source.card = c.card;
        m_source.family = QString::fromLatin1(c.family);
        m_source.settingEditable = c.editable;
        m_frame.requests.clear();
        m_view->OnInitialUpdate();
        EXPECT_EQ(m_frame.requests, c.requests) << c.family;
    }
}

TEST_F(DailyView, DoubleClickOpensTheDayInTheDetailView)
{
    // Day 4 has no AHI, so the indices derived from it show as dashes.
    m_source.days[4].ahi = -1;
    const auto doubleClick = [&](int row) {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPoint(kListX, RowY(row)), QPoint(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &click);
        QApplication::processEvents();
    };
    doubleClick(2);
    // From day 2's AHI of 25 tenths and SNI of 10 the source derives AI 25/2 = 12 and CAI 25/5 =
    // 5, shown as 2.5, 1.0, 1.2 and 0.5.
    EXPECT_EQ(QStringList(std::begin(gDayIndexTexts), std::end(gDayIndexTexts)),
              (QStringList{"2.5", "1.0", "1.2", "0.5"}));
    EXPECT_EQ(gDayHasDetail, 1);
    EXPECT_TRUE(m_source.IsDaySelected(2));
    EXPECT_EQ(m_frame.switches, std::vector<int>{VIEW_DETAIL});
    doubleClick(4);
    EXPECT_EQ(QStringList(std::begin(gDayIndexTexts), std::end(gDayIndexTexts)),
              (QStringList{"-----", "1.0", "-----", "-----"}));
    Click({1024 - 10, 15});  // the home icon
    QApplication::processEvents();
    EXPECT_EQ(m_frame.switches, (std::vector<int>{VIEW_DETAIL, VIEW_DETAIL, VIEW_HOME}));
}

TEST_F(DailyView, MoreInfoShowsThePatientRecord)
{
    QString shownName;
    QWidget* parent = nullptr;
    // Answers the modal dialog without showing it: it keeps the dialog's parent and the name
    // field's text, then rejects it.
    const platform::ScopedModalDialogAnswerer answer([&](QDialog& dialog) {
        parent = dialog.parentWidget();
        if (auto* name = dialog.findChild<QLineEdit*>(QString::number(CDialogShowInfo::IDC_NAME)))
            shownName = name->text();
        dialog.reject();
        return dialog.result();
    });
    Click({100, 500});
    EXPECT_EQ(parent, m_view.get());
    EXPECT_EQ(shownName, QStringLiteral("Ada Example"));
}

// The source tells why a file refused the marks: the view adds no message of its own.
TEST_F(DailyView, DeleteAsksFirstAndLeavesARefusalToTheSource)
{
    // Message texts equal their keys, so the questions asked can be compared by key.
    gLanguageMap["DeleteAllData"] = QStringLiteral("DeleteAllData");
    gLanguageMap["RestoreAllData"] = QStringLiteral("RestoreAllData");
    QStringList asked;
    int answer = platform::IDCANCEL;
    const platform::ScopedMessageBoxAnswerer answerer([&](const platform::MessageBoxRequest& request) {
        asked << request.text;
        return answer;
    });
    m_source.days[2].selected = true;
    // With Cancel answered, the delete command asks and then does nothing.
    m_view->OnCommand(30012);
    EXPECT_FALSE(m_source.days[2].deleted) << "cancelled";
    answer = platform::IDOK;
    m_source.writable = false;
    // With OK answered but the source not writable, the source deletes nothing and the view shows
    // no message of its own.
    m_view->OnCommand(30012);
    EXPECT_EQ(asked, (QStringList{"DeleteAllData", "DeleteAllData"}));
    EXPECT_FALSE(m_source.days[2].deleted);
    m_source.writable = true;
    m_view->OnCommand(30012);
    EXPECT_TRUE(m_source.days[2].deleted);
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(DailyView, TinyWindowAndNoData)
{
    // Too small for any list row, so the view and the source both see 0 visible rows.
    m_view->resize(150, 60);
    Paint();
    EXPECT_EQ(m_view->VisibleRows(), 0);
    EXPECT_EQ(m_source.visibleRows, 0);
    // With no source at all, painting, clicking and wheeling must still run; the scope later
    // restores gpData.
    gpData = nullptr;
    m_view->resize(1024, 768);
    Paint();
    Click({kListX, RowY(1)});
    Wheel({kListX, 300}, -120);
}

}  // namespace
