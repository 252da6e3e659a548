// The recording context: the exact calls of a drawing, and text metrics that can be worked out by hand.
#include "platform/draw/RecordingContext.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A small legend entry as a chart would draw it.
void drawLegendEntry(DrawContext& dc)
{
    // The save here and the RestoreDC(-1) at the end bring the context back to its state before
    // the entry, which the later check on the background mode relies on.
    dc.SaveDC();
    // SelectObject returns the pen it replaces. Reselecting it records the default pen, PS_SOLID
    // width 0 black, as the expected list shows.
    const Pen previous = dc.SelectObject(Pen::Create(PS_SOLID, 2, RGB(0, 0, 192)));
    dc.MoveTo(10, 20);
    dc.LineTo(40, 20);
    dc.SelectObject(previous);
    Font font;
    font.faceName = QStringLiteral("Arial");
    font.height = 13;
    font.weight = FW_BOLD;
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(45, 14, QStringLiteral("Pressure"));
    const POINT marker[] = {{5, 15}, {8, 20}, {2, 20}};
    // The marker is drawn with the restored default pen and the default white brush.
    dc.Polygon(marker);
    dc.RestoreDC(-1);
}

} // namespace

TEST(RecordingContext, RecordsTheExactCallSequence)
{
    RecordingContext dc;
    drawLegendEntry(dc);
    const QStringList expected{
        QStringLiteral("SaveDC()"),
        QStringLiteral("SelectObject(Pen(PS_SOLID,2,RGB(0,0,192)))"),
        QStringLiteral("MoveTo(10,20)"),
        QStringLiteral("LineTo(40,20)"),
        QStringLiteral("SelectObject(Pen(PS_SOLID,0,RGB(0,0,0)))"),
        QStringLiteral("SelectObject(Font(\"Arial\",13,w700,e0))"),
        QStringLiteral("SetBkMode(TRANSPARENT)"),
        QStringLiteral("SetTextAlign(TA_LEFT|TA_TOP)"),
        QStringLiteral("TextOut(45,14,\"Pressure\")"),
        QStringLiteral("Polygon((5,15),(8,20),(2,20))"),
        QStringLiteral("RestoreDC(-1)"),
    };
    // Joined with line feeds so a mismatch prints as two readable listings rather than two lists.
    EXPECT_EQ(dc.calls().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST(RecordingContext, PrimitivesCarryTheStateTheyDrewWith)
{
    RecordingContext dc;
    drawLegendEntry(dc);
    // With the second argument true, each returned entry carries the state it drew with. Zero or
    // several matches give a marker string, so the comparison fails readably.
    const auto only = [&dc](const char* name) {
        const QStringList calls = dc.calls(QString::fromLatin1(name), true);
        return calls.size() == 1 ? calls.front().toStdString() : std::string("not one call");
    };
    EXPECT_EQ(only("LineTo"), "LineTo(40,20) pen=Pen(PS_SOLID,2,RGB(0,0,192))");
    EXPECT_EQ(only("TextOut"), "TextOut(45,14,\"Pressure\") font=Font(\"Arial\",13,w700,e0) "
                             "align=TA_LEFT|TA_TOP color=RGB(0,0,0) bk=TRANSPARENT");
    EXPECT_EQ(only("Polygon"), "Polygon((5,15),(8,20),(2,20)) pen=Pen(PS_SOLID,0,RGB(0,0,0)) "
                               "brush=Brush(RGB(255,255,255))");
    // SetBkMode(TRANSPARENT) inside the entry was undone by RestoreDC(-1).
    EXPECT_EQ(dc.GetBkMode(), OPAQUE) << "restored after the drawing";
}

TEST(RecordingContext, TextMetricsFollowTheCellHeight)
{
    struct Case {
        int height;
        TEXTMETRIC metrics;
        SIZE extentOfFive;
    };
    // Height 20 gives a cell 20 high split 16 and 4, with characters 10 wide, so five are 50.
    // Height -13 uses 13, split 10 and 3, with 13 / 2 = 6 per character. Height 0 falls back to a
    // cell of 16.
    const Case cases[] = {
        {20, {20, 16, 4, 0, 10, 20}, {50, 20}},
        {-13, {13, 10, 3, 0, 6, 13}, {30, 13}},
        {0, {16, 12, 4, 0, 8, 16}, {40, 16}},
    };
    for (const Case& c : cases) {
        RecordingContext dc;
        Font font;
        font.height = c.height;
        dc.SelectObject(font);
        EXPECT_EQ(dc.GetTextMetrics(), c.metrics) << c.height;
        EXPECT_EQ(dc.GetTextExtent(QStringLiteral("12345")), c.extentOfFive) << c.height;
    }
}

TEST(RecordingContext, DrawTextBreaksAlignsAndMeasures)
{
    RecordingContext dc;
    Font font;
    font.height = 10; // characters 5 wide, lines 10 high
    dc.SelectObject(font);

    struct Case {
        const char* name;
        QString text;
        RECT rect;
        unsigned format;
        int height;
        RECT afterwards;
    };
    // Traced at 5 per character and 10 per line. "aaaa bbbb" is 45 and fits under 50, so "cccc"
    // breaks to a second line. "File & more" is 11 characters, 55 wide. Vertically centred, the
    // 10-high line starts at 10 and 20 is returned; at the bottom, 30. Without DT_CALCRECT the
    // rectangle stays unchanged.
    const Case cases[] = {
        {"word break", QStringLiteral("aaaa bbbb cccc"), {0, 0, 50, 100}, DT_WORDBREAK | DT_CALCRECT, 20, {0, 0, 45, 20}},
        {"line feeds", QStringLiteral("ab\ncdef"), {0, 0, 50, 100}, DT_CALCRECT, 20, {0, 0, 20, 20}},
        {"single line joins lines", QStringLiteral("ab\ncd"), {0, 0, 50, 100}, DT_SINGLELINE | DT_CALCRECT, 10, {0, 0, 25, 10}},
        {"prefix characters vanish", QStringLiteral("&File && more"), {0, 0, 200, 100}, DT_CALCRECT, 10, {0, 0, 55, 10}},
        {"no prefix keeps them", QStringLiteral("&a"), {0, 0, 200, 100}, DT_NOPREFIX | DT_CALCRECT, 10, {0, 0, 10, 10}},
        {"centred vertically", QStringLiteral("ab"), {0, 0, 100, 30}, DT_SINGLELINE | DT_VCENTER, 20, {0, 0, 100, 30}},
        {"at the bottom", QStringLiteral("ab"), {0, 0, 100, 30}, DT_SINGLELINE | DT_BOTTOM, 30, {0, 0, 100, 30}},
    };
    for (const Case& c : cases) {
        RECT rect = c.rect;
        EXPECT_EQ(dc.DrawText(c.text, rect, c.format), c.height) << c.name;
        EXPECT_EQ(rect, c.afterwards) << c.name;
    }
}

TEST(RecordingContext, ReportsPrintingAndDeviceSize)
{
    // Width, height and the printing flag. LOGPIXELSY still reads 96 for this printer.
    RecordingContext printer(4800, 6800, true);
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), 4800);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_FALSE(RecordingContext().IsPrinting());
}
