#pragma once
// What the archive source draws of a page: the day list, the patient block, the one-day report header with the
// day table, the statistics summary page, the frames of the four detail bands (grid, captions, hour labels)
// around the day's curves, the date header and the cursor time text.
#include <QString>

#include "app/data/archivesource/ArchiveDayDrawing.h"

namespace platform {
class DrawContext;
}
class ArchiveIdentity;
class ISourceHost;
struct ArchiveSourceData;

class ArchiveReportPages
{
public:
    ArchiveReportPages(ArchiveSourceData& data, const ISourceHost& host, const ArchiveIdentity& identity)
        : m_data(data), m_host(host), m_identity(identity)
    {
    }

    bool DrawDayList(platform::DrawContext* dc, int x, int top, int width, int barHeight, int rowHeight,
                     int firstDay, int rows, bool showValues, int valuesX, bool printing);
    void DrawPatientInfo(platform::DrawContext* dc, int x, int y);
    bool DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int textTop, int reportFlag);
    void DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width);

    // The nine chart arguments: the band lies in x .. x + cx and bandTop .. bandTop + bandHeight (the pressure
    // band in y .. y + cy); forPrint lays the captions out for paper.
    struct Chart
    {
        int x = 0;
        int y = 0;
        int cx = 0;
        int cy = 0;
        int bandTop = 0;
        int bandHeight = 0;
        bool forPrint = false;
    };
    void DrawLeakChart(platform::DrawContext* dc, const Chart& chart);
    void DrawPressureChart(platform::DrawContext* dc, const Chart& chart);
    void DrawSnoreChart(platform::DrawContext* dc, const Chart& chart);
    void DrawApneaChart(platform::DrawContext* dc, const Chart& chart);
    void DrawDateHeader(platform::DrawContext* dc);
    void DrawCursorTimeText(platform::DrawContext* dc, int x, int y);
    bool DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy);

    ArchiveDayDrawing::DeviceStyle Style() const;

private:
    void SelectReportFont(platform::DrawContext* dc);
    // Stores the rectangle as the plot of the source, of the day model and of the current day.
    void StorePlot(int x, int y, int cx, int cy);
    // The current day, its window worked out from its therapy when none was set; null without one.
    Archive::ArchiveDay* CurrentDay();
    void Caption(platform::DrawContext* dc, int x, int y, const QString& text, unsigned align);

    ArchiveSourceData& m_data;
    const ISourceHost& m_host;
    const ArchiveIdentity& m_identity;
};
