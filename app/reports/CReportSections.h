#pragma once
// The text sections that both report views draw: the statistics page of a date range (the basic page for the
// archive source and unknown families, the full page for the card families) and the device set-up table of
// the current day. Built on the stack for one drawing pass; every value comes from `gpData`, every caption
// from the language table.
#include "app/reports/ReportDateRange.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/TextFit.h"

#include <QString>
#include <QStringList>

#include <span>
#include <string>
#include <vector>

class CIDataIO;
class Hearthkit;

namespace platform {
class DrawContext;
}

class CReportSections
{
public:
    CReportSections();

    // Draws the statistics page from line y. `range` is the range of the daily view's pickers, or an invalid
    // range for the source's selected days. Returns 1.
    int DrawStatistics(platform::DrawContext* dc, int x, int y, int width, int lineHeight,
                       const platform::Font& titleFont, const platform::Font& textFont, bool printLayout,
                       const ReportDateRange& range);
    // Draws the device set-up table with its top line at y. With a right edge above 0 every text is kept to
    // it, cut short with an ellipsis where it is wider; those are returned. With a bottom above 0 the lines
    // close up where they would reach below it at their height.
    std::vector<platform::CutText> DrawDeviceSetup(platform::DrawContext* dc, int x, int y, int lineHeight, int right = 0,
                                                   int bottom = 0);

    // The leak percentile of the full page: the "LeakPercentNow" value of section "LEAK" in
    // Config/SystemCof.ini under `userDataFolder` when it is 1 to 99, else 95.
    static int LeakPercentile(const QString& userDataFolder);

    Hearthkit* sys = nullptr;  // the caller's system services, not owned

private:
    struct Row
    {
        QString leftLabel;
        QString leftValue;
        QString rightLabel;  // empty: the line has no right column
        QString rightValue;
    };
    struct Pass
    {
        platform::DrawContext* dc;
        CIDataIO& source;
        int lineHeight;
        const platform::Font& titleFont;
        const platform::Font& textFont;
    };

    void DrawBasicStatistics(const Pass& pass, int y, const QString& rangeText, int dayCount);
    void DrawFullStatistics(const Pass& pass, int y, const QString& rangeText, int dayCount);
    void DrawSeparator(platform::DrawContext* dc, int y, int lineHeight) const;
    // The range line and the day count; returns y.
    void DrawHead(const Pass& pass, int y, const QString& rangeText, int dayCount);
    // A titled group of rows, `advance` below the line before it.
    struct Section
    {
        int advance;
        std::string titleKey;
        std::vector<Row> rows;
    };
    // Draws the sections one below the other from y, every row in one face; y ends on the last row's line.
    void DrawSections(const Pass& pass, int& y, std::span<const Section> sections);
    // Moves y down by the section's advance, draws the title and the rows in `textFont` and a separator below the
    // last row; y ends on the last row's line.
    void DrawSection(const Pass& pass, int& y, const Section& section, const platform::Font& textFont);
    // A row's two labels as drawn: one line each, or two where the row does not fit in the least face.
    struct RowLabels
    {
        QStringList left;
        QStringList right;  // empty: the line has no right column
    };
    static std::vector<RowLabels> SingleLineLabels(std::span<const Row> rows);
    // The labels of rows too wide for the page, in the selected font, broken between words onto two lines.
    std::vector<RowLabels> BrokenLabels(platform::DrawContext* dc, std::span<const Row> rows) const;
    // Where the section's right-hand labels end: the usual column, moved right as far as a label needs so that
    // it never runs into the value on its left (narrow windows, long translations).
    int RightLabelEdge(platform::DrawContext* dc, std::span<const Row> rows, std::span<const RowLabels> labels) const;
    // Whether the section's rows, in the selected font, stay between the page's left and right edges.
    bool RowsFit(platform::DrawContext* dc, std::span<const Row> rows, std::span<const RowLabels> labels) const;
    Section UsageSection(CIDataIO& source, int advance, int dayCount) const;
    Section PressureAndAHISection(CIDataIO& source, int advance, bool withIndices) const;
    void DetermineDeviceClass(CIDataIO& source);

    int labelRight1 = 0;
    int labelRight2 = 0;
    int titleLeft = 0;
    int lineWidth = 0;
    int valueLeft1 = 0;
    int valueLeft2 = 0;
    int deviceClass = 0;
    QString pressureUnit;
    QString flowUnit;
    QString rateUnit;
    QString volumeUnit;
    QString percentUnit;
    int hasOximetry = 0;
    int hasVentilation = 0;
};
