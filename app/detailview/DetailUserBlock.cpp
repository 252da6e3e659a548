#include "app/detailview/DetailUserBlock.h"

#include "app/detailview/DetailTexts.h"
#include "app/globals/Globals.h"
#include "app/reports/CReportSections.h"
#include "CIDataIO.h"
#include "platform/draw/DrawContext.h"

#include <algorithm>
#include <cstdlib>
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
    // A value that does not fit beside its label takes a line of its own below the label. Where the rows do not
    // fit the frame so at their pitch, they draw in a smaller face, down to four fifths, and close up to stay
    // inside the frame; only a value wider than its own line is cut short with a tip.
    const platform::Font entryFont = dc.GetCurrentFont();
    platform::Font rowFont = entryFont;
    int valueX = kValueX;
    bool below[std::size(rows)] = {};
    int lines = 0;
    for (;;) {  // ends at four fifths at the latest: every turn takes a smaller face
        valueX = kValueX;
        for (const auto& row : rows)
            valueX = std::max(valueX, kLabelX + dc.GetTextExtent(LangLabel(row.first)).cx + kLabelGap);
        lines = 0;
        for (size_t i = 0; i < std::size(rows); ++i) {
            below[i] = valueX + dc.GetTextExtent(rows[i].second).cx > kValueRight;
            lines += below[i] ? 2 : 1;
        }
        const int bottom = kPatientTop + (lines - 1) * kLine + dc.GetTextMetrics().tmHeight;
        if (bottom <= kPatientFrameBottom - 2 || std::abs(rowFont.height) * 5 <= std::abs(entryFont.height) * 4)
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
