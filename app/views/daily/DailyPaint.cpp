// The daily view's painting: the left panel, the pressure legend, the column captions, the hour grid and rows
// of the day list, the placing of the two scroll bars, the three charts of a chart page and the statistics
// page.
#include "app/views/daily/CCDiaily.h"

#include "CIDataIO.h"
#include "app/charts/PressureColorScale.h"
#include "app/globals/Globals.h"
#include "app/globals/LanguageHyphenation.h"
#include "app/globals/ViewFontHeight.h"
#include "app/reports/CReportSections.h"
#include "app/reports/printing/ReportFonts.h"
#include "app/views/daily/DailyPictures.h"
#include "app/views/daily/DailyText.h"
#include "platform/draw/PaperFace.h"
#include "platform/draw/QPainterContext.h"
#include "platform/draw/TextFit.h"

#include <QDateEdit>
#include <QPaintEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>

using namespace platform;

namespace {

constexpr COLORREF kPanelYellow = 0xE1FFFF;
constexpr COLORREF kGridBlue = 0xFF0000;
constexpr COLORREF kSelectedDay = 0xEBC9D0;
constexpr COLORREF kDeletedDay = 0xFCFAD8;
constexpr int kPanelBorder = 199;      // the left panel's right border line
// The left panel's texts end here: two blank pixels before the border line, and one more for a last glyph that
// inks a pixel past its advance.
constexpr int kPanelInnerRight = kPanelBorder - 3;
constexpr int kPageEntryX = 115;       // the page entries start here, one each kPageEntryPitch down
constexpr int kPageEntryPitch = 30;
constexpr int kPageEntryLeading = 6;   // what two lines of an entry leave free of its pitch: room for a frame
// The white frame behind the entry under the pointer keeps three pixels off the panel's border, and its text
// as much inside it: the entries end there.
constexpr int kPageFrameMargin = 3;
constexpr int kPageFrameRight = kPanelBorder - kPageFrameMargin;  // the frame's right edge, exclusive
constexpr int kPageEntryRight = kPageFrameRight - kPageFrameMargin;

bool IsAutoOrBilevelSource()
{
    return gpData && (gpData->GetDeviceTypeCode() & 0xA0) != 0;
}

void DottedLine(DrawContext& dc, int x1, int y1, int x2, int y2)
{
    const Pen old = dc.SelectObject(Pen::Create(PS_DOT, 1, 0));
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(old);
}

void PanelBox(DrawContext& dc, int left, int top, int right, int bottom, COLORREF fill)
{
    const Pen oldPen = dc.SelectObject(Pen::Create(PS_SOLID, 1, 0));
    const Brush oldBrush = dc.SelectObject(Brush::Solid(fill));
    dc.RoundRect(left, top, right, bottom, 10, 10);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

}  // namespace

void CCDiaily::paintEvent(QPaintEvent* /*event*/)
{
    QPainterContext dc(*this, false);
    Paint(dc);
}

void CCDiaily::Paint(DrawContext& dc)
{
    m_chartOffset = gDailyPage != 0 ? 150 : 0;
    const int W = width();
    const int H = height();
    m_clientWidth = W;
    m_clientHeight = H;
    m_visibleRows = std::max(0, (H - (m_listTop + 80)) / 24 - 1);
    if (gpData)
        gpData->SetVisibleDayCount(m_visibleRows);
    dc.FillSolidRect({0, 0, W, H}, RGB(255, 255, 255));
    if (W <= 0 || H <= 0)
        return;

    Font text;
    text.height = ViewFontHeight(gLanguageId);
    text.faceName = DailyText("SystemFont").left(31);
    const Font oldFont = dc.SelectObject(text);
    dc.SetTextColor(0);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);

    DrawLeftPanel(dc, W, H);
    m_panelX = W - W / 4 - 50;
    gDailyPanelWidth = W - m_panelX - 30;
    if (gpData) {
        DrawPressureLegend(dc, m_listLeft + 90, m_listTop);
        // On the screen the value columns belong to the list page; the chart pages take their place.
        if (gDailyPage == 0)
            DrawColumnHeader(dc, m_panelX, m_headerY, gDailyPanelWidth / (IsAutoOrBilevelSource() ? 6 : 4));
        DrawHourGrid(dc, m_listLeft + 70, m_listTop + 80, W - W / 4 - m_chartOffset - 360, m_visibleRows, 300);
        DrawDayRows(dc);
        PlaceListBar();
        DrawChartPages(dc);
        DrawStatisticsPage(dc);
    } else {
        m_panelX = W - W / 4 - 30;
        m_listBar.hide();
        m_pageBar.hide();
    }
    dc.SelectObject(oldFont);
    DrawPictures(dc, W);
}

// A text from x to `right`; one that does not fit is cut short with an ellipsis and shown whole in a tip.
void CCDiaily::CutText(DrawContext& dc, int x, int y, int right, const QString& text)
{
    if (dc.GetTextExtent(text).cx <= right - x) {
        dc.TextOut(x, y, text);
        return;
    }
    auto cut = DrawCutShort(dc, {x, y, right, y + dc.GetTextMetrics().tmHeight}, text);
    if (cut && !dc.IsPrinting())
        m_cutTexts.push_back(std::move(*cut));
}

// A text from x to `right` on the line at y, whole: as it is where it fits, else broken into two lines about
// that line (with `twoLines`; between words, else inside the longest word) or in a face down to two thirds of
// the view's, centred on the line. A text that fits neither way is cut short with a tip.
void CCDiaily::FittedText(DrawContext& dc, int x, int y, int right, bool twoLines, const QString& text)
{
    if (!FittedTextDrawn(dc, x, y, right, twoLines, std::abs(dc.GetCurrentFont().height) * 2 / 3, text))
        CutText(dc, x, y, right, text);
}

// Draws the text as FittedText does, in a face down to the cell height `smallest`, and on the screen never in
// a face below 8 points; false when it does not fit.
bool CCDiaily::FittedTextDrawn(DrawContext& dc, int x, int y, int right, bool twoLines, int smallest,
                               const QString& text)
{
    const Font entry = dc.GetCurrentFont();
    const int lineHeight = std::abs(entry.height);
    const TextFit fit = FitWithin(dc, text, right - x, twoLines, smallest);
    if (fit.lines.isEmpty())
        return false;
    if (fit.height == lineHeight && fit.lines.size() == 1) {
        dc.TextOut(x, y, text);
        return true;
    }
    Font fitted = entry;
    fitted.height = entry.height < 0 ? -fit.height : fit.height;
    dc.SelectObject(fitted);
    // Lines step by the face's whole cell, also where its height names the em alone.
    const int pitch = dc.GetTextMetrics().tmHeight;
    int top = y + (lineHeight - pitch * int(fit.lines.size())) / 2;
    for (const QString& line : fit.lines) {
        dc.TextOut(x, top, line);
        top += pitch;
    }
    dc.SelectObject(entry);
    return true;
}

// How FittedTextDrawn fits a text into `room`.
TextFit CCDiaily::FitWithin(DrawContext& dc, const QString& text, int room, bool twoLines, int smallest)
{
    smallest = std::min(std::max(smallest, LeastScreenFaceHeight(dc, text)), std::abs(dc.GetCurrentFont().height));
    return FitText(dc, text, room, twoLines ? 2 : 1, std::max(1, smallest), &LanguageHyphenation(gLanguageId));
}

// A text of the left panel, kept to the panel's inner edge.
void CCDiaily::PanelText(DrawContext& dc, int x, int y, const QString& text)
{
    FittedText(dc, x, y, kPanelInnerRight, true, text);
}

// The face of a page entry: the view's where the entry fits its line, else the largest face, down to 8 points,
// whose two lines leave more room to the entries above and below than between themselves.
Font CCDiaily::PageEntryFont(DrawContext& dc, const QString& text)
{
    const Font entry = dc.GetCurrentFont();
    if (dc.GetTextExtent(text).cx <= kPageEntryRight - kPageEntryX)
        return entry;
    const int least = LeastScreenFaceHeight(dc, text);
    Font font = entry;
    for (int height = std::abs(entry.height); height > 1; --height) {
        Font smaller = entry;
        smaller.height = entry.height < 0 ? -height : height;
        dc.SelectObject(smaller);
        const TEXTMETRIC metrics = dc.GetTextMetrics();
        if (metrics.tmHeight - metrics.tmInternalLeading < least)
            break;
        font = smaller;
        if (2 * metrics.tmHeight <= kPageEntryPitch - kPageEntryLeading)
            break;
    }
    dc.SelectObject(entry);
    return font;
}

QRect CCDiaily::PageEntryFrameArea()
{
    return QRect(QPoint(kPageEntryX - kPageFrameMargin, 150), QPoint(kPageFrameRight, 519));
}

// A page entry on the line at y, in its face.
void CCDiaily::PageEntryText(DrawContext& dc, int y, const QString& text)
{
    const Font entry = dc.SelectObject(PageEntryFont(dc, text));
    FittedText(dc, kPageEntryX, y, kPageEntryRight, true, text);
    dc.SelectObject(entry);
}

void CCDiaily::DrawLeftPanel(DrawContext& dc, int W, int H)
{
    m_cutTexts.clear();
    PanelBox(dc, 2, 2, 200, H, kPanelYellow);
    DottedLine(dc, 2, 32, 200, 32);
    dc.TextOut(5, 15, DailyText("ViewFunction"));
    // The labels of the pickers, the period list and the switch end before those controls.
    constexpr int kControlsLeft = 90;
    FittedText(dc, 5, 45, kControlsLeft, true, DailyLabel("StartTime"));
    FittedText(dc, 5, 80, kControlsLeft, true, DailyLabel("EndTime"));
    const QString periodLabel = DailyLabel("LastDate");
    FittedText(dc, 5, 110, std::min(kControlsLeft, PlacePeriodBox(dc.GetTextExtent(periodLabel).cx)), true, periodLabel);
    FittedText(dc, 5, 140, kControlsLeft, true, DailyLabel("ShowVaildDataTitle"));
    PanelText(dc, 115, 142, DailyText("ShowVaildData"));
    dc.TextOut(5, 170, DailyLabel("ShowImgType"));

    m_fourEntryPanel = IsAutoOrBilevelSource();
    if (m_fourEntryPanel) {
        const QString entries[] = {DailyText("ShowImgList"), DailyText("ShowImgZhu"), DailyText("ShowImgLine"),
                                   DailyText("Statistics")};
        // The rows the text of entry k takes, in its face: from the first to past the last; and its width where
        // it takes one line.
        struct EntryRows
        {
            int top;
            int bottom;
            int oneLineWidth;
        };
        // As PageEntryText writes it: fitted about its line in its own face.
        const auto rowsOf = [&](int k) {
            const Font entry = dc.SelectObject(PageEntryFont(dc, entries[k]));
            const int lineHeight = std::abs(dc.GetCurrentFont().height);
            const TextFit fit = FitWithin(dc, entries[k], kPageEntryRight - kPageEntryX, true, lineHeight * 2 / 3);
            const int textHeight = dc.GetTextMetrics().tmHeight * int(fit.lines.size());
            const int oneLineWidth =
                fit.lines.size() == 1 ? dc.GetTextExtent(fit.lines.front()).cx : INT_MAX;
            dc.SelectObject(entry);
            const int textTop = 170 + kPageEntryPitch * k + (lineHeight - textHeight) / 2;
            return EntryRows{textTop, textTop + textHeight, oneLineWidth};
        };
        if (m_hoverEntry >= 1 && m_hoverEntry <= 4) {
            // The box behind the entry under the pointer holds it whole, also where it takes two lines, and its
            // border keeps between its text and the entries above and below where they come close.
            const int k = m_hoverEntry - 1;
            const int top = 165 + kPageEntryPitch * k;
            const EntryRows rows = rowsOf(k);
            const bool narrow = rows.oneLineWidth <= 185 - kPageFrameMargin - kPageEntryX;
            int boxTop = std::min(top, rows.top - kPageFrameMargin);
            int boxBottom = std::max(top + 20, rows.bottom + kPageFrameMargin);
            // Its border keeps two blank pixels from the texts on either side of it, and from its own text first.
            if (k > 0)
                boxTop = std::min(std::max(boxTop, rowsOf(k - 1).bottom + kPageFrameMargin - 1), rows.top - kPageFrameMargin);
            if (k < 3)
                boxBottom = std::max(std::min(boxBottom, rowsOf(k + 1).top - kPageFrameMargin + 1),
                                     rows.bottom + kPageFrameMargin);
            PanelBox(dc, kPageEntryX - kPageFrameMargin, boxTop, narrow ? 185 : kPageFrameRight, boxBottom,
                     RGB(255, 255, 255));
        }
        for (int k = 0; k < 4; ++k)
            PageEntryText(dc, 170 + kPageEntryPitch * k, entries[k]);
    } else {
        PageEntryText(dc, 170, DailyText("ShowImgList"));
        PageEntryText(dc, 170 + kPageEntryPitch, DailyText("ShowImgLine"));
    }

    DottedLine(dc, 2, 320, 200, 320);
    dc.TextOut(5, 300, DailyText("ViewUserInfo"));
    const struct {
        const char* key;
        QString value;
    } rows[] = {{"Name", gpData ? gpData->GetPatientName() : QString()},
                {"Sex", gpData ? gpData->GetPatientSex() : QString()},
                {"Birthday", gpData ? gpData->GetPatientBirthday() : QString()},
                {"Height", gpData ? gpData->GetPatientHeight() : QString()},
                {"Weight", gpData ? gpData->GetPatientWeight() : QString()}};
    int y = 340;
    for (const auto& row : rows) {
        dc.TextOut(5, y, DailyLabel(row.key));
        PanelText(dc, std::max(90, 5 + dc.GetTextExtent(DailyLabel(row.key)).cx + 4), y, row.value);
        y += 20;
    }

    PanelBox(dc, 80, 490, 195, 510, RGB(255, 255, 255));
    PanelText(dc, 90, 492, DailyText("MoreInfo"));  // two pixels clear of the box's edges

    DottedLine(dc, 2, 550, 200, 550);
    dc.TextOut(5, 530, DailyText("ViewDeviceInfo"));
    dc.TextOut(5, 580, DailyLabel("SerialNo"));
    if (gpData)
        dc.TextOut(5, 600, gpData->GetSerialNo());

    PanelBox(dc, 202, 2, W, H, kPanelYellow);
}

void CCDiaily::DrawPressureLegend(DrawContext& dc, int x0, int y0)
{
    for (int i = 1; i <= 25; ++i) {
        const int x = x0 + 22 * (i - 1);
        dc.TextOut(x, y0, QStringLiteral("%1").arg(i, 2));
        gPressureColorScale[i].FillRect(&dc, x, y0 + 18, x + 19, y0 + 34);
    }
}

void CCDiaily::DrawColumnHeader(DrawContext& dc, int x0, int y1, int w)
{
    const bool sixColumns = IsAutoOrBilevelSource();
    gDailyColumns = sixColumns ? 6 : 4;
    const int y2 = y1 + 20;
    // Each caption keeps to its column, a blank's width clear of the next one. One wider takes a face down to four fifths of the view's (on paper not
    // below 6 points), clear of the next column; one still wider rises to the free line above the captions, where
    // it may reach over the next column, unless the next column's caption needs that line too (or the line is
    // taken): it then breaks onto two lines in its own column, from the free line above down to its own, or where
    // its words do not break so, reaches over the next column on its own line, which that caption leaves by rising
    // (where the one after it keeps to its own). A unit too wide for its column reaches over the next column where
    // that has no unit. One whose words are wider than its column (the last, at the panel's edge)
    // breaks onto two lines from the free line above down to its own, the first reaching left over the column
    // before. One that fits none of these ways is cut short with an ellipsis and shown in a tip.
    // No column reaches past the panel's inner edge (on paper, the page's). A caption without a unit may take
    // the unit's line as well, broken into two lines. The captions are all in one face, the largest in which
    // each fits its column (in one line, else in two), and so are the units (in one line).
    // Captions of neighbouring columns keep a blank's width of the view's faces apart, so that they read as two.
    constexpr int kCaptionGap = 4;
    const int edge = dc.IsPrinting() ? kPrintPageWidth : m_clientWidth - 3;
    int risenRight = INT_MIN;
    const Font viewFace = dc.GetCurrentFont();
    const int leastRowFace = std::max(std::abs(viewFace.height) * 4 / 5, LeastPaperCellHeight(dc, viewFace));
    int smallest = leastRowFace;  // of the row being drawn: its face, which fitting keeps
    // The right end of a caption in its own column: a blank before the next column; the last one may reach the
    // panel's edge. A unit, which its offset keeps clear of the next unit, may fill its column.
    const auto ownRight = [&](int column, bool unit = false) {
        const int columnRight = std::min(x0 + (column + 1) * w - 1, edge);
        return columnRight == edge || unit ? columnRight : columnRight - kCaptionGap;
    };
    // Whether a caption fits its own line in its column, in a face down to `smallest`.
    const auto fitsItsLine = [&](int column, int offset, const QString& text) {
        const int x = x0 + column * w + offset;
        return !FitWithin(dc, text, ownRight(column) - x, false, smallest).lines.isEmpty();
    };
    // Two lines from the free line above down to its own, the second in its column and the first reaching left
    // over the column before, ending where the column does, in a face down to `smallest`: for a caption in a
    // column too narrow for its words, such as the last one, which the panel's edge cuts short. Returns the
    // face's height (0: it does not fit so); with `draw` false it only measures.
    const auto leftwardLines = [&](int x, int y, int right, const QString& text, bool draw) {
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        const int firstLeft = std::max(x - w, risenRight == INT_MIN ? INT_MIN : risenRight + kCaptionGap);
        const Font entry = dc.GetCurrentFont();
        const int lineHeight = std::abs(entry.height);
        const int least = std::min(std::max(smallest, LeastScreenFaceHeight(dc, text)), lineHeight);
        for (int height = lineHeight; height >= std::max(1, least); --height) {
            Font face = entry;
            face.height = entry.height < 0 ? -height : height;
            dc.SelectObject(face);
            for (qsizetype split = words.size() - 1; split >= 1; --split) {
                const QString first = words.mid(0, split).join(u' ');
                const QString second = words.mid(split).join(u' ');
                const int firstWidth = dc.GetTextExtent(first).cx;
                if (dc.GetTextExtent(second).cx > right - x || firstWidth > right - firstLeft)
                    continue;
                if (draw) {
                    const int pitch = dc.GetTextMetrics().tmHeight;
                    const int top = y - (y2 - y1) / 2 + (lineHeight - 2 * pitch) / 2;
                    dc.TextOut(std::min(x, right - firstWidth), top, first);
                    dc.TextOut(x, top + pitch, second);
                    risenRight = right;
                }
                dc.SelectObject(entry);
                return height;
            }
        }
        dc.SelectObject(entry);
        return 0;
    };
    const auto caption = [&](int column, int offset, int y, const QString& text, bool unitLine = false,
                             bool nextRises = false, int reach = 0, bool nextLeavesItsLine = false, bool unit = false) {
        const int x = x0 + column * w + offset;
        if (dc.GetTextExtent(text).cx <= ownRight(column, unit) - x) {
            dc.TextOut(x, y, text);
            return;
        }
        const int right = ownRight(column);
        if (FittedTextDrawn(dc, x, y, right, false, smallest, text))
            return;
        if (unitLine && FittedTextDrawn(dc, x, y + (y2 - y1) / 2, right, true, smallest, text))
            return;
        if (nextRises && x > risenRight + kCaptionGap && FittedTextDrawn(dc, x, y - (y2 - y1) / 2, right, true, smallest, text)) {
            risenRight = right;
            return;
        }
        if (nextLeavesItsLine &&
            FittedTextDrawn(dc, x, y, std::min(right + w, edge - kCaptionGap), false, smallest, text))
            return;
        if (reach > right && FittedTextDrawn(dc, x, y, reach, false, smallest, text))
            return;
        const int risenRoom = std::min(right + w, edge - kCaptionGap);
        const int risenWidth = std::min(dc.GetTextExtent(text).cx, risenRoom - x);
        if (x > risenRight + kCaptionGap && FittedTextDrawn(dc, x, y - 20, risenRoom, false, smallest, text)) {
            risenRight = x + risenWidth;
            return;
        }
        // Two lines in its own column, from the free line above down to its own, where the line above is free.
        if (x > risenRight + kCaptionGap && FittedTextDrawn(dc, x, y - (y2 - y1) / 2, right, true, smallest, text)) {
            risenRight = right;
            return;
        }
        if (leftwardLines(x, y, right, text, true) == 0)
            CutText(dc, x, y, right, text);
    };
    // Per column: the caption's offset and key, then its unit's (none for a null key).
    struct ColumnCaption {
        int offset;
        const char* key;
        int unitOffset;
        const char* unitKey;
    };
    static constexpr ColumnCaption kSixColumns[] = {
        {10, "ShowInit", 3, "UnKnowUnit"}, {0, "ShowMean", 2, "UnKnowUnit"},  {0, "ShowP95", 0, "UnKnowUnit"},
        {0, "ShowLeak", 0, "ShowLeakUnit"}, {0, "ShowCommp", 0, "ShowCTime"}, {10, "AHI", 0, nullptr},
    };
    static constexpr ColumnCaption kFourColumns[] = {
        {10, "ShowInit", 3, "UnKnowUnit"},  {0, "TreatShow", 0, "UnKnowUnit"}, {0, "ShowLeak", 0, "ShowLeakUnit"},
        {0, "ShowCommp", 0, "ShowCTime"}, {0, "AHI", 0, nullptr},
    };
    const std::span<const ColumnCaption> columns = sixColumns ? std::span<const ColumnCaption>(kSixColumns)
                                                              : std::span<const ColumnCaption>(kFourColumns);
    const auto unitReach = [&](size_t column) {
        const bool nextWithoutUnit = column + 1 < columns.size() && !columns[column + 1].unitKey;
        return nextWithoutUnit ? std::min(x0 + int(column + 2) * w - 1, edge) - kCaptionGap : 0;
    };
    QString lastCaption;
    if (sixColumns && !gpData->IsSDCard())
        lastCaption = DailyText("SNI");
    else if (sixColumns && gpData->GetModelFamilyText() == QLatin1String("Kv2") && gpData->HasOximetry() == 1)
        lastCaption = DailyText("SpO2EN");
    // The face of each row: the smallest of those in which its texts fit their columns, in one line, else (a
    // caption) in two.
    const auto rowFace = [&](int column, int offset, const QString& text, int reach, bool twoLines) {
        const int x = x0 + column * w + offset;
        if (dc.GetTextExtent(text).cx <= ownRight(column, !twoLines) - x)
            return std::abs(viewFace.height);
        const int right = ownRight(column);
        TextFit fit = FitWithin(dc, text, std::max(right, reach) - x, false, leastRowFace);
        if (fit.lines.isEmpty() && twoLines)
            fit = FitWithin(dc, text, right - x, true, leastRowFace);
        if (fit.lines.isEmpty() && twoLines)
            fit.height = leftwardLines(x, y1, right, text, false);
        return fit.height == 0 ? std::abs(viewFace.height) : fit.height;
    };
    // A row goes no smaller than the least face of any of its texts (that of ideographs, where it has them): a
    // text that fits its column only in a smaller face then breaks or reaches as a caption does.
    const auto rowFloor = [&](const QString& text) {
        return std::min(LeastScreenFaceHeight(dc, text), std::abs(viewFace.height));
    };
    int captionFace = rowFace(6, 0, lastCaption, 0, true);
    int captionFloor = rowFloor(lastCaption);
    int unitFace = std::abs(viewFace.height);
    int unitFloor = 0;
    for (size_t column = 0; column < columns.size(); ++column) {
        const ColumnCaption& c = columns[column];
        captionFace = std::min(captionFace, rowFace(int(column), c.offset, DailyText(c.key), 0, true));
        captionFloor = std::max(captionFloor, rowFloor(DailyText(c.key)));
        if (c.unitKey) {
            unitFace = std::min(unitFace, rowFace(int(column), c.unitOffset, DailyText(c.unitKey), unitReach(column), false));
            unitFloor = std::max(unitFloor, rowFloor(DailyText(c.unitKey)));
        }
    }
    captionFace = std::max(captionFace, captionFloor);
    unitFace = std::max(unitFace, unitFloor);
    const auto selectRow = [&](int height) {
        Font face = viewFace;
        face.height = viewFace.height < 0 ? -height : height;
        dc.SelectObject(face);
        smallest = height;
    };
    for (size_t column = 0; column < columns.size(); ++column) {
        const ColumnCaption& c = columns[column];
        selectRow(captionFace);
        const bool nextRises = column + 1 < columns.size() &&
                               !fitsItsLine(int(column + 1), columns[column + 1].offset, DailyText(columns[column + 1].key));
        // The next caption rises, off its own line, where the one after it keeps to its own.
        const bool nextLeavesItsLine =
            nextRises && (column + 2 >= columns.size() ||
                          fitsItsLine(int(column + 2), columns[column + 2].offset, DailyText(columns[column + 2].key)));
        caption(int(column), c.offset, y1, DailyText(c.key), false, nextRises, 0, nextLeavesItsLine);
        selectRow(unitFace);
        if (c.unitKey)
            caption(int(column), c.unitOffset, y2, DailyText(c.unitKey), false, false, unitReach(column), false, true);
    }
    selectRow(captionFace);
    if (sixColumns && (!gpData->IsSDCard() || gpData->GetModelFamilyText() == QLatin1String("Kv2")))
        caption(6, 0, y1, lastCaption, !gpData->IsSDCard());
    dc.SelectObject(viewFace);
}

void CCDiaily::DrawHourGrid(DrawContext& dc, int x0, int top, int G, int n, int labelOrigin)
{
    if (G <= 0)
        return;
    for (int i = 0; i <= 12; ++i)
        dc.TextOut(labelOrigin + G * i / 12 - 15, top, QStringLiteral("%1").arg((12 + 2 * i) % 24, 2));
    const Pen oldPen = dc.SelectObject(Pen::Create(PS_DOT, 1, kGridBlue));
    for (int j = 0; j <= 10; ++j) {
        const int x = x0 + (j + 1) * G / 12;
        dc.MoveTo(x, top + 24);
        dc.LineTo(x, top + 24 + 24 * n);
    }
    for (int i = 0; i < n; ++i) {
        dc.MoveTo(x0 + 1, top + 24 * (i + 1));
        dc.LineTo(x0 + G - 1, top + 24 * (i + 1));
    }
    dc.SelectObject(Pen::Create(PS_SOLID, 1, kGridBlue));
    const Brush oldBrush = dc.SelectObject(Brush::Null());
    dc.Rectangle(x0, top + 24, x0 + G, top + 24 + 24 * n);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CCDiaily::DrawDayRows(DrawContext& dc)
{
    const int W = m_clientWidth;
    const int count = gpData->GetDayCount();
    const int topDay = gpData->GetTopDayIndex();
    // Deleted days first, then selected days over them.
    for (const bool selectedPass : {false, true}) {
        const COLORREF fill = selectedPass ? kSelectedDay : kDeletedDay;
        for (int i = 0; i < m_visibleRows && i < count; ++i) {
            const int day = topDay + i;
            if (!(selectedPass ? gpData->IsDaySelected(day) : gpData->IsDayDeleted(day)))
                continue;
            const int top = m_listTop + 24 * i + 105;
            dc.FillSolidRect({m_listLeft + 72, top, W - W / 4 - m_chartOffset - 70, top + 23}, fill);
            if (gDailyPage == 0)
                dc.FillSolidRect({m_panelX + 5, top, m_panelX + gDailyPanelWidth + 27, top + 23}, fill);
        }
    }
    // From here on the panel starts 20 units further right: the value columns and the mouse use this edge.
    m_panelX = W - W / 4 - 30;
    m_firstVisible = gpData->GetFirstVisibleDay();
    m_listBar.SetRange(0, count - 1, true);
    m_listBar.SetPos(m_firstVisible, true);
    const int G = W - W / 4 - m_chartOffset - 360;
    gpData->DrawDayList(&dc, m_listLeft + 70, m_listTop + 80, std::max(0, G), 16, 24, topDay, m_visibleRows,
                        gDailyPage == 0, m_panelX, false);
}

void CCDiaily::PlaceListBar()
{
    if (gSystemSettings.isShowScroll == 0 || gpData->GetDayCount() == 0) {
        m_listBar.hide();
        return;
    }
    const QRect place(m_panelX - 40 - m_chartOffset, 124, 15, 24 * m_visibleRows + 1);
    m_listBar.SetPlacement(place.x(), place.y(), place.width(), place.height());
    m_listBar.setGeometry(place);
    m_listPlaceholder->setGeometry(place);
    m_listBar.show();
}

void CCDiaily::PlaceChartBar()
{
    if (gSystemSettings.isShowScroll == 0 || !m_chartBarShown) {
        m_pageBar.hide();
        return;
    }
    const QRect place(m_clientWidth - 16, 104, 15, 24 * m_visibleRows + 15);
    m_pageBar.SetPlacement(place.x(), place.y(), place.width(), place.height());
    m_pageBar.setGeometry(place);
    m_pagePlaceholder->setGeometry(place);
    m_pageBar.show();
}

void CCDiaily::DrawChartPages(DrawContext& dc)
{
    if (gDailyPageGroup != 2)
        m_pageBar.hide();
    if (gDailyPage == 0)
        return;
    if (gDailyPageGroup == 2) {
        PlaceChartBar();
        m_pageBar.SetRange(0, 1, true);
        m_pageBar.SetPos(gDailyPage - 7, true);
    }
    m_charts.SetDC(&dc);
    const int H3 = m_clientHeight / 3;
    const int L = m_panelX - m_chartOffset;
    const int R = m_panelX + gDailyPanelWidth - 10;
    // Three charts of one size, 10 apart, from the header down to 10 above the third's bottom: a chart that
    // scrolls into another place is drawn as it was.
    constexpr int kChartGap = 10;
    const int pitch = (3 * H3 - 10 - m_headerY + kChartGap) / 3;
    const int tops[3] = {m_headerY, m_headerY + pitch, m_headerY + 2 * pitch};
    const int bottoms[3] = {tops[0] + pitch - kChartGap, tops[1] + pitch - kChartGap, tops[2] + pitch - kChartGap};
    using Builder = void (CDailyChart::*)();
    Builder builders[3] = {nullptr, nullptr, nullptr};
    switch (gDailyPage) {
    case 1:
    case 12:
    case 2:
    case 5:
    case 6:
        builders[0] = &CDailyChart::DrawPressureDistribution;
        builders[1] = &CDailyChart::DrawEventDistribution;
        builders[2] = &CDailyChart::DrawPressureDayDistribution;
        break;
    case 7:
        builders[0] = &CDailyChart::DrawPressureTrend;
        builders[1] = &CDailyChart::DrawUsageTrend;
        builders[2] = &CDailyChart::DrawLeakTrend;
        break;
    case 8:
    case 9:
    case 10:
        builders[0] = &CDailyChart::DrawUsageTrend;
        builders[1] = &CDailyChart::DrawLeakTrend;
        builders[2] = &CDailyChart::DrawIndexTrend;
        break;
    default:
        return;
    }
    for (int i = 0; i < 3; ++i) {
        m_charts.SetRect(L, tops[i], R, bottoms[i]);
        if (i == 1 && (gDailyPage == 1 || gDailyPage == 12))
            m_charts.SetMark(1);
        (m_charts.*builders[i])();
    }
}

void CCDiaily::DrawStatisticsPage(DrawContext& dc)
{
    if (gDailyPage != 11)
        return;
    const QString face = ReportFontFace();
    dc.SetTextColor(RGB(0, 0, 250));
    dc.SetTextAlign(TA_LEFT);
    const ReportDateRange range =
        m_selectAllState ? ReportDateRange{m_startPicker->date(), m_endPicker->date()} : ReportDateRange{};
    CReportSections sections;
    sections.sys = m_sys;
    sections.DrawStatistics(&dc, m_panelX - 130, 120, 400, m_clientHeight / 30, Font::Point(100, face),
                            Font::Point(90, face), dc.IsPrinting(), range);
    dc.SetTextColor(0);
}

void CCDiaily::DrawPictures(DrawContext& dc, int W)
{
    DrawCompliantBox(dc, 92, 140, gpData && gpData->IsCompliantDaysOnly() != 0);
    DrawPageMarker(dc, 92, 170 + 30 * std::clamp(gDailyPageGroup, 0, 3));
    DrawHomeIcon(dc, W - 25, 5);
}
