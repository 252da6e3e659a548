// The daily view's chart pages and statistics page over the demo card set, in every language, with one day,
// a week and every day selected as a user selects them, at the client size of a 1024 x 768 screen and on
// paper: every text lies whole inside the window (the page), inside the panel or chart it is written in, and
// clear of every other text; the upward axis captions are measured as they are turned.
#include "app/views/daily/CCDiaily.h"

#include "app/data/cardsource/CDataIOShell.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/reports/daily/DailyPrintLayout.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/printing/PrintJob.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "platform/draw/RecordingContext.h"
#include "platform/draw/TurnedText.h"
#include "platform/printing/RecordingPageSink.h"
#include "tests/app/views/daily/ScriptedDailySource.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tests/app/views/daily/DayListClick.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPolygon>
#include <QTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using platform::RecordingContext;
using DrawnText = RecordingContext::TextBox;

// The views' client area on a 1024 x 768 screen, under the main window's menu bar and toolbar.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 706;
// A printed page of 4960 x 7016 dots.
constexpr int kSheetWidth = 4960;
constexpr int kSheetHeight = 7016;

QString Described(const DrawnText& text)
{
    const QRect& b = text.box;
    return QStringLiteral("\"%1\" at %2,%3 %4x%5 slant %6")
        .arg(text.text).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height()).arg(text.escapement);
}

// The area a text covers on the surface: its box turned counter-clockwise by its slant about its origin.
QPolygon Covered(const DrawnText& text)
{
    return platform::TurnedTextArea(text.box, text.origin, text.escapement);
}

// The round panels and the frames of at least 100 x 100 a screen drawing draws, and its charts' frames (each
// chart's outline of nine points, from its tab's top to its bottom).
std::vector<QRect> Rooms(const RecordingContext& dc)
{
    static const QRegularExpression shape(QStringLiteral("^(RoundRect|Rectangle)\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)"));
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    std::vector<QRect> rooms;
    for (const auto& entry : dc.entries()) {
        const auto match = shape.match(entry.call);
        if (match.hasMatch()) {
            const QRect r(QPoint(match.captured(2).toInt(), match.captured(3).toInt()),
                          QPoint(match.captured(4).toInt() - 1, match.captured(5).toInt() - 1));
            if (match.captured(1) == QLatin1String("RoundRect") || (r.width() >= 100 && r.height() >= 100))
                rooms.push_back(r.normalized());
            continue;
        }
        if (!entry.call.startsWith(QLatin1String("Polyline(")))
            continue;
        std::vector<int> values;
        for (auto found = number.globalMatch(entry.call); found.hasNext();)
            values.push_back(found.next().captured().toInt());
        if (values.size() == 18)
            rooms.push_back(QRect(QPoint(values[0], values[7]), QPoint(values[12], values[13])));
    }
    return rooms;
}

// The faults of one surface: a text that reaches past the surface or out of the smallest room its origin lies
// in, and two texts that meet. A turned text must keep a pixel from every other; upright texts above one
// another keep a pixel between them on the screen and may share a fifth of the lower one's height on paper,
// where a pixel is a fraction of a point. Dates slanted alike are spaced by their chart's own rule.
QStringList TextRoomFaults(const std::vector<DrawnText>& drawn, const QRect& surface, const std::vector<QRect>& rooms,
                           bool screen)
{
    std::vector<const DrawnText*> texts;
    for (const DrawnText& text : drawn)
        if (!text.text.trimmed().isEmpty() && text.box.width() > 0)
            texts.push_back(&text);
    QStringList faults;
    for (const DrawnText* text : texts) {
        const QRect covered = Covered(*text).boundingRect();
        if (!surface.contains(covered))
            faults << QStringLiteral("past the edge: ") + Described(*text);
        const QRect* room = nullptr;
        for (const QRect& candidate : rooms)
            if (candidate.contains(text->origin) &&
                (!room || candidate.width() * candidate.height() < room->width() * room->height()))
                room = &candidate;
        if (room && !room->adjusted(-1, -1, 1, 1).contains(covered))
            faults << QStringLiteral("out of its room %1,%2 %3x%4: ")
                          .arg(room->x()).arg(room->y()).arg(room->width()).arg(room->height()) + Described(*text);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& a = *texts[i];
            const DrawnText& b = *texts[j];
            bool meet = false;
            if (a.escapement == 0 && b.escapement == 0) {
                if (a.box == b.box && a.text == b.text)
                    continue;  // the same text drawn again
                const int sliver = screen ? -1 : std::min(a.box.height(), b.box.height()) / 5;
                const QRect both = a.box.intersected(b.box.adjusted(0, -1, 0, 1));
                meet = both.width() > 1 && both.height() > sliver + 1;
            } else if (a.escapement == 900 || b.escapement == 900) {
                const DrawnText& turned = a.escapement == 900 ? a : b;
                const DrawnText& other = a.escapement == 900 ? b : a;
                const QPolygon grown(Covered(turned).boundingRect().adjusted(-1, -1, 1, 1), true);
                meet = !grown.intersected(Covered(other)).boundingRect().isEmpty();
            } else if (a.escapement != b.escapement) {
                meet = Covered(a).intersected(Covered(b)).boundingRect().width() > 1;
            }
            if (meet)
                faults << QStringLiteral("meet: ") + Described(a) + QStringLiteral(" and ") + Described(b);
        }
    return faults;
}

// An upward axis caption stays beside its axis: no lower than a step of the value labels (the upright numbers
// just right of it) under the lowest of them, where the axis ends.
QStringList CaptionBelowAxisFaults(const std::vector<DrawnText>& texts, const std::vector<QRect>& rooms)
{
    const auto roomOf = [&](QPoint origin) {
        QRect smallest;
        for (const QRect& room : rooms)
            if (room.contains(origin) && (smallest.isNull() || room.width() * room.height() < smallest.width() * smallest.height()))
                smallest = room;
        return smallest;
    };
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    QStringList faults;
    for (const DrawnText& caption : texts) {
        if (caption.escapement != 900 || caption.text.trimmed().isEmpty())
            continue;
        const QRect covered = Covered(caption).boundingRect();
        const QRect chart = roomOf(caption.origin);
        std::vector<QRect> numbers;
        for (const DrawnText& text : texts)
            if (text.escapement == 0 && digits.match(text.text).hasMatch() && roomOf(text.origin) == chart &&
                text.box.left() > covered.right() && text.box.left() <= covered.right() + 40)
                numbers.push_back(text.box);
        // The value labels end alike at the axis, unlike the category labels and bar values near them.
        const auto endingAt = [&](const QRect& number) {
            return std::count_if(numbers.begin(), numbers.end(),
                                 [&](const QRect& other) { return std::abs(other.right() - number.right()) <= 2; });
        };
        std::vector<QRect> labels;
        for (const QRect& number : numbers)
            if (endingAt(number) >= 3)
                labels.push_back(number);
        if (labels.size() < 2)
            continue;
        std::sort(labels.begin(), labels.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        const QRect& lowest = labels.back();
        const int step = lowest.top() - labels[labels.size() - 2].top();
        if (covered.bottom() > lowest.bottom() + step)
            faults << QStringLiteral("below its axis (lowest value label at %1): ").arg(lowest.top()) + Described(caption);
    }
    return faults;
}

// The daily view over the demo card set, its selections made with the mouse and the keyboard.
class DailyTextRoom : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        gLanguageMap.clear();
        const QString file = QString::fromLatin1(GetParam());
        ASSERT_EQ(ReadLanguageFile(QStringLiteral(QUILLON_LANGUAGE_DIR "/") + file, &gLanguageMap), XmlReadOutcome::Read);
        gLanguageMap["UnKnowUnit"] = gLanguageMap["cmH20"];  // as the host derives it for a pressure in cmH2O
        const std::optional<int> command = LanguageCommandOfFile(file);
        ASSERT_TRUE(command.has_value());
        gLanguageId = *command;
        gSelectFrom = quillon::DateTime(1970, 1, 1);
        gSelectTo = quillon::DateTime(2127, 12, 31);
        ASSERT_TRUE(m_source.Open(m_path));
        m_view.resize(kWindowWidth, kWindowHeight);
        m_view.OnInitialUpdate();
        RecordingContext shown(kWindowWidth, kWindowHeight);
        m_view.Paint(shown);  // the list as the user sees it before clicking a day
    }

    void TearDown() override
    {
        gDailyPage = 0;
        gDailyPageGroup = 0;
    }


    // Clicks the rows from the top until the night clicked alone lasts four hours or more, or else less than an
    // hour.
    void ClickNight(bool overFourHours)
    {
        for (int row = 0; row < 20; ++row) {
            ClickDayListRow(m_view, row, Qt::NoModifier);
            const QTime usage = QTime::fromString(m_source.GetAvgDailyUsageText(), QStringLiteral("hh:mm"));
            if (usage.isValid() && usage > QTime(0, 0) && (overFourHours ? usage.hour() >= 4 : usage.hour() < 1))
                return;
        }
        ADD_FAILURE() << "no night of that length in the list";
    }

    int SelectedDays()
    {
        int selected = 0;
        for (int day = 0; day < m_source.GetDayCount(); ++day)
            selected += m_source.IsDaySelected(day) ? 1 : 0;
        return selected;
    }

    void SelectEveryDay()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(&m_view, &press);
    }

    QStringList ScreenFaults(unsigned pageCommand)
    {
        m_view.OnCommand(pageCommand);
        RecordingContext dc(kWindowWidth, kWindowHeight, false, RecordingContext::Metrics::Faces);
        m_view.Paint(dc);
        return TextRoomFaults(dc.texts(), QRect(0, 0, kWindowWidth, kWindowHeight), Rooms(dc), true) +
               CaptionBelowAxisFaults(dc.texts(), Rooms(dc));
    }

    QStringList PaperFaults()
    {
        DailyPrintParts parts = m_view.PrintParts();
        parts.chooseSections = [](std::vector<int>& chosen) {
            chosen = {kBarChartPage, kTrendChartPage, kStatisticsPage};
            return true;
        };
        parts.printers = nullptr;
        DailyReportPrint job(std::move(parts));
        platform::RecordingPageSink sink(kSheetWidth, kSheetHeight, RecordingContext::Metrics::Faces);
        PrintInfo info;
        if (!job.PreparePrinting(info) || RunPageLoop(job, sink, info) != PrintOutcome::Printed)
            return {QStringLiteral("not printed")};
        QStringList faults;
        for (int page = 1; page <= sink.pageCount(); ++page)
            for (const QString& fault :
                 TextRoomFaults(sink.pageTexts(page), QRect(0, 0, kSheetWidth, kSheetHeight), {}, false))
                faults << QStringLiteral("page %1: ").arg(page) + fault;
        return faults;
    }

    QTemporaryDir m_folder;
    QString m_path = QString::fromStdString(demo::DemoCardSet({}).write(m_folder.path().toStdString()).string());
    ProgramSourceHost m_host;
    CDataIOShell m_source{m_host};
    ScopedDailySource m_scope{&m_source};
    CCDiaily m_view{nullptr, DailyFrameLink{nullptr, [this] { return m_path; }, nullptr}};
};

TEST_P(DailyTextRoom, ChartAndStatisticsTextsStayInsideAndApart)
{
    struct Selection {
        const char* name;
        std::function<void()> select;
        int days;
    };
    const Selection selections[] = {
        {"one night of four hours or more", [this] { ClickNight(true); }, 1},
        {"one night under an hour", [this] { ClickNight(false); }, 1},
        {"a week", [this] { ClickDayListRow(m_view, 2, Qt::NoModifier); ClickDayListRow(m_view, 8, Qt::ShiftModifier); }, 7},
        {"every day", [this] { SelectEveryDay(); }, m_source.GetDayCount()},
    };
    const std::pair<unsigned, const char*> pages[] = {
        {30016, "bar charts"}, {30008, "statistics charts"}, {30009, "statistics charts scrolled"}, {30017, "statistics"}};
    for (const auto& [selection, select, days] : selections) {
        select();
        ASSERT_EQ(SelectedDays(), days) << selection;
        for (const auto& [command, page] : pages) {
            const QStringList faults = ScreenFaults(command);
            EXPECT_TRUE(faults.isEmpty()) << page << " with " << selection << " selected:\n"
                                          << faults.join(u'\n').toStdString();
        }
        const QStringList faults = PaperFaults();
        EXPECT_TRUE(faults.isEmpty()) << "printed with " << selection << " selected:\n" << faults.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DailyTextRoom,
                         testing::Values("english.la", "Deutsch.la", "ruassia.la", "chinese.la", "french.la",
                                         "Spanish.la", "Korean.la", "Polish.la", "Portugal.la", "italian.la",
                                         "turkish.la", "hungarian.la"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).section(u'.', 0, 0).toStdString();
                         });

}  // namespace
