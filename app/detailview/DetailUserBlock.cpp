#include "app/detailview/DetailUserBlock.h"

#include "app/detailview/DetailTexts.h"
#include "app/globals/Globals.h"
#include "app/reports/CReportSections.h"
#include "CIDataIO.h"
#include "platform/draw/DrawContext.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>

using platform::RGB;

namespace {

constexpr int kLabelX = 10;
constexpr int kValueX = 85;
constexpr int kValueRight = 152;
constexpr int kIndexValueX = 100;
constexpr int kLine = 20;
constexpr int kFeatureOwnIndices = 0x08;
constexpr int kLabelGap = 4;
constexpr int kPatientTop = 210;          // the first patient row
constexpr int kPatientFrameBottom = 330;  // the bottom of the patient's frame
constexpr int kValueBelowX = 20;          // a value on a line of its own under its label

}  // namespace

std::vector<platform::CutText> DrawUserBlock(platform::DrawContext& dc, CIDataIO& source, int clientHeight)
{
    const int saved = dc.SaveDC();
    dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(0, 0, 0)));
    dc.SelectObject(platform::Brush::Null());
    const int frames[5][2] = {{15, 100}, {105, 170}, {175, 330}, {335, 430}, {435, clientHeight - 10}};
    for (const auto& frame : frames)
        dc.RoundRect(5, frame[0], 160, frame[1], 5, 5);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);

    dc.TextOut(kLabelX, 190, LangText("ViewUserInfo"));
    const std::pair<const char*, QString> rows[] = {{"Name", source.GetPatientName()},
                                                    {"Sex", source.GetPatientSex()},
                                                    {"Birthday", source.GetPatientBirthday()},
                                                    {"Height", source.GetPatientHeight()},
                                                    {"Weight", source.GetPatientWeight()}};
    // A value that does not fit beside its label takes a line of its own below the label; the values stand in a
    // column right of the widest label. Where the rows do not fit the frame so at their pitch, they close up,
    // their lines a pixel apart at the least, and the column may stand further left, where the labels that reach
    // past it put their values on lines of their own and the rows take fewer lines so. Where even that does not
    // hold them, they draw in a smaller face, down to four fifths. Only a value wider than its own line is cut
    // short with a tip.
    const platform::Font entryFont = dc.GetCurrentFont();
    platform::Font rowFont = entryFont;
    int valueX = kValueX;
    bool below[std::size(rows)] = {};
    int lines = 0;
    const auto labelEnd = [&](size_t row) {
        return kLabelX + dc.GetTextExtent(LangLabel(rows[row].first)).cx + kLabelGap;
    };
    // The lines the rows take with their values in the column at x `column`; fills `below`.
    const auto layRows = [&](int column) {
        int count = 0;
        for (size_t i = 0; i < std::size(rows); ++i) {
            below[i] = labelEnd(i) > column || column + dc.GetTextExtent(rows[i].second).cx > kValueRight;
            count += below[i] ? 2 : 1;
        }
        return count;
    };
    const auto fits = [&](int lineCount, int pitch) {
        return kPatientTop + (lineCount - 1) * pitch + dc.GetTextMetrics().tmHeight <= kPatientFrameBottom - 2;
    };
    for (;;) {  // ends at four fifths at the latest: every turn takes a smaller face
        int widest = kValueX;
        for (size_t i = 0; i < std::size(rows); ++i)
            widest = std::max(widest, labelEnd(i));
        valueX = widest;
        lines = layRows(valueX);
        if (fits(lines, kLine))
            break;
        // The columns at the labels' ends from the right: of those taking equally few lines, the rightmost.
        std::vector<int> columns;
        for (size_t i = 0; i < std::size(rows); ++i)
            columns.push_back(std::max(kValueX, labelEnd(i)));
        std::sort(columns.begin(), columns.end(), std::greater<>());
        int fewest = lines;
        for (const int column : columns)
            if (const int count = layRows(column); count < fewest) {
                fewest = count;
                valueX = column;
            }
        lines = layRows(valueX);
        if (fits(lines, std::min(kLine, dc.GetTextMetrics().tmHeight + 1)) ||
            std::abs(rowFont.height) * 5 <= std::abs(entryFont.height) * 4)
            break;
        rowFont.height = rowFont.height * 14 / 15;
        dc.SelectObject(rowFont);
    }
    std::vector<platform::CutText> elided;
    const int height = dc.GetTextMetrics().tmHeight;
    const int pitch = std::min(kLine, (kPatientFrameBottom - 2 - kPatientTop - height) / std::max(1, lines - 1));
    int y = kPatientTop;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& [key, value] = rows[i];
        dc.TextOut(kLabelX, y, LangLabel(key));
        if (below[i])
            y += pitch;
        const int left = below[i] ? kValueBelowX : valueX;
        if (auto cut = platform::DrawCutShort(dc, {left, y, kValueRight, y + height}, value))
            elided.push_back(std::move(*cut));
        y += pitch;
    }
    dc.SelectObject(entryFont);

    y = kPatientTop + 4 * kLine + 60;  // under the patient's frame, wherever its rows ended
    dc.TextOut(kLabelX, y, LangText("ShowValue"));
    y += kLine;
    dc.TextOut(kLabelX, y, LangLabel("AHI"));
    dc.TextOut(kIndexValueX, y, gDayIndexTexts[0]);
    if (source.IsSDCard() && (source.GetFeatureFlags() & kFeatureOwnIndices) != 0) {
        y += kLine;
        dc.TextOut(kLabelX, y, LangLabel("AI"));
        dc.TextOut(kIndexValueX, y, gDayIndexTexts[2]);
        y += kLine;
        dc.TextOut(kLabelX, y, LangLabel("CAI"));
        dc.TextOut(kIndexValueX, y, gDayIndexTexts[3]);
    }
    CReportSections sections;
    // The set-up table keeps inside the last frame, a pixel above its bottom line.
    for (platform::CutText& cut : sections.DrawDeviceSetup(&dc, 10, 450, 20, kValueRight, clientHeight - 12))
        elided.push_back(std::move(cut));
    dc.RestoreDC(saved);
    return elided;
}
