/*
 * Lays out and draws a report's statistics page. DrawStatistics classifies the source and stores
 * the column positions in member fields: label right edges, value left edges and line width. It
 * then draws a head line and a list of sections built from the source's texts; the other drawing
 * methods read those fields, so DrawStatistics must set them first. DrawSections picks one text
 * face for all sections, shrinking it until the rows fit, and DrawSection breaks labels onto two
 * lines where shrinking alone is not enough.
 */
#include "app/reports/CReportSections.h"

#include "CIDataIO.h"
#include "Hearthkit.h"
#include "app/globals/Globals.h"
#include "app/globals/LanguageHyphenation.h"
#include "app/reports/ReportTexts.h"
#include "platform/draw/DrawContext.h"
#include "platform/profile/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

using platform::RGB;

namespace {

constexpr platform::COLORREF kTitleColour = RGB(0, 0, 250);
constexpr platform::COLORREF kTextColour = RGB(0, 0, 0);
// Used whenever the configured percentile is missing or outside 1 to 99.
constexpr int kDefaultLeakPercentile = 95;
constexpr int kColumnGap = 16;  // between a left-hand value and the right-hand label after it
constexpr int kValueGap = 10;   // between a label and its value

// Appends a unit caption in the form " (" + unit + "):"; the pressure unit is added without
// brackets.
QString UnitInBrackets(const std::string& key)
{
    return QStringLiteral(" (") + ReportText(key) + QStringLiteral("):");
}

}  // namespace

// The unit suffixes are read from the language table once, here, and appended to captions by the
// section builders.
CReportSections::CReportSections()
    : pressureUnit(u' ' + ReportText("UnKnowUnit") + u':'),
      flowUnit(UnitInBrackets("ShowLMINUnit")),
      rateUnit(UnitInBrackets("bpmUnit")),
      volumeUnit(UnitInBrackets("mlUnit")),
      percentUnit(UnitInBrackets("percentUnit"))
{
}

int CReportSections::LeakPercentile(const QString& userDataFolder)
{
    if (userDataFolder.isEmpty())
        return kDefaultLeakPercentile;
    // cleanPath removes the doubled slash that a folder given with a trailing slash would leave.
    const QString path = QDir::cleanPath(userDataFolder + QStringLiteral("/Config/SystemCof.ini"));
    if (!QFileInfo(path).isFile())
        return kDefaultLeakPercentile;
    const int value = platform::ReadProfileInt(path, QStringLiteral("LEAK"), QStringLiteral("LeakPercentNow"), 0);
    // A missing key reads as 0, so 0, 100 and negative values all fall back to 95.
    return value >= 1 && value <= 99 ? value : kDefaultLeakPercentile;
}

// All three flags are reset first, so a non-card source or an unknown family leaves class 0, the
// basic page, with neither ventilation nor oximetry rows.
void CReportSections::DetermineDeviceClass(CIDataIO& source)
{
    deviceClass = 0;
    hasOximetry = 0;
    hasVentilation = 0;
    if (!source.IsSDCard())
        return;
    const QString family = source.GetModelFamilyText();
    if (family == u"Kv1CPAP" || family == u"Kv1Auto" || family == u"Kv1BPAP") {
        deviceClass = 1;
        // Of the first family, only the bilevel kind can have ventilation rows: bit 0x04 of its
        // mode capabilities must be set and its bilevel subtype must be 0.
        if (family == u"Kv1BPAP")
            hasVentilation = (source.GetModeCapabilities() & 0x04) && source.GetBilevelSubtype() == 0 ? 1 : 0;
    } else if (family == u"Kv2") {
        deviceClass = 2;
        // The second family takes both flags straight from the source.
        hasOximetry = source.HasOximetry() != 0 ? 1 : 0;
        hasVentilation = source.HasVentilationData() != 0 ? 1 : 0;
    }
}

int CReportSections::DrawStatistics(platform::DrawContext* dc, int x, int y, int width, int lineHeight,
                                    const platform::Font& titleFont, const platform::Font& textFont,
                                    bool printLayout, const ReportDateRange& range)
{
    // Nothing is drawn without a context or an open source, yet the result is still 1.
    if (!dc || !gpData)
        return 1;
    CIDataIO& source = *gpData;
    DetermineDeviceClass(source);
    dc->SetTextColor(kTitleColour);
    dc->SelectObject(titleFont);

    titleLeft = x;
    // These positions are read by every later drawing step. In the printed layout, labels end 350
    // right of x and 80 before the page's right edge.
    if (printLayout) {
        labelRight1 = x + 350;
        labelRight2 = x + width - 80;
        lineWidth = width;
    } else {
        // On screen the columns follow the daily panel. With a panel 600 wide, left labels end at
        // x+170, right labels at x+640, and lines run 710 wide.
        const int panelWidth = gDailyPanelWidth;
        labelRight1 = x + 170;
        labelRight2 = x + 100 + panelWidth * 9 / 10;
        lineWidth = panelWidth + 110;
    }
    valueLeft1 = labelRight1 + kValueGap;
    valueLeft2 = labelRight2 + kValueGap;

    // A valid picker range is described by its covering period; otherwise the source's own range
    // text is used. The day count always comes from the covering period.
    const bool pickerRange = range.isValid();
    const ReportDateRange period = CoveringPeriod(range, source);
    const QString rangeText = pickerRange ? DateRangeText(period.first, period.last) : source.GetSelectedRangeText();
    const int dayCount = period.dayCount();

    const Pass pass{dc, source, lineHeight, titleFont, textFont};
    // Both card families get the full page; class 0 gets the basic page.
    if (deviceClass == 1 || deviceClass == 2)
        DrawFullStatistics(pass, y, rangeText, dayCount);
    else
        DrawBasicStatistics(pass, y, rangeText, dayCount);
    return 1;
}

void CReportSections::DrawSeparator(platform::DrawContext* dc, int y, int lineHeight) const
{
    // The line starts 20 left of the title, the furthest left a label may start.
    dc->MoveTo(titleLeft - 20, y + lineHeight);
    dc->LineTo(titleLeft + lineWidth, y + lineHeight);
}

void CReportSections::DrawHead(const Pass& pass, int y, const QString& rangeText, int dayCount)
{
    platform::DrawContext* dc = pass.dc;
    const QString period = ReportText("startend") + QStringLiteral(":  ") + rangeText;
    const QString daysLabel = ReportLabel("StatisTotalDays");
    const QString days = QString::number(dayCount);
    // The days' label moves right rather than run into a long period on its left, and the line draws
    // smaller rather than past the page's edge.
    platform::Font font = pass.titleFont;
    // The days label is right-aligned at this edge: the usual right-label column, or further right
    // when the period text, a 16-pixel gap and the label together would pass that column.
    const auto daysEdge = [&] {
        return std::max(labelRight2, titleLeft + dc->GetTextExtent(period).cx + kColumnGap + dc->GetTextExtent(daysLabel).cx);
    };
    // Each try takes a tenth off the height, truncating (-20, -18, -16, ...). There are at most 8
    // tries, and the height stops shrinking at 6, or once the count ends inside the line.
    for (int tries = 0; tries < 8 && std::abs(font.height) > 6 &&
                        daysEdge() + kValueGap + dc->GetTextExtent(days).cx > titleLeft + lineWidth;
         ++tries) {
        font.height = font.height * 9 / 10;
        dc->SelectObject(font);
    }
    const int edge = daysEdge();
    dc->SetTextAlign(platform::TA_LEFT);
    dc->TextOut(titleLeft, y, period);
    dc->SetTextAlign(platform::TA_RIGHT);
    dc->TextOut(edge, y, daysLabel);
    dc->SetTextAlign(platform::TA_LEFT);
    dc->TextOut(edge + kValueGap, y, days);
    // The separator pen, 1 pixel grey, stays selected for the section separators drawn afterwards.
    dc->SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(150, 150, 150)));
    DrawSeparator(dc, y, pass.lineHeight);
}

void CReportSections::DrawSections(const Pass& pass, int& y, std::span<const Section> sections)
{
    platform::DrawContext* dc = pass.dc;
    // A page too narrow for its sections' texts draws them smaller rather than past its edges, all its rows in one
    // face; on the screen not below the least face its labels keep (8 points, ideographs 9), where a label that
    // still does not fit breaks onto two lines.
    platform::Font textFont = pass.textFont;
    dc->SelectObject(textFont);
    QString labelTexts;
    for (const Section& section : sections)
        for (const Row& row : section.rows)
            labelTexts += row.leftLabel + row.rightLabel;
    const int least = platform::LeastScreenFaceHeight(*dc, labelTexts);
    const auto everyRowFits = [&] {
        return std::all_of(sections.begin(), sections.end(), [&](const Section& section) {
            return RowsFit(dc, section.rows, SingleLineLabels(section.rows));
        });
    };
    // Each try takes a tenth off and clamps to the floor, keeping the sign. With 15 and a floor of
    // 11, 15 becomes 13 and then 11, where the loop stops. With -12 the next value would be -10,
    // so it becomes -11 instead.
    for (int tries = 0; tries < 8 && std::abs(textFont.height) > std::max(6, least) && !everyRowFits(); ++tries) {
        const int smaller = textFont.height * 9 / 10;
        textFont.height = std::abs(smaller) >= least ? smaller : (smaller < 0 ? -least : least);
        dc->SelectObject(textFont);
    }
    for (const Section& section : sections)
        DrawSection(pass, y, section, textFont);
}

void CReportSections::DrawSection(const Pass& pass, int& y, const Section& section, const platform::Font& textFont)
{
    platform::DrawContext* dc = pass.dc;
    const int s = pass.lineHeight;
    const std::span<const Row> rows = section.rows;
    // The title stands on the advanced line in the title face; the rows follow one lineHeight
    // apart.
    y += section.advance;
    dc->SetTextAlign(platform::TA_LEFT);
    dc->SetTextColor(kTitleColour);
    dc->SelectObject(pass.titleFont);
    dc->TextOut(titleLeft, y, ReportText(section.titleKey));
    dc->SetTextColor(kTextColour);
    dc->SelectObject(textFont);
    std::vector<RowLabels> labels = SingleLineLabels(rows);
    // Labels are broken only when the single-line labels overflow in the face already chosen.
    if (!RowsFit(dc, rows, labels))
        labels = BrokenLabels(dc, rows);
    // Extra label lines step by the font's own height, not by lineHeight.
    const int lineStep = dc->GetTextMetrics().tmHeight;
    const int rightLabelEdge = RightLabelEdge(dc, rows, labels);
    // Each row's texts stand on its last line; a label broken onto two lines starts a line above, in room the
    // row takes in addition.
    int extra = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Example: with lineHeight 20, font height 16 and only the second of three rows on two
        // lines, the rows stand at y+20, y+56 and y+76. The broken label's first line is at y+40,
        // and y ends at y+76.
        const int lines = static_cast<int>(std::max(labels[i].left.size(), labels[i].right.size()));
        extra += (lines - 1) * lineStep;
        const int line = y + s * static_cast<int>(i + 1) + extra;
        const auto drawLabel = [&](int right, const QStringList& text) {
            for (qsizetype k = 0; k < text.size(); ++k)
                dc->TextOut(right, line - static_cast<int>(text.size() - 1 - k) * lineStep, text[k]);
        };
        dc->SetTextAlign(platform::TA_RIGHT);
        drawLabel(labelRight1, labels[i].left);
        drawLabel(rightLabelEdge, labels[i].right);
        dc->SetTextAlign(platform::TA_LEFT);
        dc->TextOut(valueLeft1, line, rows[i].leftValue);
        // A row with no right label draws neither a right label (its list is empty) nor a right
        // value.
        if (!rows[i].rightLabel.isEmpty())
            dc->TextOut(rightLabelEdge + kValueGap, line, rows[i].rightValue);
    }
    y += s * static_cast<int>(rows.size()) + extra;
    DrawSeparator(dc, y, s);
}

std::vector<CReportSections::RowLabels> CReportSections::SingleLineLabels(std::span<const Row> rows)
{
    std::vector<RowLabels> labels;
    for (const Row& row : rows)
        labels.push_back({{row.leftLabel}, row.rightLabel.isEmpty() ? QStringList() : QStringList{row.rightLabel}});
    return labels;
}

std::vector<CReportSections::RowLabels> CReportSections::BrokenLabels(platform::DrawContext* dc,
                                                                      std::span<const Row> rows) const
{
    // Breaking uses the height of the face currently selected, the one DrawSections settled on.
    const int height = std::abs(dc->GetCurrentFont().height);
    // Between words where that fits, else inside a word: a label left on one line would push its value past
    // the page's edge.
    const auto broken = [&](const QString& label, int room) {
        if (dc->GetTextExtent(label).cx <= room)
            return QStringList{label};
        const platform::TextFit fit =
            platform::FitText(*dc, label, room, 2, height, &LanguageHyphenation(gLanguageId));
        // When FitText yields no lines, the label is kept whole.
        return fit.lines.isEmpty() ? QStringList{label} : fit.lines;
    };
    int widestRightValue = 0;
    for (const Row& row : rows)
        if (!row.rightLabel.isEmpty())
            widestRightValue = std::max(widestRightValue, dc->GetTextExtent(row.rightValue).cx);
    // Right labels must leave room for a 10-pixel gap and the widest right value before the line's
    // right end.
    const int rightLabelEnd = titleLeft + lineWidth - kValueGap - widestRightValue;
    std::vector<RowLabels> labels;
    for (const Row& row : rows) {
        // A left label may use the space from 20 left of the title up to its right-aligned edge. A
        // right label may use the space from its row's left value plus a 16-pixel gap up to
        // rightLabelEnd.
        RowLabels label{broken(row.leftLabel, labelRight1 - (titleLeft - 20)), {}};
        if (!row.rightLabel.isEmpty())
            label.right = broken(row.rightLabel,
                                 rightLabelEnd - (valueLeft1 + dc->GetTextExtent(row.leftValue).cx + kColumnGap));
        labels.push_back(std::move(label));
    }
    return labels;
}

namespace {

int WidestLine(platform::DrawContext* dc, const QStringList& lines)
{
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, dc->GetTextExtent(line).cx);
    return widest;
}

}  // namespace

int CReportSections::RightLabelEdge(platform::DrawContext* dc, std::span<const Row> rows,
                                    std::span<const RowLabels> labels) const
{
    // All right labels of a section share one right-aligned edge. Any row with a right column can
    // push that edge right, so that its widest label line starts 16 pixels past its own left
    // value.
    int edge = labelRight2;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].rightLabel.isEmpty())
            edge = std::max(edge, valueLeft1 + dc->GetTextExtent(rows[i].leftValue).cx + kColumnGap +
                                      WidestLine(dc, labels[i].right));
    return edge;
}

bool CReportSections::RowsFit(platform::DrawContext* dc, std::span<const Row> rows,
                              std::span<const RowLabels> labels) const
{
    const int rightLabelEdge = RightLabelEdge(dc, rows, labels);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A left label must not start left of the separator's start, and a right value must end
        // within the line width.
        if (labelRight1 - WidestLine(dc, labels[i].left) < titleLeft - 20)
            return false;
        if (!rows[i].rightLabel.isEmpty() &&
            rightLabelEdge + kValueGap + dc->GetTextExtent(rows[i].rightValue).cx > titleLeft + lineWidth)
            return false;
    }
    return true;
}

CReportSections::Section CReportSections::UsageSection(CIDataIO& source, int advance, int dayCount) const
{
    const QString usedDays = source.GetUsedDaysText();
    const QString over4h = source.GetDaysOver4hText();
    // Unused days are the range's days less the used count, never below 0.
    const int unusedDays = std::max(0, dayCount - LeadingNumber(usedDays));
    // The over-4h share is given to one decimal and capped at 100: 21 of 30 days gives "70.0%",
    // and an empty range gives a bare "0".
    const QString percent = dayCount <= 0
        ? QStringLiteral("0")
        : QString::number(std::min(100.0, LeadingNumber(over4h) * 100.0 / dayCount), 'f', 1) + u'%';
    return {advance,
            "StatisUsedInformation",
            {
                {ReportLabel("StatisTotalUsedDays"), usedDays, ReportLabel("StatisTotalUnusedDays"),
                 QString::number(unusedDays)},
                {ReportLabel("StatisUsedDaysBig4"), over4h, ReportLabel("StatisUsedDaysSmall4"),
                 source.GetDaysUnder4hText()},
                {ReportLabel("StatisUsedDaysPercent"), percent, ReportLabel("StatisAvgDailyUsage"),
                 source.GetAvgDailyUsageText()},
            }};
}

CReportSections::Section CReportSections::PressureAndAHISection(CIDataIO& source, int advance, bool withIndices) const
{
    std::vector<Row> rows = {
        {ReportText("StatisAvgTreatP") + pressureUnit, source.GetAvgTreatPressureText(),
         ReportText("StatisP95") + pressureUnit, source.GetP95PressureText()},
        {ReportLabel("StatisAvgAHI"), source.GetAvgAHIText(), ReportLabel("StatisMaxAHI"), source.GetMaxAHIText()},
    };
    // The AI/HI and CAI/OAI rows are added only on request; the basic page never requests them.
    if (withIndices) {
        rows.push_back({ReportLabel("StatisAvgAI"), source.GetAvgAIText(), ReportLabel("StatisAvgHI"), source.GetAvgHIText()});
        rows.push_back({ReportLabel("StatisAvgCAI"), source.GetAvgCAIText(), ReportLabel("StatisAvgOAI"), source.GetAvgOAIText()});
    }
    return {advance, "StatisTreatPAHI", std::move(rows)};
}

void CReportSections::DrawBasicStatistics(const Pass& pass, int y, const QString& rangeText, int dayCount)
{
    CIDataIO& source = pass.source;
    const int advance = 2 * pass.lineHeight;
    DrawHead(pass, y, rangeText, dayCount);
    const Section sections[] = {
        UsageSection(source, advance, dayCount),
        PressureAndAHISection(source, advance, false),
        {advance,
         "StatisLeak",
         {{ReportText("StatisAvgLeak") + flowUnit, source.GetAvgLeakText(), ReportText("StatisMaxLeak") + flowUnit,
           source.GetMaxLeakText()}}},
    };
    DrawSections(pass, y, sections);
}

void CReportSections::DrawFullStatistics(const Pass& pass, int y, const QString& rangeText, int dayCount)
{
    CIDataIO& source = pass.source;
    const int s = pass.lineHeight;
    // The full page spaces sections one and a half lines apart, except the plain leak section,
    // which keeps two.
    const int advance = s * 3 / 2;
    DrawHead(pass, y, rangeText, dayCount);
    // The index rows are shown when the source's feature flags have bit 0x08 set.
    std::vector<Section> sections = {UsageSection(source, advance, dayCount),
                                     PressureAndAHISection(source, advance, (source.GetFeatureFlags() & 0x08) != 0)};

    // Without system services the folder is empty, so the percentile is 95.
    const int percentile = LeakPercentile(sys ? sys->GetUserDataFolder() : QString());
    const QString percentileCaption = ReportText("StatisLeak95") + u' ' + QString::number(percentile) + flowUnit;
    const Row leakRow{ReportText("StatisAvgLeak") + flowUnit, source.GetAvgLeakText(),
                      ReportText("StatisMaxLeak") + flowUnit, source.GetMaxLeakText()};
    const Row percentileRow{percentileCaption, source.GetLeakPercentileText(static_cast<uint32_t>(percentile)), {}, {}};
    // With ventilation data, the leak rows open a leak-and-tidal-volume section, followed by
    // minute ventilation and respiratory rate sections.
    if (hasVentilation) {
        sections.push_back({advance,
                            "StatisLeakTidalVolume",
                            {leakRow, percentileRow,
                             {ReportText("StatisAvgVolume") + volumeUnit, source.GetAvgTidalVolumeText(),
                              ReportText("StatisMaxVolume") + volumeUnit, source.GetMaxTidalVolumeText()}}});
        sections.push_back({advance,
                            "StatisMinuteVentilation",
                            {{ReportText("StatisAvgMinuteVentilation") + flowUnit, source.GetAvgMinuteVentText(),
                              ReportText("StatisMaxMinuteVentilation") + flowUnit, source.GetMaxMinuteVentText()}}});
        sections.push_back({advance,
                            "StatisRespiratoryRate",
                            {{ReportText("StatisAvgRespiratoryRate") + rateUnit, source.GetAvgRespRateText(),
                              ReportText("StatisMaxRespiratoryRate") + rateUnit, source.GetMaxRespRateText()},
                             {ReportLabel("StatisIRate"), source.GetIRateText(), ReportLabel("StatisERate"),
                              source.GetERateText()}}});
    } else {
        sections.push_back({2 * s, "StatisLeak", {leakRow, percentileRow}});
    }
    if (hasOximetry)
        sections.push_back({advance,
                            "SetSPO2",
                            {{ReportText("StatisAvgSpO2") + percentUnit, source.GetAvgSpO2Text(),
                              ReportText("StatisPulseRate") + rateUnit, source.GetAvgPulseRateText()},
                             {ReportText("StatisMinSpO2") + percentUnit, source.GetMinSpO2Text(),
                              ReportLabel("StatisODI"), source.GetODIText()}}});
    DrawSections(pass, y, sections);
}
